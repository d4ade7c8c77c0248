#pragma once

#include <string_view>

#include "framework/Object.h"

// Applies a design-time property record to the object: every entry sets the
// property of that name, in the record's order, typed by the property table
// of the object's class and its bases. The whole record is read before
// anything is set, so a malformed one (unknown property, cut short) raises
// RuntimeException and changes nothing.
void SetProperties(Object& object, std::string_view record);
