/*
 * Reads the file in chunks of up to 4096 bytes. ReadLine takes bytes from the buffer until a line
 * end. HasUnreadByte refills the buffer and records the first read error, which then sticks.
 */
#include "framework/TextInputStream.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "framework/IOException.h"

namespace {
constexpr std::size_t kChunkSize = 4096;
}

TextInputStream::TextInputStream(int fd) : fd_(fd) {}

TextInputStream::~TextInputStream() {
  if (fd_ >= 0) close(fd_);
}

// False while an error is recorded, so a reader's loop calls ReadLine once more and gets the
// error.
bool TextInputStream::EOF() { return !HasUnreadByte() && readError_ == 0; }

std::string TextInputStream::ReadLine(const Ref<TextEncoding>& encoding) {
  std::string bytes;
  bool ended = false;
  while (!ended && HasUnreadByte()) {
    const char byte = TakeByte();
    if (byte == '\r') {
      // The peek may refill the buffer, so a "\r" at the end of one chunk still pairs with a "\n"
      // at the start of the next.
      if (HasUnreadByte() && buffer_[next_] == '\n') TakeByte();
      ended = true;
    } else if (byte == '\n') {
      ended = true;
    } else {
      bytes += byte;
    }
  }
  // A line that did end is whole: an error met while looking past it waits
  // for the next read.
  if (!ended && readError_ != 0) {
    throw IOException("Reading the file failed: " + std::generic_category().message(readError_),
                      readError_);
  }
  // The argument wins; with both Nil, the raw bytes come back.
  const Ref<TextEncoding>& decoding = encoding.IsNil() ? Encoding : encoding;
  return decoding.IsNil() ? bytes : decoding->Decode(bytes);
}

bool TextInputStream::HasUnreadByte() {
  if (next_ < buffer_.size()) return true;
  // Once an error is recorded, the descriptor is not read again, so every later ReadLine raises.
  if (readError_ != 0) return false;
  buffer_.resize(kChunkSize);
  next_ = 0;
  ssize_t count;
  do {
    count = read(fd_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) readError_ = errno;
  // At end of file or on an error the buffer is left empty, so the next call reads again.
  buffer_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  return count > 0;
}
