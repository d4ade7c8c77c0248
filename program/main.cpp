/*
 * Passes the arguments and environment to AppMain and returns its result as the exit status.
 */
#include "app/AppMain.h"

int main(int argc, char** argv, char** envp) { return AppMain(argc, argv, envp); }
