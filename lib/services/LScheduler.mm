#import <Foundation/Foundation.h>

#include "services/LScheduler.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "foundation/LPlist.h"
#include "services/LExecutablePath.h"
#include "services/LLaunchctl.h"
#include "services/LLaunchd.h"

namespace {

NSNumber* Int(int v) { return [NSNumber numberWithInt:v]; }

}  // namespace

bool LScheduler::GetLabel(const char* name, char* out)
{
    int n = snprintf(out, 260, "com.tarvosoftware.ravelinftp.schedule.%s", name ? name : "");
    return n > 0 && n < 260 && !strchr(name ? name : "", '/');
}

bool LScheduler::GetPath(const char* name, char* out)
{
    char folder[260], label[260];
    if (!LLaunchd::GetUserLaunchAgentsFolder(folder) || !GetLabel(name, label)) return false;
    int n = snprintf(out, 260, "%s/%s.plist", folder, label);
    return n > 0 && n < 260;
}

bool LScheduler::Add(const char* name, const char* programPath, const char* extraArgument, time_t when)
{
    char label[260], exe[260];
    if (!GetLabel(name, label)) return true;
    if (!programPath || programPath[0] != '/') {
        if (!LGetExecutablePath(exe, sizeof exe)) return true;
        programPath = exe;
    }
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    LPlist plist;
    NSMutableDictionary* d = plist.GetNSDictionary();
    [d setObject:[NSString stringWithUTF8String:label] forKey:@"Label"];
    NSMutableArray* arguments = [NSMutableArray array];
    [arguments addObject:[NSString stringWithUTF8String:programPath]];
    [arguments addObject:@"-scheduled_launch"];
    if (extraArgument && extraArgument[0]) [arguments addObject:[NSString stringWithUTF8String:extraArgument]];
    [d setObject:arguments forKey:@"ProgramArguments"];

    // A calendar job fires at a whole minute: one already begun would be missed.
    struct tm t;
    localtime_r(&when, &t);
    if (t.tm_sec != 0) {
        time_t next = when + (60 - t.tm_sec);
        localtime_r(&next, &t);
    }
    id interval = nil;
    if (bDaily) {
        interval = [NSDictionary dictionaryWithObjectsAndKeys:Int(t.tm_hour), @"Hour", Int(t.tm_min), @"Minute", nil];
    } else if (!bWeekly) {
        interval = [NSDictionary dictionaryWithObjectsAndKeys:Int(t.tm_mon + 1), @"Month", Int(t.tm_mday), @"Day",
                                                              Int(t.tm_hour), @"Hour", Int(t.tm_min), @"Minute", nil];
    } else if (uWeekdayMask & 0x7f) {
        NSMutableArray* days = [NSMutableArray array];
        for (int day = 0; day < 7; day++)
            if (uWeekdayMask & (1u << day))
                [days addObject:[NSDictionary dictionaryWithObjectsAndKeys:Int(day), @"Weekday", Int(t.tm_hour), @"Hour",
                                                                           Int(t.tm_min), @"Minute", nil]];
        interval = days;
    }
    if (interval) [d setObject:interval forKey:@"StartCalendarInterval"];
    char path[260];
    if (LLaunchd::WriteToUserLaunchAgentsFolder(plist, path)) LLaunchd::LaunchdLoad(path);
    [pool release];
    return true;
}

bool LScheduler::Delete(const char* name)
{
    char label[260], path[260];
    if (!GetLabel(name, label) || !GetPath(name, path)) return false;
    const char* args[] = {"list", label, nullptr};
    if (LLaunchctlRun(args)) LLaunchd::LaunchdUnload(path);
    return unlink(path) == 0;
}
