#pragma once

#include <string>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "framework/TextEncoding.h"

// The C library's EOF macro would replace the name of the method below; code
// that includes this header compares with std::char_traits<char>::eof().
#undef EOF

// Reads a text file line by line from its start. A line ends at "\n", "\r\n"
// or "\r"; the last line of a file needs no line end, and an empty file has
// no lines.
class TextInputStream : public Object {
 public:
  // Takes over the file descriptor, open for reading.
  explicit TextInputStream(int fd);
  ~TextInputStream() override;
  TextInputStream(const TextInputStream&) = delete;
  TextInputStream& operator=(const TextInputStream&) = delete;

  // How lines are decoded when ReadLine is given no encoding; with Nil they
  // come back as the file's bytes.
  Ref<TextEncoding> Encoding;

  // True when nothing is left to read. After a read error it answers false
  // from then on, so that the reader's next ReadLine raises the error.
  bool EOF();

  // The next line without its line end, decoded as encoding, or as the
  // stream's Encoding when that is Nil; empty at the end. Raises IOException
  // when the system reported a read error before the line ended, and again
  // at every later call.
  std::string ReadLine(const Ref<TextEncoding>& encoding = nullptr);

  std::string ClassName() const override { return "TextInputStream"; }

 private:
  // Makes sure an unread byte is buffered; false at the end of the file or
  // after a read error, which it records.
  bool HasUnreadByte();
  char TakeByte() { return buffer_[next_++]; }

  int fd_;
  std::string buffer_;
  std::size_t next_ = 0;
  int readError_ = 0;
};
