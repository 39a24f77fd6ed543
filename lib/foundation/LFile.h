// LFile: the path rules and file operations of the library, as static operations.
//
// Paths are terminated UTF-8 texts of at most 259 characters; every out parameter named out is a
// caller's buffer of LFile::PathBufferSize (260) bytes. The separator is '/'; the splitting
// operations also accept '\\'. A folder path has no trailing separator, the root "/" excepted.
//
// Length rule: a path argument longer than 259 characters is refused (the operation fails and
// touches nothing), and a result that would not fit in 259 characters is refused too: out is set
// to "" and the operation reports failure. A path is never cut and then used.
//
// Descriptors opened here are close-on-exec. Folder walks never follow a symbolic link: a link is
// removed, copied or skipped as a link, never entered.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "LPlatformUserFolders.h"

#ifdef __OBJC__
@class NSView;
#else
class NSView;
#endif

// The folder panel's options.
struct LBrowseFolderFlags {
    bool bCanCreateFolders = false;
};

class LFile {
public:
    enum { PathBufferSize = 260,
           PathMaxChars = 259 };

    class FolderIterator;          // foundation/LFileFolderIterator.h
    class FolderIteratorAllFiles;  // foundation/LFileFolderIterator.h

    // True when path is non-null and at most 259 characters long.
    static bool _PathFits(const char* path);

    // ---- File panels (the GUI framework's, gui/LFilePanels.mm; main thread) ----
    // Each runs its panel application-modal over the window of view and returns true when the
    // user confirmed. Paths are 260-byte buffers; a chosen path over 259 characters is refused.
    // filter: the file-type groups (gui/LFileTypeFilter.h); inoutGroupIndex may be null; the
    // last argument is ignored.
    static bool BrowseReadFilePath(NSView* view, char* outPath, const char* title, char* inoutFolder,
                                   const char* filter, const char* defaultExtension, const char* prompt,
                                   int* inoutGroupIndex, bool last = false);
    static bool BrowseFolder(NSView* view, char* outPath, const char* title, const LBrowseFolderFlags& flags,
                             const char* prompt, const char* startFolder);
    // The folder panel with new folders allowed.
    static bool BrowseFolder(NSView* view, char* outPath, const char* title, const char* prompt,
                             const char* startFolder);
    // The save panel; the replace question for an existing file is the caller's. outGroupIndex:
    // the group chosen (0 without groups), confirmed or not.
    static bool BrowseSaveFilePathOverwrite(NSView* view, char* inoutPath, const char* title, char* inoutFolder,
                                            const char* filter, const char* defaultExtension, int& outGroupIndex);
    // The save panel for a new file: the name field holds name (null or "": "Untitled") with the
    // default extension, the group of that extension chosen. outPath is written only when the user
    // confirmed a path that fits; inoutFolder then becomes its folder. The replace question is the
    // caller's.
    static bool BrowseSaveFilePath(NSView* view, char* outPath, const char* title, char* inoutFolder,
                                   const char* filter, const char* defaultExtension, const char* name = nullptr);

    // ---- Path texts (foundation/LFilePathText.cpp) ----

    // out = folder, a '/' unless folder is empty or already ends in '/' or '\\', then name and ext
    // (null name or ext count as ""). out may be the folder buffer itself. Returns the number of
    // characters appended after the folder (the separator included), or -1 when the whole path would
    // be longer than 259 characters; out is then "".
    static int _MakeFilePath(char* out, const char* folder, const char* name, const char* ext);
    // Everything before the last separator; "/" for '/usr' (a path beginning with '/' whose only
    // separator is the first), '' for 'file'. '/a/b/' gives '/a/b'. out may be path.
    static bool _GetFolderFromPath(char* out, const char* path);
    // The first component with its leading '/': '/Users/x/y' gives '/Users', '/' gives '/', 'ab'
    // gives 'ab'. out may be path.
    static bool _GetBaseFolderFromPath(char* out, const char* path);
    // The part after the last separator ('' for '/a/b/'). out may be path.
    static bool _GetFileFromPath(char* out, const char* path);
    // The file part without its extension, cut at its last '.' unless that is its first character
    // ('.profile' stays, 'archive.tar.gz' gives 'archive.tar'). out may be path.
    static bool _GetFileNameFromPath(char* out, const char* path);
    // The extension with its dot ('.txt'), from the last '.' after the last separator, or ''.
    // out may be path.
    static bool _GetFileExtensionFromPath(char* out, const char* path);
    // path relative to base, compared by whole components: '/a/b' and '/a/b/c/d' give 'c/d',
    // '/a/b' and '/a/c/d' give '../c/d', '/a/b' and '/a/bc' give '../bc', base itself gives ''.
    // False only when the result does not fit (out "").
    static bool MakeRelativeFolder(char* out, const char* base, const char* path);
    // The first of folder/name+ext, folder/name_0+ext, folder/name_1+ext ... that does not exist.
    // Returns out; out is "" when no candidate fits in 259 characters. The name is only free at the
    // moment of the test: create the file with exclusive creation.
    static char* MakeUniqueOrderedFilePath(char* out, const char* folder, const char* name, const char* ext);
    // "%llu Bytes" below 1024, else KB, MB (above 0xFFFFF), GB (above 0x3FFFFFFF) or TB (above
    // 0xFFFFFFFFFF) by integer division. Returns out.
    static char* GetSizeFormattedBytes(uint64_t n, char* out);

