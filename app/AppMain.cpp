/*
 * Runs the program from start to end: runtime set-up, initialisers, start-up driver, finalisers,
 * then the exit status.
 */
#include "app/AppMain.h"

#include "app/InitializerList.h"
#include "app/StartupDriver.h"
#include "framework/Runtime.h"

int AppMain(int argc, char** argv, char** envp) {
  RuntimeInit(argc, argv, envp, InitializerList());
  RuntimePerformInitializers();
  Main();
  RuntimePerformFinalizers();
  return RuntimeExit();
}
