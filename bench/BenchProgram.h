#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Ostrel.h"
#include "framework/Ref.h"

class AmdgpuRegistry;
class ManualClock;

// The whole program in process, as it runs between two ticks: the start-up
// chain and Open on a headless screen and a manual clock, the amdgpu registry
// over fixture roots and a preferences folder of its own. The tick itself is
// left to the caller, who runs it as the sampler's timer would.
class BenchProgram {
 public:
  // `scratch` is a folder to put the preferences folder in; `driFolder` is
  // where the registry watches the DRM device files.
  BenchProgram(const std::string& sysRoot, const std::string& procRoot,
               const std::string& driFolder, const std::string& scratch);
  ~BenchProgram();
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  // The application object after Open; Nil when Open did not get as far as
  // the status item (no GPU found).
  Ref<Ostrel> Application() const;
  // The status item's title, "" without one.
  std::string StatusTitle() const;
  // Whether the run is still going (no message box, no quit).
  bool Running() const;
  // Moves the program's clock on, as the time between two ticks does.
  void Wait(int64_t ms);

 private:
  std::shared_ptr<ManualClock> clock_;
  std::string preferences_;
  std::string configHomeBefore_;
  bool hadConfigHome_ = false;
};
