// Helpers shared by the remote list and other panes.
#pragma once

struct CFUtils {
    // Order of two size texts of a list's Size column: an empty text (a folder's) comes first in
    // either direction and two empty texts are equal; otherwise the shorter text is the smaller and
    // texts of equal length compare by their bytes. The non-empty case is negated when not
    // ascending.
    static int CompareFileSizes(const char* a, const char* b, bool ascending);

    // out (260 bytes) = the folder part of path; when path ends with '/' or '\\', the folder part
    // of that. fallback when the result is empty. Returns out.
    static char* GetUpPath(const char* path, char* out, const char* fallback);
};
