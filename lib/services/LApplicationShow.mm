#import <AppKit/AppKit.h>

#include "services/LApplication.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include "services/LApplicationResources.h"

void LApplication::ShowApplication()
{
    if (!NSApp) return;
    if ([NSApp isHidden]) [NSApp unhide:nil];
    [NSApp activateIgnoringOtherApps:YES];
}

void LApplication::GetRefFromBundleRefTxt(char* out)
{
    out[0] = 0;
    char folder[1024], path[1100];
    LGetInstalledApplicationResourcesFolder(folder, sizeof(folder));
    if (!folder[0]) return;
    snprintf(path, sizeof(path), "%s/resources/ref.txt", folder);
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (flock(fd, LOCK_SH) == 0) {
        char buffer[260];
        ssize_t n = read(fd, buffer, sizeof(buffer) - 1);
        if (n > 0) {
            buffer[n] = 0;
            buffer[strcspn(buffer, "\r\n")] = 0;
            snprintf(out, 260, "%s", buffer);
        }
        flock(fd, LOCK_UN);
    }
    close(fd);
}
