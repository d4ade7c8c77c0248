/*
 * Sleeps on the event loop's clock in rounded milliseconds. NaN, zero or negative seconds return
 * at once.
 */
#include "toolkit/MainGlobalsMBS.h"

#include <cmath>

#include "framework/Runtime.h"

void MainGlobalsMBS::DelayMBS(double seconds) {
  if (!(seconds > 0)) return;
  RuntimeEventLoop().GetClock().Sleep(static_cast<int64_t>(std::llround(seconds * 1000)));
}
