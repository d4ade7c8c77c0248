#pragma once

#include <functional>
#include <string>
#include <thread>

#include "framework/RuntimeException.h"

// Runs the call on a thread of its own and gives the class of the framework
// exception it raised there: "" when it raised none.
inline std::string ExceptionOffMainThread(const std::function<void()>& call) {
  std::string raised;
  std::thread worker([&] {
    try {
      call();
    } catch (const RuntimeException& exception) {
      raised = exception.ClassName();
    } catch (...) {
      raised = "(not a framework exception)";
    }
  });
  worker.join();
  return raised;
}
