// The registry of drag data type names and their small integer format ids. The id 'hfs ' stands
// for the file-URL type. Main thread.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>

enum : uint32_t { kLDragFormatFileURL = ('h' << 24) | ('f' << 16) | ('s' << 8) | ' ' };

// The id of a known name; an unknown name (or one stored with id 0) gets the next id, from 1.
uint32_t GetDragFormatIdFromString(const char* name);
// "" for 0; the file-URL type for 'hfs '; else the name stored with that id, or "".
std::string GetStringFromDragFormatId(uint32_t id);
// Every name known so far, in name order.
std::vector<std::string> GetDragFormatNames();
