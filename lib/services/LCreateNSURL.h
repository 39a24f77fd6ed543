// A URL object for a text, retried with percent escapes (LCreateURLText).
#pragma once

#ifdef __OBJC__
@class NSURL;
// Autoreleased; nil when the text is null or no URL can be made of it.
NSURL* LCreateNSURL(const char* text);
#endif
