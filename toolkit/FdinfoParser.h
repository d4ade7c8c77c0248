#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One engine's busy time in a DRM client's fdinfo ("drm-engine-enc:\t1234 ns").
struct EngineBusyTime {
  bool listed = false;        // the text has a line for the engine
  std::optional<int64_t> ns;  // its nanoseconds, when that line reads as "<digits> ns"
};

// What a DRM client's /proc/<pid>/fdinfo/<fd> tells about the GPU use of
// that open file. `pdev` points into the parsed text; it is empty when the
// text names no device, i.e. the file is not a DRM client's.
struct DrmFdinfo {
  std::string_view pdev;             // "drm-pdev": the GPU's PCI address
  std::optional<uint64_t> clientId;  // "drm-client-id": one per open of the device
  EngineBusyTime enc;                // "drm-engine-enc"
  EngineBusyTime enc1;               // "drm-engine-enc_1"
  EngineBusyTime dec;                // "drm-engine-dec"
  EngineBusyTime jpeg;               // "drm-engine-jpeg"
};

// Reads "key:<blanks>value" lines; the first line of a key counts, unknown
// keys and lines that are not of that shape are passed over. Any bytes are
// accepted.
DrmFdinfo ParseFdinfo(std::string_view text);