    // Case-sensitive wildcard match of the whole text: '?' is any one character, '*' any run.
    // (foundation/LFileIsMatch.cpp)
    static bool IsMatch(const char* pattern, const char* text);

    // ---- Special folders (foundation/LFileSpecialFolders.cpp) ----
    // Each returns true when out holds the folder; false with out "" when it cannot be named.

    // The platform's folder for directory in the user's domain; when it names none, the home folder
    // + '/' + fallback, created when missing.
    static bool GetUserSpecialFolder(char* out, LPlatformDirectory directory, const char* fallback);
    // The per-user data folder: Application Support + "/RavelinFTP", created (with any missing
    // ancestors) with mode 0700 when missing.
    static bool GetUserDataFolderApp(char* out);
    // The per-user data folder + '/' + name, created with mode 0700 when missing.
    static bool GetUserDataFolderAppSubFolder(const char* name, char* out);
    // The user's caches folder, created with mode 0700 when missing.
    static bool GetTempFolder(char* out);
    static bool GetUserDocumentsFolder(char* out);
    static bool GetUserDownloadFolder(char* out);
    static bool GetUserApplicationsFolder(char* out);
    // The machine's applications folder ("/opt" here).
    static bool GetApplicationsFolder(char* out);
    // The running application bundle.
    static bool GetProgramFolderApp(char* out);
    // The bundle + "/Contents/Resources/help".
    static bool GetHelpFolder(char* out);
    // out = user's Applications folder + '/' + bundleName when that exists and has a bundle
    // identifier; otherwise out = machine's Applications folder + '/' + bundleName and the result is
    // whether that exists.
    static bool GetInstalledApplicationExePath(char* out, const char* bundleName);

    // ---- File and folder operations (foundation/LFileOperations.cpp, LFileCopy.cpp,
    //      LFileTreeOperations.cpp) ----

    // The existence test: access(F_OK), else stat. An empty path never exists.
    static bool TestFileExists(const char* path);
    // True when path names a folder (links followed). An empty path is none.
    static bool TestFolderExists(const char* path);
    // Copies one file, permissions, access lists and extended attributes included, following no
    // symbolic link on either side (a link is copied as a link). A new dst is created exclusively,
    // and removed again when the copy fails; an existing dst is replaced in one step by a copy
    // written next to it (a reader sees the old or the new file, never a part). Only regular files
    // and symbolic links are copied.
    static bool CopyFile(const char* src, const char* dst);
    // Copies the tree src into dst (created with CreateFolderTree when it is not a folder): folders
    // become folders, everything else goes through CopyFile. Links are copied as links, never
    // entered; dst inside src is not copied into itself. True when every entry was copied.
    static bool CopyFolderFiles(const char* src, const char* dst);
    // Creates path and its missing ancestors with full permissions limited by the file-creation
    // mask. True when path itself was created (an existing path gives false).
    static bool CreateFolderTree(const char* path);
    // Deletes a folder and everything below it. Symbolic links are unlinked, never entered; a path
    // that is itself a link or not a folder is left alone. True when the folder itself was removed.
    static bool DeleteFolderTree(const char* path);
    // The same, but each file's inode flags (immutable, append-only) are cleared first where the
    // process may do so.
    static bool DeleteFolderTreeAlways(const char* path);
    // Deletes the entries directly in path that are not folders, then removes path. True only when
    // path itself went.
    static bool DeleteFolderAndFiles(const char* path);
    // Mode 0755 on path and, when it is a folder, on every entry below it. Symbolic links are
    // skipped and never entered. True when every mode was set.
    static bool SetFolderSecurityAllAccess(const char* path);
    // True when path is folder itself or lies inside it, by device and file number of path and each
    // of its ancestors up to "/" (links are followed, so another text or a link to the same folder
    // counts). Missing paths terminate; "/" contains every absolute path.
    static bool IsSubFolder(const char* folder, const char* path);
    // Removes the extended attribute "user.com.apple.quarantine". True when path no longer has it
    // (also when the file system has no extended attributes).
    static bool RemoveFileAttributeQuarantine(const char* path);

    // ---- Internal forms ----

    // CopyFile relative to two open folders (AT_FDCWD allowed); names are single components or, with
    // AT_FDCWD, paths.
    static bool _CopyFileAt(int srcFolderFd, const char* srcName, int dstFolderFd, const char* dstName);
    // Creates a new, empty, uniquely named file prefix + 12 hex digits (".ltmp-XXXXXXXXXXXX" by
    // default; a prefix of at most 19 characters) in the open folder with O_EXCL and the given mode
    // (limited by the file-creation mask). Returns the write descriptor and its name in nameOut (at
    // least 32 bytes), or -1.
    static int _CreateTempFileAt(int folderFd, char* nameOut, size_t nameSize, unsigned mode,
                                 const char* prefix = ".ltmp-");
    // Writes all size bytes to fd (resuming after EINTR and short writes); false on any error.
    static bool _WriteAll(int fd, const char* data, size_t size);
    // Splits a file-system path at its last '/' only ('\\' is an ordinary character of a name here):
    // folderOut by the _GetFolderFromPath rule, fileOut the part after it. Either may be null.
    static bool _SplitFileSystemPath(const char* path, char* folderOut, char* fileOut);
    // CreateFolderTree with the mode given for every folder it creates.
    static bool _CreateFolderTreeMode(const char* path, unsigned mode);
    // Creates path with its missing ancestors (mode as given); true when path is a folder afterwards.
    static bool _EnsureFolder(const char* path, unsigned mode);
};
