/*
 * Calls the Action handler only when the object's class implements that event.
 */
#include "toolkit/NSControlMBS.h"

void NSControlMBS::RaiseAction() {
  if (IsEventImplemented("Action")) Event_Action();
}
