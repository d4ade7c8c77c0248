#pragma once

#include "app/Ostrel.h"
#include "framework/Ref.h"

// The registered application object; every call gives the same one.
Ref<Ostrel> App();
