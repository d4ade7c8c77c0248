#pragma once

// The start-up driver and its steps, run by the entry point before and
// around the event loop.
void Main();
void EarlyStartup();
void NewAppInstance();
void InitFileTypes();
void ApplicationAddMenuHandlers();
void LateStartup();
