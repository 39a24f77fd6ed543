// Size texts of both file panes: "1,024 KB".
#pragma once

enum { LFILESIZE_B = 0,
       LFILESIZE_KB = 1,
       LFILESIZE_MB = 2 };

// out (at least 32 bytes) = bytes divided by the unit's divisor (1, 1024 or 1048576), rounded up,
// in groups of three digits separated by ",", a blank and "B", "KB" or "MB". Another unit counts
// as KB. Returns out.
char* FormatFileSize(char* out, unsigned long long bytes, int unit);
