#include "gui/LLVImageList.h"

#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "foundation/LUnicode.h"
#include "gui/LMacWindow.h"

namespace {

void LowerKey(char* out, const char* key)
{
    utf8strlcpy(out, key ? key : "", 260);
    for (char* p = out; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p + 32);
}

}  // namespace

int LLVImageList::GetIndex(const LGuiIcon& icon, const char* key)
{
    if (!icon.HasImage()) return -1;
    char k[260];
    LowerKey(k, key);
    for (size_t i = 0; i < entries.size(); i++)
        if (strcmp(entries[i].key, k) == 0) return IndexOfEntry(i);
    LLVIconListable entry;
    entry.icon = icon;
    memcpy(entry.key, k, sizeof k);
    entries.push_back(entry);
    SetImageListOnListView();
    return IndexOfEntry(entries.size() - 1);
}

int LLVImageList::Find(const char* key) const
{
    char k[260];
    LowerKey(k, key);
    for (size_t i = 0; i < entries.size(); i++)
        if (strcmp(entries[i].key, k) == 0) return IndexOfEntry(i);
    return -1;
}

int LLVImageList::AddIcon(const LGuiIcon& icon)
{
    LLVIconListable entry;
    entry.icon = icon;
    entries.push_back(entry);
    SetImageListOnListView();
    return IndexOfEntry(entries.size() - 1);
}

int LLVImageList::IndexOfEntry(size_t entry) const
{
    if (entry >= entries.size()) return -1;
    LCocoaListViewImpl* list = pWindow ? pWindow->ListViewImpl(listViewId) : nil;
    if (![list manager]) return (int)entry;
    return [[list manager] indexOfImage:entries[entry].icon.image];
}

void LLVImageList::SetImageListOnListView()
{
    if (!pWindow) return;
    NSImage* icons[260];
    int count = 0;
    for (size_t i = 0; i < entries.size() && count < 260; i++)
        icons[count++] = entries[i].icon.image;
    pWindow->LVSetIcons(listViewId, icons, count);
}

void LLVImageList::Clear() { entries.clear(); }
