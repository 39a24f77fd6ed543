// Hardware identifier from the registry tool, or from the machine id where the tool is missing.
#include "foundation/LMacGetUUID.h"

#include <ctype.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "foundation/LRunCommandOutput.h"

static const char kRegistryTool[] = "/usr/sbin/ioreg";

void LMacParseUUIDFromRegistryOutput(const char* text, char* out)
{
    out[0] = 0;
    if (!text) return;
    const char* line = text;
    while (*line) {
        const char* end = line;
        while (*end && *end != '\n' && *end != '\r')
            ++end;
        const char* found = nullptr;
        // The bound p + 4 <= end keeps each comparison inside the current line.
        for (const char* p = line; p + 4 <= end; ++p)
            if (memcmp(p, "UUID", 4) == 0) {
                found = p;
                break;
            }
        if (found) {
            const char* start = nullptr;
            // This search restarts at the beginning of the line, so a line "IOPlatformUUID" =
            // "AB-12" gives AB-12.
            for (const char* p = line; p + 5 <= end; ++p)
                if (memcmp(p, "\" = \"", 5) == 0) {
                    start = p + 5;
                    break;
                }
            // The first line with "UUID" decides: without a separator out stays empty and later
            // lines are not tried.
            if (!start) return;
            size_t n = 0;
            // Stopping at 259 leaves room for the terminator in the 260-byte buffer; a missing
            // closing quote ends the text at the line's end.
            while (start + n < end && start[n] != '"' && n < 259) {
                out[n] = start[n];
                ++n;
            }
            out[n] = 0;
            return;
        }
        line = *end ? end + 1 : end;
    }
}

bool LMacReadMachineIdUUID(const char* path, char* out)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char id[33];
    const ssize_t n = read(fd, id, 32);
    close(fd);
    if (n != 32) return false;
    // All digits are checked before out is written, so a failed first file leaves LMacGetUUID's
    // empty string for the second attempt.
    for (int i = 0; i < 32; ++i)
        if (!isxdigit((unsigned char)id[i])) return false;
    int o = 0;
    for (int i = 0; i < 32; ++i) {
        // Dashes go before digits 8, 12, 16 and 20: 32 digits and 4 dashes put the terminator at
        // out[36].
        if (i == 8 || i == 12 || i == 16 || i == 20) out[o++] = '-';
        out[o++] = (char)toupper((unsigned char)id[i]);
    }
    out[o] = 0;
    return true;
}

void LMacGetUUID(char* out)
{
    out[0] = 0;
    if (access(kRegistryTool, X_OK) == 0) {
        LStringLongTemplate<char> text;
        const char* argv[] = {"ioreg", "-rd1", "-c", "IOPlatformExpertDevice", nullptr};
        LRunCommandAndGetOutputAsString(text, kRegistryTool, argv);
        LMacParseUUIDFromRegistryOutput(text.c_str(), out);
        // The tool's answer is final, even when empty.
        return;
    }
    if (!LMacReadMachineIdUUID("/etc/machine-id", out)) LMacReadMachineIdUUID("/var/lib/dbus/machine-id", out);
}
