// Copying UTF-8 text into a fixed buffer without splitting a character.
#pragma once

#include <stddef.h>

// Copies src into dst (size bytes including the terminating zero). When src does not fit it
// is cut before the first character that would not fit whole. Returns the bytes copied.
// size 0 writes nothing; a null src gives the empty text.
size_t LUTF8CopyCut(char* dst, size_t size, const char* src);
