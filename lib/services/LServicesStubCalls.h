// The calls that reach the interim service entry points (the ones marked "Interim" in their
// headers, until the services that do the work replace them): each records its name, so that
// tests can see what the framework called. Thread-safe.
#pragma once

#include <string>
#include <vector>

void LServicesStubRecord(const char* name);
// The names recorded since the last clear, in order.
std::vector<std::string> LServicesStubCalls();
void LServicesStubCallsClear();
// How many times name was recorded since the last clear.
size_t LServicesStubCallCount(const char* name);
