#pragma once

#include <cstdint>
#include <string>

#include "framework/MenuBar.h"
#include "framework/Object.h"
#include "framework/Ref.h"

// The framework's application class. The program subclasses it once; the
// runtime raises Open after start-up and Close at the end of the run, each
// only when the subclass implements it.
class Application : public Object {
 public:
  int64_t MajorVersion = 0;
  int64_t MinorVersion = 0;
  int64_t BugVersion = 0;
  int64_t NonReleaseVersion = 0;
  int64_t StageCode = 0;
  std::string LongVersion;
  std::string ShortVersion;
  std::string PackageInfo;

  const Ref<::MenuBar>& MenuBar() const { return menuBar_; }
  // Installs the application's menu bar; main thread only
  // (ThreadAccessingUIException elsewhere).
  void MenuBar(Ref<::MenuBar> menuBar);

  static void SetSupportsHiDPI(bool supported);
  static bool SupportsHiDPI();

  void x_SetVersionData(int64_t major, int64_t minor, int64_t bug, int64_t nonRelease,
                        int64_t stage, std::string longVersion, std::string shortVersion,
                        std::string packageInfo);

  virtual void Event_Open() {}
  virtual void Event_Close() {}

  std::string ClassName() const override { return "Application"; }

 private:
  Ref<::MenuBar> menuBar_;
};
