#pragma once

// The process entry: initialise the runtime, run the initialiser list and the
// start-up driver, then the finalisers; gives the exit status.
int AppMain(int argc, char** argv, char** envp);
