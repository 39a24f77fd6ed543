// Small path helpers of the transfer jobs (buffers of 260 bytes, nothing cut).
#pragma once

// path into out; false (out unchanged) when it does not fit in 259 characters.
bool LFtpCopyPath(char* out, const char* path);
// folder + "/" + name, or folder + name when folder ends with '/'; false when it does not fit.
bool LFtpJoinPath(char* out, const char* folder, const char* name);
// The text after the last '/'.
const char* LFtpBaseName(const char* path);
