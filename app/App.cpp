/*
 * Gives the registered application object, viewed as an Ostrel.
 */
#include "app/App.h"

#include "framework/Runtime.h"

Ref<Ostrel> App() { return GetAppObject().As<Ostrel>(); }
