#pragma once

#include <string>

#include "framework/FileDescriptor.h"
#include "framework/FileLocation.h"
#include "framework/Object.h"
#include "framework/Ref.h"

// Writes a text file that replaces another one whole. The lines go to a new
// temporary file beside the target, and closing or releasing the stream
// renames that over the target, so the target holds either its old content
// or the new one complete, never a part of it, whatever fails or stops the
// program meanwhile. Only where the folder refuses the new file but the
// target may be written is the target rewritten in place instead (emptied,
// written, synced), without that guarantee.
class TextOutputStream : public Object {
 public:
  // A stream that will replace the file at the location. existing is the
  // regular file there, open for writing (not open when there is none): the
  // new file takes its permission bits and, where the process may give it, its
  // owner; otherwise the new file is readable by its owner only. When the
  // folder refuses a new file for want of permission, the stream rewrites
  // existing in place, emptied now; with no existing file, or on a read-only
  // file system, it is Nil. Raises IOException when the system fails to make
  // the file (a full disk, an exceeded quota). The path names the file in
  // error messages.
  static Ref<TextOutputStream> Create(FileLocation target, FileDescriptor existing,
                                      std::string path);

  // Takes over the open temporary file, named temporaryName in the target's
  // folder, or, with no temporaryName, the target itself open for writing;
  // Create makes the streams.
  TextOutputStream(FileDescriptor file, std::string temporaryName, FileLocation target,
                   std::string path);
  // Closes the stream, silently.
  ~TextOutputStream() override;
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // What WriteLine puts after each line.
  std::string Delimiter = "\n";

  // Writes the text and the delimiter through to the disk at once, so that a
  // full disk or an exceeded quota shows here. Raises IOException when the
  // system reports an error; the stream is then spent: its temporary file is
  // gone, the target stays as it was (unless rewritten in place), and every
  // later WriteLine raises too.
  void WriteLine(const std::string& text);

  // Puts the new file in place (in place: syncs it). When that fails, removes
  // the temporary file, leaves the target as it was and raises IOException. The stream is spent
  // afterwards; closing it again, or after a failed write, does nothing.
  void Close();

  std::string ClassName() const override { return "TextOutputStream"; }

 private:
  bool InPlace() const { return temporaryName_.empty(); }
  // Puts the new file in place; the error number when that failed, else 0.
  int Finish() noexcept;
  void Discard() noexcept;
  [[noreturn]] void Fail(int error);

  FileDescriptor file_;
  std::string temporaryName_;
  FileLocation target_;
  std::string path_;
};
