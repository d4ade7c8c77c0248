#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Pure readers of the small texts that sysfs files hold. Each takes any bytes
// and answers "no value" for anything it does not recognise.

// The text without leading and trailing blanks, tabs and line ends.
std::string_view TrimBlanks(std::string_view text);

// A whole file holding one decimal integer ("1340000000\n", "-5000"):
// surrounding blanks allowed, nothing else. Overflow gives no value.
std::optional<int64_t> ParseSysfsInteger(std::string_view text);

// The value of KEY in a uevent file's KEY=VALUE lines (the first such line).
std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key);

// Order of PCI addresses ("0000:03:00.0"): by domain, bus, device and
// function read as hexadecimal numbers, so a five-digit domain sorts after a
// four-digit one. Addresses that do not read that way sort after those that
// do, by their bytes.
bool PciSlotLess(std::string_view a, std::string_view b);
