/*
 * Keeps the whole run's state in one static RuntimeState and moves a program through its stages.
 * RuntimeInit records the arguments and starts watching signals, the initializers register
 * classes, RunFrameworkInitialization opens the screen and turns a quit signal into a loop quit,
 * RuntimeRun delivers Open, runs the loop and delivers Close, and RuntimePerformFinalizers tears
 * everything down. Clock, loop and screen are made on first request. Handler failures go through
 * UnhandledException, which reports them and quits with code 1. RuntimeReset restores a fresh
 * state for another run.
 */
#include "framework/Runtime.h"

#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "framework/ClassRegistry.h"
#include "framework/EndException.h"
#include "framework/MonotonicClock.h"
#include "framework/RuntimeException.h"
#include "framework/SignalWatcher.h"
#include "framework/StandardErrorScreen.h"
#include "framework/Timer.h"
#include "framework/Window.h"
#include "framework/WindowList.h"

namespace {

// Static initialisation runs on the thread that goes on to run main.
const std::thread::id mainThread = std::this_thread::get_id();

// An entry point that InitPluginEntrypoints calls, in registration order.
struct Plugin {
  std::string name;
  void (*entry)();
};

struct RuntimeState {
  std::vector<std::string> arguments;
  std::vector<Initializer> initializers;
  ExceptionHelper exceptionHelper = nullptr;
  std::vector<Plugin> plugins;
  // Set once every plugin entry has returned; PluginsBound reports it.
  bool pluginsBound = false;
  Ref<Application> app;
  std::shared_ptr<Clock> clock;
  std::unique_ptr<EventLoop> loop;
  std::unique_ptr<Screen> screen;
  // True from the screen's Open until its Close, so Close is called only on an opened screen, and
  // once.
  bool screenOpen = false;
  std::unique_ptr<SignalWatcher> signals;
  std::vector<std::function<void()>> finalizers;
  // Kept so a loop made after a quit request starts quitting, and so only the first request sets
  // exitCode.
  bool quitRequested = false;
  int exitCode = 0;
  // Lines already reported, so each distinct problem reaches the screen once.
  std::set<std::string> problemsTold;
  // Turns an exit code of 0 into 1 in RuntimeExit.
  bool failureStands = false;
};

// A function-local static is built on first call, so it is ready whatever order other static
// initialisers run in.
RuntimeState& State() {
  static RuntimeState state;
  return state;
}

// Outlives RuntimeReset: the display registers it once, when it is loaded.
ScreenFactory& Factory() {
  static ScreenFactory factory;
  return factory;
}

// Without its pipe the watcher cannot be made; the framework's initialisation
// tries again and reports the failure.
void WatchSignals() {
  RuntimeState& state = State();
  // Once made, the watcher is kept; a second call does nothing.
  if (state.signals) return;
  try {
    state.signals = std::make_unique<SignalWatcher>();
  } catch (const std::system_error&) {
  }
}

// Adapts a std::function to the plain function pointer the exception helper takes; the argument
// must point at a std::function<void()>.
void CallHandler(void* handler) { (*static_cast<const std::function<void()>*>(handler))(); }

}  // namespace

void RuntimeInit(int argc, char** argv, char** /*envp*/, std::vector<Initializer> initializers) {
  RuntimeState& state = State();
  // First of all: a quit signal from here on waits for the loop, which then
  // ends the run through Close, instead of killing the process.
  WatchSignals();
  // The argument strings are copied, so they do not depend on argv staying valid.
  state.arguments.assign(argv, argv + argc);
  state.initializers = std::move(initializers);
}

void RuntimePerformInitializers() {
  // Run in the order handed to RuntimeInit.
  for (const Initializer& initializer : State().initializers) initializer.run();
}

void RuntimeSetExceptionHelper(ExceptionHelper helper) { State().exceptionHelper = helper; }

// Only a RuntimeException is caught and returned; any other exception propagates to the caller.
std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument) {
  try {
    function(argument);
  } catch (const RuntimeException&) {
    return std::current_exception();
  }
  return nullptr;
}

void RuntimeInitExternalClasses() {
  ClassRegistry& registry = ClassRegistry::Shared();
  // Object alone gets a factory here; the exception classes have none, so RuntimeNewObject refuses
  // them.
  registry.Register({"Object", "", {}, [] { return NewObject<Object>(); }, {}});
  registry.Register({"RuntimeException", "Object", {}, nullptr, {}});
  for (const char* name : {"NilObjectException", "KeyNotFoundException", "IOException",
                           "OutOfBoundsException", "ThreadAccessingUIException"}) {
    registry.Register({name, "RuntimeException", {}, nullptr, {}});
  }
}

