// INI-style data files: in-place rewrite under flock, sections and entries in list order.
#include "foundation/LDatFileNative.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LStringLongTemplate.h"
#include "foundation/LTextFile.h"

LDatFileNativeSystem gLDatFileNativeSystem;

static void CopyCut(char* out, const char* text)
{
    snprintf(out, 260, "%s", text ? text : "");
}

LDatFileNativeSection::LDatFileNativeSection(const char* sectionName) { CopyCut(name, sectionName); }

LDatFileNativeSection::~LDatFileNativeSection()
{
    while (entries) {
        LDatFileNativeEntry* e = entries;
        entries = e->next;
        free(e->key);
        free(e->value);
        delete e;
    }
}

bool LDatFileNativeSection::Add(const char* key, const char* value)
{
    LDatFileNativeEntry* e = new (std::nothrow) LDatFileNativeEntry;
    if (!e) return false;
    e->key = strdup(key ? key : "");
    e->value = strdup(value ? value : "");
    if (!e->key || !e->value) {
        free(e->key);
        free(e->value);
        delete e;
        return false;
    }
    LDatFileNativeEntry** link = &entries;
    while (*link)
        link = &(*link)->next;
    *link = e;
    return true;
}

LDatFileNativeFile::LDatFileNativeFile(const char* filePath) { CopyCut(path, filePath); }

LDatFileNativeFile::~LDatFileNativeFile()
{
    if (changed) Save();
    sections.Clear();
}

LDatFileNativeSection* LDatFileNativeFile::AddSection(const char* name)
{
    LDatFileNativeSection* s = new (std::nothrow) LDatFileNativeSection(name);
    if (s) sections.AddTail(s);
    return s;
}

// Appends one line formatted into 552 bytes; a line that does not fit is cut before its CR LF.
static bool AppendLine(LStringLongTemplate<char>& text, const char* format, const char* a, const char* b)
{
    char line[552];
    const int n = b ? snprintf(line, sizeof line, format, a, b) : snprintf(line, sizeof line, format, a);
    if (n < 0) return false;
    if ((size_t)n >= sizeof line) {
        line[sizeof line - 3] = '\r';
        line[sizeof line - 2] = '\n';
        line[sizeof line - 1] = 0;
    }
    return text.Append(line);
}

// The whole file is written to a temporary file and renamed over the old one (LSaveText), so a
// crash or a full disk never leaves a truncated data file.
bool LDatFileNativeFile::Save() const
{
    LStringLongTemplate<char> text;
    bool ok = true;
    for (const LDatFileNativeSection* s = sections.head; ok && s; s = s->next) {
        ok = AppendLine(text, "[%s]\r\n", s->name, nullptr);
        for (const LDatFileNativeEntry* e = s->entries; ok && e; e = e->next)
            ok = AppendLine(text, "%s=%s\r\n", e->key, e->value);
        ok = ok && text.Append("\r\n");
    }
    if (!ok || !LSaveTextAsUTF8(path, text)) return false;
    struct stat st;
    if (stat(path, &st) == 0) {
        modificationTime = st.st_mtime;
        size = st.st_size;
    }
    changed = false;
    return true;
}

LDatFileNativeSystem::~LDatFileNativeSystem()
{
    mutex.Lock();
    files.Clear();  // each changed file saves itself
    mutex.Unlock();
}
