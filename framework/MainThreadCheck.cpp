/*
 * Raises ThreadAccessingUIException, naming the operation, whenever RuntimeOnMainThread answers
 * false for the calling thread.
 */
#include "framework/MainThreadCheck.h"

#include "framework/Runtime.h"
#include "framework/ThreadAccessingUIException.h"

void RequireMainThread(const std::string& operation) {
  if (!RuntimeOnMainThread()) {
    throw ThreadAccessingUIException(operation + " is only allowed on the main thread");
  }
}
