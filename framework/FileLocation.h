#pragma once

#include <optional>
#include <string>

#include "framework/FileDescriptor.h"

// Where a file is to be read or written: its folder, held open, and its name
// in that folder. Working from the open folder, nothing that changes along
// the path afterwards can send a read or a write elsewhere.
struct FileLocation {
  FileDescriptor folder;
  std::string name;
};

// The location of the file at the path, whether or not a file is there yet.
// With followLinks, a symbolic link at the end of the path is followed, link
// after link, but only while each link belongs to the effective user (the
// kernel applies such a rule in sticky shared folders; this holds in every
// folder), so another user who may write to the folder cannot lead the
// program to some other file, while the user's own links keep working.
// Nothing when the folder cannot be opened, a link belongs to another user or
// the chain of links does not end. Without followLinks the location is the
// link itself.
std::optional<FileLocation> LocateFile(const std::string& path, bool followLinks);

// The folder part of a path ("." for a bare name) and the name after its last
// "/".
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);
