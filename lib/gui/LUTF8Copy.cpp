#include "gui/LUTF8Copy.h"

#include <string.h>

size_t LUTF8CopyCut(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return 0;
  if (!src) {
    dst[0] = 0;
    return 0;
  }
  size_t n = strlen(src);
  if (n >= size) {
    n = size - 1;
    // Step back over continuation bytes so that the cut falls before a lead byte.
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) n--;
  }
  memcpy(dst, src, n);
  dst[n] = 0;
  return n;
}
