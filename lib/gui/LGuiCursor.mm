#import <AppKit/AppKit.h>

#include "gui/LGuiCursor.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "foundation/LFile.h"
#include "foundation/LFileLock.h"
#include "gui/LGuiResources.h"

namespace {

bool gHidden = false;

std::map<int, NSCursor*>& Cache()
{
    static std::map<int, NSCursor*>* cache = new std::map<int, NSCursor*>;  // never emptied
    return *cache;
}

// The image resource named name: tiff, then icns, then png. The cursor file is never drawn.
NSImage* LoadResourceImage(const char* name)
{
    static const char* kinds[] = {"tiff", "icns", "png"};
    for (const char* kind : kinds) {
        char path[260];
        if (!LGuiMakeResourcePath(path, kind, name) || !LFile::TestFileExists(path)) continue;
        return [[[NSImage alloc] initWithContentsOfFile:[NSString stringWithUTF8String:path]] autorelease];
    }
    return nil;
}

unsigned CursorWord(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

bool LGuiCursor::GetCursorFileHotspot(const char* path, int& x, int& y)
{
    if (!path || !LFile::TestFileExists(path)) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    unsigned char head[14];
    if (flocktimed(fd, LOCK_SH, 3000) == 0) {
        size_t got = 0;
        while (got < sizeof head) {
            ssize_t n = read(fd, head + got, sizeof head - got);
            if (n <= 0) break;
            got += (size_t)n;
        }
        if (got == sizeof head && CursorWord(head + 2) == 2 && CursorWord(head + 4) != 0) {
            x = (int)CursorWord(head + 10);
            y = (int)CursorWord(head + 12);
            ok = true;
        }
    }
    close(fd);
    return ok;
}

void LGuiCursor::SetResource(int rid, int hotX, int hotY)
{
    auto found = Cache().find(rid);
    if (found != Cache().end()) {
        [found->second set];
        return;
    }
    char name[16];
    snprintf(name, sizeof name, "%d", rid);
    bool known = hotX >= 0 && hotY >= 0;
    if (!known) {
        char path[260];
        int fx = 0, fy = 0;
        if (LGuiMakeResourcePath(path, "cur", name) && GetCursorFileHotspot(path, fx, fy)) {
            hotX = fx;
            hotY = fy;
            known = true;
        }
    }
    UnhideIfHidden();
    NSImage* image = LoadResourceImage(name);
    if (image == nil) return;
    if (!known) {
        NSSize size = [image size];
        hotX = (int)(size.width * 0.5) - 1;
        hotY = (int)(size.height * 0.5) - 1;
        hotX = hotX < 0 ? 0 : hotX;
        hotY = hotY < 0 ? 0 : hotY;
    }
    NSCursor* cursor = [[NSCursor alloc] initWithImage:image hotSpot:NSMakePoint(hotX, hotY)];
    [cursor set];
    Cache()[rid] = cursor;  // kept for the process
}

void LGuiCursor::SetWaiting() { SetResource(345, -1, -1); }

void LGuiCursor::Restore()
{
    UnhideIfHidden();
    [[NSCursor arrowCursor] set];
}

void LGuiCursor::Hide()
{
    if (gHidden) return;
    [NSCursor hide];
    gHidden = true;
}

void LGuiCursor::UnhideIfHidden()
{
    if (!gHidden) return;
    [NSCursor unhide];
    gHidden = false;
}

bool LGuiCursor::IsHidden() { return gHidden; }
