#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/ClassInfo.h"
#include "framework/Clock.h"
#include "framework/EventLoop.h"
#include "framework/Ref.h"
#include "framework/Screen.h"

// One entry of the initialiser list: a class registration or a module
// initialiser, run in order before the start-up driver.
struct Initializer {
  std::string name;
  void (*run)();
};

// The exception-handling callback: calls the function with its argument and
// gives back the RuntimeException it raised, or null.
using ExceptionHelper = std::exception_ptr (*)(void (*function)(void*), void* argument);

// --- process start and end ---
void RuntimeInit(int argc, char** argv, char** envp, std::vector<Initializer> initializers);
void RuntimePerformInitializers();
void RuntimeSetExceptionHelper(ExceptionHelper helper);
std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument);
void RuntimeInitExternalClasses();
// The framework's own entries of the initialiser list, which come first.
const std::vector<Initializer>& FrameworkInitializers();
// The registered class of that name; raises RuntimeException when there is none.
const ClassInfo& RuntimeLookupClass(const std::string& name);
// A plugin's entry point, recorded by the plugin's initialiser and called
// when the plugins are bound.
void RuntimeRegisterPlugin(const std::string& name, void (*entry)());
void InitPluginEntrypoints();
bool PluginsBound();
Ref<Object> RuntimeNewObject(const ClassInfo& info);
void RuntimeRegisterAppObject(Ref<Application> app);
Ref<Application> GetAppObject();
void RunFrameworkInitialization(void (*lateStartup)());
// Delivers Open, runs the loop until the application quits, then delivers Close.
void RuntimeRun();
// The two ends of a run on their own, for tests that drive the loop themselves.
void RuntimeDeliverOpen();
void RuntimeDeliverClose();
void UnhandledException(std::exception_ptr exception);
void RuntimeAddFinalizer(std::function<void()> finalizer);
void RuntimePerformFinalizers();
// The exit status: the code the application quit with, 1 after an unhandled
// exception, and 1 instead of 0 while a failure stands (below).
int RuntimeExit();
const std::vector<std::string>& RuntimeArguments();

// --- during the run ---
// Asks the application to end with the exit code and unwinds the caller
// (raises EndException), so nothing after the call runs.
[[noreturn]] void Quit(int exitCode = 0);
// Asks the application to end without unwinding (signals, the loop itself).
void RuntimeRequestQuit(int exitCode);
// Attaches the handler to the object's event: from then on every time the
// object raises that event the handler runs, given the object.
void RuntimeAddEventHandler(const Ref<Object>& object, const std::string& eventName,
                            EventHandler handler);
// Whether the caller runs on the main thread, the only one that may touch
// windows and controls.
bool RuntimeOnMainThread();
// Tells the user of a problem the application goes on past, as one line on
// standard error (in the terminal, once the terminal is given back). A line
// already told in this run is not told again, however often it comes.
void RuntimeReportProblem(const std::string& line);
// Whether a failure the application went on past still stands: while one
// does (the last attempt at something failed) the run ends with status 1
// even when it quits with 0.
void RuntimeSetFailureStands(bool stands);
// Runs a handler as an event: an exception that leaves it is handled here.
void RuntimeDeliverEvent(const std::function<void()>& handler);
EventLoop& RuntimeEventLoop();
Screen& RuntimeScreen();
// The read end of the pipe on which the quit signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) arrive from the runtime's start on, or -1 before it. A screen that
// waits on its own (a modal message box) watches it too, so a signal still
// ends the program.
int RuntimeSignalFd();

// --- how the runtime is put together ---
// Replaces the clock (tests use a manual one); takes effect for a loop not
// yet made.
void RuntimeUseClock(std::shared_ptr<Clock> clock);
// Installs the screen now (tests use headless ones).
void RuntimeInstallScreen(std::unique_ptr<Screen> screen);
// Chooses the screen when the runtime starts, unless one is installed.
void RuntimeSetScreenFactory(ScreenFactory factory);
// Forgets everything of a run, so a test can start another in the same process.
void RuntimeReset();
