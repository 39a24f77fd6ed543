// Text form of one preferences file: an XML property list holding one dictionary of strings.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//   <dict>
//   	<key>Settings/Runs</key>
//   	<string>3</string>
//   </dict>
//   </plist>
//
// Keys and values are byte strings without NUL; '&', '<', '>' and every byte below 0x20 are
// written as entities, so any value survives the round trip unchanged.
#pragma once

#include <stddef.h>

#include <map>
#include <string>

typedef std::map<std::string, std::string> LPreferencesValues;

// Appends the whole file text for values to out.
void LPreferencesPlistWrite(const LPreferencesValues& values, std::string& out);

// Reads a file text. Either the whole dictionary is read (true) or nothing is (false, values
// left empty, error = "line N: what was wrong"). Anything this writer would not produce apart
// from white space, comments, a DOCTYPE line and <string/> counts as damage: other element
// kinds, a duplicate key, an unknown entity, a NUL byte, text after the end.
bool LPreferencesPlistRead(const char* data, size_t length, LPreferencesValues& values, std::string& error);
