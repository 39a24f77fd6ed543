// The root of the library's picture look-ups: the folder "resources" inside the application's
// resources folder, one sub-folder per file kind (tiff, icns, png, jpg, cur), files named by
// the resource name and the kind's extension. Main thread.
#pragma once

// The root into a 260-byte buffer; false (out "") when it cannot be had.
bool LGuiGetResourcesRoot(char* out);
// Points the look-ups at another root (tests and tools); null goes back to the installed one.
void LGuiSetResourcesRoot(const char* folder);
// "%s/<kind>/<name>.<kind>" under the root into a 260-byte buffer; false when it does not fit.
bool LGuiMakeResourcePath(char* out, const char* kind, const char* name);
