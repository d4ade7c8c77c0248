#pragma once

// Global helpers of the plugins.
class MainGlobalsMBS {
 public:
  // Waits the number of seconds on the runtime's clock, delivering nothing.
  static void DelayMBS(double seconds);
};
