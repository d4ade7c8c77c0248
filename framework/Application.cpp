/*
 * Holds application-wide settings. HiDPI support is a file-level flag shared by every instance.
 * The version fields are filled in one call, and the menu bar may only be installed from the main
 * thread.
 */
#include "framework/Application.h"

#include "framework/MainThreadCheck.h"

namespace {
bool supportsHiDPI = false;
}

void Application::SetSupportsHiDPI(bool supported) { supportsHiDPI = supported; }

bool Application::SupportsHiDPI() { return supportsHiDPI; }

void Application::x_SetVersionData(int64_t major, int64_t minor, int64_t bug, int64_t nonRelease,
                                   int64_t stage, std::string longVersion, std::string shortVersion,
                                   std::string packageInfo) {
  MajorVersion = major;
  MinorVersion = minor;
  BugVersion = bug;
  NonReleaseVersion = nonRelease;
  StageCode = stage;
  LongVersion = std::move(longVersion);
  ShortVersion = std::move(shortVersion);
  PackageInfo = std::move(packageInfo);
}

void Application::MenuBar(Ref<::MenuBar> menuBar) {
  // The check runs before the assignment, so a call it rejects leaves menuBar_ as it was.
  RequireMainThread("Application.MenuBar");
  menuBar_ = std::move(menuBar);
}
