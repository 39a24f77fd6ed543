// Folder iteration over opendir/readdir (glibc opens the folder close-on-exec).
#include "foundation/LFileFolderIterator.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

bool IsDotFolderOrMetadata(const char* name)
{
    if (!name) return false;
    if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]))) return true;
    return strncmp(name, "__MACOSX", 8) == 0;
}

LFile::FolderIterator::FolderIterator()
{
    memset(&entry, 0, sizeof entry);
    folder[0] = 0;
    pattern[0] = 0;
}

LFile::FolderIterator::~FolderIterator() { Close(); }

void LFile::FolderIterator::Close()
{
    // Nulling dir lets Close run twice, as at the end of a walk and then in the destructor,
    // without a second closedir.
    if (dir) closedir(dir);
    dir = nullptr;
}

bool LFile::FolderIterator::Open(const char* folderPath, const char* patternText)
{
    // The old walk ends before the arguments are checked, so a refused Open leaves dir null and
    // Next returns false.
    Close();
    if (!patternText) patternText = "";
    if (!_PathFits(folderPath) || !_PathFits(patternText) || !TestFileExists(folderPath)) return false;
    struct stat st;
    if (stat(folderPath, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    dir = opendir(folderPath);
    if (!dir) return false;
    snprintf(folder, sizeof folder, "%s", folderPath);
    // Must be set before Next, because _Matches reads pattern for the first entry too.
    snprintf(pattern, sizeof pattern, "%s", patternText);
    return Next();
}

bool LFile::FolderIterator::Open(const char* path)
{
    Close();
    if (!_PathFits(path)) return false;
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
        char parent[PathBufferSize];
        char name[PathBufferSize];
        if (!_SplitFileSystemPath(path, parent, name)) return false;
        // "/tmp/a.txt" opens "/tmp" with pattern "a.txt"; a bare "a.txt" has no folder part and
        // opens ".". As matching ignores case, a sibling "A.TXT" is found too.
        return Open(parent[0] ? parent : ".", name[0] ? name : "*");
    }
    return Open(path, "*");
}

bool LFile::FolderIterator::Next()
{
    // _Matches is virtual, so a subclass changes the filter while the walk stays the same.
    while (_GetNextFile())
        if (_Matches(entry.d_name)) return true;
    return false;
}

bool LFile::FolderIterator::_GetNextFile()
{
    if (!dir) return false;
    struct dirent* next = readdir(dir);
    if (!next) {
        Close();
        return false;
    }
    // Copied because readdir may reuse its own record on the next call and closedir frees it.
    entry.d_ino = next->d_ino;
    entry.d_off = next->d_off;
    entry.d_reclen = next->d_reclen;
    entry.d_type = next->d_type;
    snprintf(entry.d_name, sizeof entry.d_name, "%s", next->d_name);
    return true;
}

bool LFile::FolderIterator::_Matches(const char* name) const
{
    if (IsDotFolderOrMetadata(name)) return false;
    char lowerPattern[PathBufferSize];
    char lowerName[PathBufferSize];
    // Works on local copies so that pattern and entry.d_name keep their case: "*.TXT" and
    // "Notes.Txt" are compared as "*.txt" and "notes.txt". The unsigned char casts matter because
    // tolower is undefined for negative values other than EOF, which bytes of UTF-8 names can be.
    snprintf(lowerPattern, sizeof lowerPattern, "%s", pattern);
    snprintf(lowerName, sizeof lowerName, "%s", name);
    for (char* p = lowerPattern; *p; p++)
        *p = (char)tolower((unsigned char)*p);
    for (char* p = lowerName; *p; p++)
        *p = (char)tolower((unsigned char)*p);
    return IsMatch(lowerPattern, lowerName);
}

bool LFile::FolderIteratorAllFiles::_Matches(const char*) const { return true; }
