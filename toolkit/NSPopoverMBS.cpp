/*
 * Keeps one process-wide flag, true until SetAvailable changes it, which available answers.
 */
#include "toolkit/NSPopoverMBS.h"

namespace {
bool popoversAvailable = true;
}

bool NSPopoverMBS::available() { return popoversAvailable; }

void NSPopoverMBS::SetAvailable(bool available) { popoversAvailable = available; }
