#import <Foundation/Foundation.h>

#include "services/LLaunchAtLogin.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/LFile.h"
#include "foundation/LPlist.h"
#include "foundation/LSettings.h"
#include "services/LExecutablePath.h"
#include "services/LLaunchctl.h"
#include "services/LLaunchd.h"

const char kLLaunchAtLoginLabel[] = "com.tarvosoftware.ravelinftp";

namespace {

std::string XmlText(const char* s)
{
    std::string out;
    for (; *s; s++) {
        if (*s == '&')
            out += "&amp;";
        else if (*s == '<')
            out += "&lt;";
        else if (*s == '>')
            out += "&gt;";
        else
            out += *s;
    }
    return out;
}

bool AgentPath(char* out)
{
    char folder[260];
    if (!LLaunchd::GetUserLaunchAgentsFolder(folder)) return false;
    int n = snprintf(out, 260, "%s/%s.plist", folder, kLLaunchAtLoginLabel);
    return n > 0 && n < 260;
}

bool IsSet(const char* name)
{
    char value[260];
    LUserSettingGetString("Settings", name, "", value);
    return value[0] && value[0] != '0';
}

}  // namespace

bool LCreateLaunchAtLoginPlist(const char* folder, const char* programPath)
{
    if (!folder || !programPath || !LFile::_EnsureFolder(folder, 0700)) return false;
    char path[260];
    int n = snprintf(path, sizeof path, "%s/%s.plist", folder, kLLaunchAtLoginLabel);
    if (n < 0 || n >= (int)sizeof path) return false;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//GNUstep//DTD plist 0.9//EN\" \"http://www.gnustep.org/plist-0_9.xml\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "   <key>Label</key>\n"
        "   <string>" +
        std::string(kLLaunchAtLoginLabel) + "</string>\n"
                                            "   <key>ProgramArguments</key>\n"
                                            "   <array>\n"
                                            "      <string>" +
        XmlText(programPath) + "</string>\n"
                               "   </array>\n"
                               "   <key>KeepAlive</key>\n"
                               "   <false/>\n"
                               "   <key>RunAtLoad</key>\n"
                               "   <true/>\n"
                               "</dict>\n"
                               "</plist>\n";
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = flock(fd, LOCK_EX) == 0 && ftruncate(fd, 0) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += (size_t)w;
    }
    ok = ok && fchmod(fd, 0644) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

bool LLaunchAtLoginUser()
{
    LUserSettingDeleteItem("Settings", "DisableLaunchAtLogin");
    char folder[260], exe[260], path[260];
    if (!LLaunchd::GetUserLaunchAgentsFolder(folder) || !LGetExecutablePath(exe, sizeof exe) ||
        !LCreateLaunchAtLoginPlist(folder, exe) || !AgentPath(path))
        return false;
    const char* args[] = {"load", "-Fw", path, nullptr};
    return LLaunchctlRun(args);
}

bool LIsLaunchAtLogin(const char* path)
{
    char exe[260];
    if (!LGetExecutablePath(exe, sizeof exe)) return false;
    LPlist plist;
    if (!plist.CreateFromFile(path)) return false;
    NSDictionary* d = plist.GetNSDictionary();
    id label = [d objectForKey:@"Label"];
    id arguments = [d objectForKey:@"ProgramArguments"];
    id runAtLoad = [d objectForKey:@"RunAtLoad"];
    id keepAlive = [d objectForKey:@"KeepAlive"];
    if (![label isKindOfClass:[NSString class]] || strcmp([label UTF8String], kLLaunchAtLoginLabel) != 0) return false;
    if (![arguments isKindOfClass:[NSArray class]] || [arguments count] == 0) return false;
    id first = [arguments objectAtIndex:0];
    if (![first isKindOfClass:[NSString class]] || strcmp([first UTF8String], exe) != 0) return false;
    if (![runAtLoad isKindOfClass:[NSNumber class]] || ![runAtLoad boolValue]) return false;
    return [keepAlive isKindOfClass:[NSNumber class]] && ![keepAlive boolValue];
}

bool LIsLaunchAtLoginUser()
{
    char path[260];
    if (!AgentPath(path) || !LFile::TestFileExists(path)) return false;
    const char* args[] = {"list", kLLaunchAtLoginLabel, nullptr};
    if (!LLaunchctlRun(args)) {
        LLaunchAtLoginUserRemove();
        return false;
    }
    return LIsLaunchAtLogin(path);
}

bool LLaunchAtLoginUserRemove()
{
    char path[260];
    if (!AgentPath(path) || unlink(path) != 0) return false;
    LUserSettingSetString("Settings", "DisableLaunchAtLogin", "1");
    return true;
}

bool LLaunchAtLoginRemoveAtTerminate()
{
    if (!IsSet("DisableLaunchAtLogin")) return true;
    LUserSettingDeleteItem("Settings", "DisableLaunchAtLogin");
    const char* args[] = {"remove", kLLaunchAtLoginLabel, nullptr};
    return LLaunchctlRun(args);
}
