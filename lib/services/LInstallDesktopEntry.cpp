// The program's entry in the desktop's applications menu (where the dock would keep a tile).
#include "services/LInstaller.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"

namespace {

// The fixed name makes a later write replace this program's own entry instead of adding a second
// one.
const char kEntryName[] = "com.tarvosoftware.ravelinftp.desktop";

bool FileMentions(const std::string& path, const char* text)
{
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return false;
    std::string data;
    char buffer[4096];
    size_t n;
    // Reading stops once about 1 MiB is held. The chunks are joined before the search, so a text
    // split across two reads is still found.
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && data.size() < (1u << 20))
        data.append(buffer, n);
    fclose(f);
    return data.find(text) != std::string::npos;
}

// A value of the Exec key: the path in double quotes, with '"', '`', '$' and '\' escaped and '%'
// doubled.
std::string ExecValue(const char* path)
{
    std::string out = "\"";
    for (const char* p = path; *p; p++) {
        // The string value's own unescaping removes one of the two backslashes, and the other then
        // escapes the character inside the quotes: a$b is written as a\\$b.
        if (*p == '"' || *p == '`' || *p == '$' || *p == '\\')
            out += "\\\\";
        // A single '%' would start a field code in Exec, so "50%" is written as "50%%".
        if (*p == '%')
            out += '%';
        out += *p;
    }
    return out + "\"";
}

}  // namespace

void LInstaller::AddToDock(const char* path)
{
    if (!path || !path[0])
        return;
    char data[LFile::PathBufferSize];
    if (!LPlatformGetUserDirectory(LPlatformDirectoryApplicationSupport, data, sizeof data))
        return;
    std::string folder = std::string(data) + "/applications";
    if (!LFile::_EnsureFolder(folder.c_str(), 0755))
        return;
    // Only the last path component is searched for, so "/opt/Ravelin.app" looks for "Ravelin.app"
    // and also matches entries that give another folder.
    const char* name = strrchr(path, '/');
    name = name ? name + 1 : path;
    if (DIR* dir = opendir(folder.c_str())) {
        bool named = false;
        while (struct dirent* e = readdir(dir)) {
            size_t n = strlen(e->d_name);
            // A mention anywhere in an entry, under whatever file name, counts as already present
            // and stops a second one from being added.
            if (n > 8 && strcmp(e->d_name + n - 8, ".desktop") == 0 && FileMentions(folder + "/" + e->d_name, name))
                named = true;
        }
        closedir(dir);
        if (named)
            return;
    }
    char exe[PATH_MAX];
    LInstallBundleExecutable(path, exe);
    if (!exe[0])
        return;
    std::string text = "[Desktop Entry]\nType=Application\nName=Ravelin FTP\nComment=FTP and FTPS file transfer\n"
                       "Exec=" +
                       ExecValue(exe) + "\nTerminal=false\nCategories=Network;FileTransfer;\n";
    std::string target = folder + "/" + kEntryName;
    // The text goes to a second name in the same folder and is then renamed over the target, so a
    // menu reading the folder does not meet a half-written entry.
    std::string temporary = target + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    bool ok = LFile::_WriteAll(fd, text.data(), text.size());
    // close stands first in the expression so that it runs even after a failed write; its own
    // failure counts too.
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0)
        unlink(temporary.c_str());
}
