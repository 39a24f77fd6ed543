// The main window's texts and decisions that need no window: the caption, the query texts of
// the bug-report and newsletter pages, and the start-time OS check.
#pragma once

#include <stddef.h>

// caption (260 bytes): "Ravelin FTP by Tarvo Software", then " - <name>" for a document whose
// name is what follows its last '/' or '\\'; at most 259 characters. representedFile: the
// document is a path (it differs from its bare name).
void LMainWindowCaption(const char* document, char* caption, bool& representedFile);

// out (8194 bytes): base + "?software=RavelinFTP&version=5.00MAC&iid=..&data=..&rdf=..&appbits=64".
void LMainWindowBugReportAddress(char* out, const char* base, const char* iid, const char* data, const char* rdf);

// out (8194 bytes): base + "?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC", then
// "&email=" and the address percent-encoded when there is one.
void LMainWindowNewsletterAddress(char* out, const char* base, const char* email);

// The system the program runs on: above 10.8.
bool LMainWindowOSSupported(unsigned char major, unsigned char minor);
// "Ravelin FTP requires OS X version 10.9 or later." (out 260 bytes).
void LMainWindowOSUnsupportedText(char* out);

// A flag setting counts as set when non-empty and not beginning with '0'.
bool LMainWindowFlagSet(const char* value);
