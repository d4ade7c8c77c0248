#pragma once

#include <sys/stat.h>

#include <string>

#include "framework/FileDescriptor.h"
#include "framework/FileLocation.h"
#include "framework/Object.h"
#include "framework/Ref.h"

// Writes a text file that replaces another one whole. The lines go to a new
// temporary file beside the target, and releasing the stream renames that
// over the target, so the target holds either its old content or the new one
// complete, never a part of it, whatever fails or stops the program meanwhile.
class TextOutputStream : public Object {
 public:
  // A stream that will replace the file at the location. The new file takes
  // the permission bits and, where the process may set it, the owner of the
  // file it replaces (replaced: its status, or null when there is none), and
  // is readable by its owner only otherwise. Nil when no temporary file can
  // be made beside it. The path names the file in error messages.
  static Ref<TextOutputStream> Replacing(FileLocation target, const struct stat* replaced,
                                         std::string path);

  // Takes over the open temporary file, named temporaryName in the target's
  // folder; Replacing makes the streams.
  TextOutputStream(FileDescriptor file, std::string temporaryName, FileLocation target,
                   std::string path);
  // Puts the new file in place when every write went through; otherwise, or
  // when that fails, removes the temporary file and leaves the target as it
  // was. Never raises.
  ~TextOutputStream() override;
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // What WriteLine puts after each line.
  std::string Delimiter = "\n";

  // Writes the text and the delimiter through to the disk at once, so that a
  // full disk or an exceeded quota shows here. Raises IOException when the
  // system reports an error; the stream is then spent: its temporary file is
  // gone, the target stays as it was, and every later WriteLine raises too.
  void WriteLine(const std::string& text);

  std::string ClassName() const override { return "TextOutputStream"; }

 private:
  bool WriteAll(const std::string& data);
  void Discard() noexcept;
  [[noreturn]] void Fail(int error);

  FileDescriptor file_;
  std::string temporaryName_;
  FileLocation target_;
  std::string path_;
};