const std::vector<Initializer>& FrameworkInitializers() {
  // Built once on first call and returned by reference afterwards. Application and Control
  // register without a factory, so neither can be created by name.
  static const std::vector<Initializer> initializers = {
      {"Application.__ctblinit",
       [] {
         ClassRegistry::Shared().Register({"Application", "Object", {}, nullptr, {}});
       }},
      {"MenuItem.__ctblinit",
       [] {
         ClassRegistry::Shared().Register(
             {"MenuItem", "Object", {}, [] { return Ref<Object>(NewObject<MenuItem>()); }, {}});
       }},
      {"MenuBar.__ctblinit",
       [] {
         ClassRegistry::Shared().Register(
             {"MenuBar", "MenuItem", {}, [] { return Ref<Object>(NewObject<MenuBar>()); }, {}});
       }},
      {"Window.__ctblinit",
       [] {
         ClassRegistry::Shared().Register({"Window",
                                           "Object",
                                           {},
                                           [] { return Ref<Object>(NewObject<Window>()); },
                                           Window::Properties()});
       }},
      {"Control.__ctblinit",
       [] {
         ClassRegistry::Shared().Register({"Control", "Object", {}, nullptr, {}});
       }},
      {"Timer.__ctblinit",
       [] {
         ClassRegistry::Shared().Register({"Timer",
                                           "Control",
                                           {},
                                           [] { return Ref<Object>(NewObject<Timer>()); },
                                           Timer::Properties()});
       }},
  };
  return initializers;
}

const ClassInfo& RuntimeLookupClass(const std::string& name) {
  const ClassInfo* info = ClassRegistry::Shared().Find(name);
  // An unknown name raises rather than giving null.
  if (info == nullptr) throw RuntimeException("The class " + name + " is not registered");
  return *info;
}

void RuntimeRegisterPlugin(const std::string& name, void (*entry)()) {
  State().plugins.push_back({name, entry});
}

void InitPluginEntrypoints() {
  RuntimeState& state = State();
  // pluginsBound is set only when no entry throws.
  for (const Plugin& plugin : state.plugins) plugin.entry();
  state.pluginsBound = true;
}

bool PluginsBound() { return State().pluginsBound; }

Ref<Object> RuntimeNewObject(const ClassInfo& info) {
  // A class registered without a factory, RuntimeException for one, raises here.
  if (!info.factory) throw RuntimeException("The class " + info.name + " cannot be created");
  return info.factory();
}

void RuntimeRegisterAppObject(Ref<Application> app) { State().app = std::move(app); }

Ref<Application> GetAppObject() { return State().app; }

EventLoop& RuntimeEventLoop() {
  RuntimeState& state = State();
  if (!state.loop) {
    // A clock set through RuntimeUseClock before the first call is used; otherwise the monotonic
    // clock. A clock set after the loop exists is not handed to it here.
    if (!state.clock) state.clock = std::make_shared<MonotonicClock>();
    state.loop = std::make_unique<EventLoop>(state.clock);
    // A quit requested before the loop existed is passed on, so RuntimeRun skips running it.
    if (state.quitRequested) state.loop->RequestQuit();
  }
  return *state.loop;
}

Screen& RuntimeScreen() {
  RuntimeState& state = State();
  if (!state.screen) {
    // An installed screen is kept; otherwise the factory's, and when that gives nothing, standard
    // error.
    state.screen = Factory() ? Factory()() : nullptr;
    if (!state.screen) state.screen = std::make_unique<StandardErrorScreen>();
  }
  return *state.screen;
}

int RuntimeSignalFd() {
  const RuntimeState& state = State();
  // -1 when no watcher was made.
  return state.signals ? state.signals->Fd() : -1;
}

void RunFrameworkInitialization(void (*lateStartup)()) {
  RuntimeState& state = State();
  EventLoop& loop = RuntimeEventLoop();
  Screen& screen = RuntimeScreen();
  // The loop is made before the screen, which opens onto it.
  screen.Open(loop);
  state.screenOpen = true;
  loop.SetAfterEvent([] { RuntimeScreen().Refresh(); });
  // Second attempt at the watcher; this time a failure to make its pipe propagates as
  // std::system_error.
  if (!state.signals) state.signals = std::make_unique<SignalWatcher>();
  // A quit signal is drained and becomes a quit with code 0, so the run still ends through Close
  // in RuntimeRun.
  loop.AddInput(state.signals->Fd(), [] {
    State().signals->Drain();
    RuntimeRequestQuit(0);
  });
  if (lateStartup != nullptr) lateStartup();
}

void RuntimeDeliverOpen() {
  Ref<Application> app = State().app;
  // Nothing is delivered without an app, or when it does not handle Open.
  if (app && app->IsEventImplemented("Open"))
    RuntimeEventLoop().Deliver([&app] { app->Event_Open(); });
}

void RuntimeDeliverClose() {
  Ref<Application> app = State().app;
  if (app && app->IsEventImplemented("Close"))
    RuntimeEventLoop().Deliver([&app] { app->Event_Close(); });
}

