/*
 * Drives start-up: it registers the exception helper, creates and registers the application object
 * with its menu bar, runs framework initialisation, then enters the event loop.
 */
#include "app/StartupDriver.h"

#include <exception>

#include "app/App.h"
#include "app/Menu.h"
#include "framework/EndException.h"
#include "framework/Runtime.h"

void Main() {
  try {
    RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
    EarlyStartup();
    RunFrameworkInitialization(&LateStartup);
    RuntimeRun();
  } catch (const EndException&) {
  } catch (...) {
    // An end exception closes the run quietly; any other escaping exception goes to the runtime's
    // handler.
    UnhandledException(std::current_exception());
  }
}

void EarlyStartup() {
  Application::SetSupportsHiDPI(true);
  RuntimeInitExternalClasses();
  InitPluginEntrypoints();
  InitFileTypes();
  NewAppInstance();
  ApplicationAddMenuHandlers();
}

void NewAppInstance() {
  Ref<Ostrel> app = RuntimeNewObject(Ostrel::Lookup()).As<Ostrel>();
  app->Constructor();
  app->x_SetVersionData(0, 9, 0, 0, 0, "", "0.9", "");
  app->MenuBar(Menu());
  RuntimeRegisterAppObject(app);
}

void InitFileTypes() {}

void ApplicationAddMenuHandlers() {}

void LateStartup() {}
