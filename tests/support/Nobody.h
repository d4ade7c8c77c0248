#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ChildProcess.h"

// What an ordinary user may not do, tested also when the tests run as root
// (as in CI): root hands the files to the user "nobody" and runs the body in
// a forked child that has become nobody. Run by an ordinary user, the tests
// keep the files and run the body as that user.

struct UserIds {
  uid_t uid;
  gid_t gid;
};

// The user "nobody" from the password database (65534 when it has none).
inline UserIds Nobody() {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return {65534, 65534};
  return {entry->pw_uid, entry->pw_gid};
}

// Whether files can be given to nobody and the body be run as nobody.
inline bool CanBecomeNobody() { return geteuid() == 0; }

// Gives the file or folder (and all a folder holds, links themselves
// included) to nobody; nothing when the process is not root.
inline void GiveToNobody(const std::string& path) {
  if (!CanBecomeNobody()) return;
  const UserIds nobody = Nobody();
  std::error_code ignored;
  lchown(path.c_str(), nobody.uid, nobody.gid);
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
    lchown(entry.path().c_str(), nobody.uid, nobody.gid);
  }
}

// Runs the body in a forked child as that user, without root's groups, and
// gives its exit code (-1 when the child did not exit normally, 125 when it
// could not drop its privileges). Not root: runs the body as the present user.
inline int ExitCodeAsUser(UserIds user, const std::function<int()>& body) {
  return ExitCodeInChild([&] {
    if (CanBecomeNobody()) {
      if (setgroups(0, nullptr) != 0 || setresgid(user.gid, user.gid, user.gid) != 0 ||
          setresuid(user.uid, user.uid, user.uid) != 0) {
        return 125;
      }
    }
    return body();
  });
}

// The same as nobody.
inline int ExitCodeAsNobody(const std::function<int()>& body) {
  return ExitCodeAsUser(Nobody(), body);
}