void RuntimeRun() {
  RuntimeDeliverOpen();
  EventLoop& loop = RuntimeEventLoop();
  // A quit requested during Open skips the loop, but Close is still delivered.
  if (!loop.QuitRequested()) loop.Run();
  // The loop has ended: no timer fires from here on, so Close never races a tick.
  RuntimeDeliverClose();
}

void UnhandledException(std::exception_ptr exception) {
  std::string className = "UnknownException";
  std::string message;
  try {
    std::rethrow_exception(exception);
  } catch (const EndException&) {
    return;  // a Quit, not a failure
  } catch (const RuntimeException& failure) {
    className = failure.ClassName();
    message = failure.Message();
  } catch (const std::exception& failure) {
    className = "std::exception";
    message = failure.what();
  } catch (...) {
  }
  // The report comes before the quit request.
  RuntimeScreen().ReportException(className, message);
  RuntimeRequestQuit(1);
  // RuntimeRequestQuit keeps an earlier code, so exitCode is set again: a failure after Quit(0)
  // still exits 1.
  State().exitCode = 1;
}

void RuntimeAddFinalizer(std::function<void()> finalizer) {
  State().finalizers.push_back(std::move(finalizer));
}

void RuntimePerformFinalizers() {
  RuntimeState& state = State();
  // Finalizers run newest first; then the screen, signal input, watcher, windows and app go, in
  // that order.
  for (auto finalizer = state.finalizers.rbegin(); finalizer != state.finalizers.rend();
       ++finalizer) {
    (*finalizer)();
  }
  // Cleared so a second call runs none again.
  state.finalizers.clear();
  if (state.screen && state.screenOpen) state.screen->Close();
  state.screenOpen = false;
  // The signal input leaves the loop before the watcher owning its descriptor is destroyed.
  if (state.loop && state.signals) state.loop->RemoveInput(state.signals->Fd());
  state.signals.reset();
  WindowList::Shared().Clear();
  state.app = nullptr;
}

int RuntimeExit() {
  const RuntimeState& state = State();
  // exitCode 3 gives 3; 0 with failureStands gives 1; 0 without gives 0.
  return state.exitCode == 0 && state.failureStands ? 1 : state.exitCode;
}

void RuntimeReportProblem(const std::string& line) {
  // insert answers false in second for a line already told, so it is not shown again.
  if (State().problemsTold.insert(line).second) RuntimeScreen().ReportProblem(line);
}

void RuntimeSetFailureStands(bool stands) { State().failureStands = stands; }

const std::vector<std::string>& RuntimeArguments() { return State().arguments; }

void RuntimeRequestQuit(int exitCode) {
  RuntimeState& state = State();
  // Only the first request sets the code: RequestQuit(2) then RequestQuit(0) exits with 2.
  if (!state.quitRequested) state.exitCode = exitCode;
  state.quitRequested = true;
  if (state.loop) state.loop->RequestQuit();
}

void Quit(int exitCode) {
  RuntimeRequestQuit(exitCode);
  // The quit is requested before the throw; RuntimeDeliverEvent swallows the EndException that
  // ends the handler.
  throw EndException(exitCode);
}

void RuntimeAddEventHandler(const Ref<Object>& object, const std::string& eventName,
                            EventHandler handler) {
  // A Nil object raises NilObjectException through Ref.
  object->AddEventHandler(eventName, std::move(handler));
}

bool RuntimeOnMainThread() { return std::this_thread::get_id() == mainThread; }

void RuntimeDeliverEvent(const std::function<void()>& handler) {
  try {
    std::exception_ptr failure;
    if (ExceptionHelper helper = State().exceptionHelper) {
      // The const_cast only fits the void* parameter; CallHandler just calls the function.
      failure = helper(&CallHandler, const_cast<std::function<void()>*>(&handler));
    } else {
      failure = CallFunctionWithExceptionHandling(&CallHandler,
                                                  const_cast<std::function<void()>*>(&handler));
    }
    // A failure the helper returns goes through the same report as one thrown past it.
    if (failure) UnhandledException(failure);
  } catch (const EndException&) {
  } catch (...) {
    UnhandledException(std::current_exception());
  }
}

void RuntimeUseClock(std::shared_ptr<Clock> clock) { State().clock = std::move(clock); }

// Installed before the first RuntimeScreen call, it takes precedence over the factory.
void RuntimeInstallScreen(std::unique_ptr<Screen> screen) { State().screen = std::move(screen); }

// The factory survives RuntimeReset.
void RuntimeSetScreenFactory(ScreenFactory factory) { Factory() = std::move(factory); }

// Runs no finalizers, unlike RuntimePerformFinalizers.
void RuntimeReset() {
  RuntimeState& state = State();
  if (state.screen && state.screenOpen) state.screen->Close();
  // The windows go first: their timers leave the loop that is about to go.
  WindowList::Shared().Clear();
  // Assigning a fresh state drops loop, clock, screen, watcher, plugins and app; mainThread is
  // untouched.
  state = RuntimeState{};
  ClassRegistry::Shared().Clear();
}
