#pragma once

// Popovers. The system check asks whether the system offers them; this one
// does, unless a test says otherwise.
class NSPopoverMBS {
 public:
  static bool available();
  static void SetAvailable(bool available);
};
