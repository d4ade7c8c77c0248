#include "app/Ostrel.h"

void Ostrel::Event_Open() {}

void Ostrel::Event_Close() {}
