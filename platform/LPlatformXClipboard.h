// File lists on the X CLIPBOARD selection as text/uri-list, which the pasteboard server's X bridge
// does not carry (it serves text and FILE_NAME only).
//
// Outgoing: after the server has taken CLIPBOARD for a copy of this process that holds file
// names, this process takes it over from a thread of its own with its own X connection and
// serves TARGETS, text/uri-list and UTF8_STRING (the text, or the URI list). It never takes the
// selection back once another client owns it. Incoming: when this process does not own the
// selection, text/uri-list is asked of the owner (at most one second).
#pragma once

#include <string>

// After a publish: serve uriList (lines ending "\r\n") and text from now on. False without an X
// display or when the server did not take the selection within a second.
bool LPlatformXClipboardOfferFiles(const std::string& uriList, const std::string& text);
// Whether this process still owns CLIPBOARD with what it offered.
bool LPlatformXClipboardOwned();
// How many times another client took CLIPBOARD from this process (the pasteboard server does not
// hear of those, so its change count stays).
long LPlatformXClipboardLosses();
// The owner's text/uri-list; false when there is no owner, no such target, or no answer.
bool LPlatformXClipboardReadURIList(std::string* uriList);
// The owner's data of target (an atom name); false without an answer.
bool LPlatformXClipboardRead(const char* target, std::string* data);
// The same for another selection (by atom name, "XdndSelection" for a drag).
bool LPlatformXSelectionRead(const char* selection, const char* target, std::string* data);
// Who owns CLIPBOARD: 0 nobody (or no display), 1 this process, 2 the pasteboard server (or not
// known yet: no copy of files has shown the server's window), 3 another X client.
int LPlatformXClipboardOwnerKind();
