// The download's queue builders: the selected names walked into one item per file.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FtpDownloadFileList.h"
#include "LFtpTransferPaths.h"
#include "LFtpTransferQuestions.h"
#include "MakeRemoteFilePath.h"
#include "foundation/LLog.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpListingReader.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpTransfer.h"

namespace {

// Folders below the selected ones that the walk enters at most.
const int kMaxWalkDepth = 32;

// A listed name becomes one component of a local path. A separator in it could lead into another
// folder, and 259 characters are the most a 260-byte buffer holds with its terminator.
bool SuspiciousName(const char* name)
{
    return strchr(name, '/') || strchr(name, '\\') || strlen(name) > 259;
}

// The remote folder of a local folder of this download.
bool RemoteFolderOf(const FtpDownloadFileList& record, const char* localFolder, char* out)
{
    // The base folder maps straight to the remote base; MakeRemoteFilePath is asked only about
    // other folders. The callers pass 260 bytes for out.
    if (strcmp(localFolder, record.transfer.localBase) == 0) {
        size_t n = strlen(record.transfer.remoteBase);
        memcpy(out, record.transfer.remoteBase, n + 1);
        return true;
    }
    return MakeRemoteFilePath(out, record.transfer.localBase, record.transfer.remoteBase, localFolder);
}

// path is folder or one of its ancestors.
bool IsSelfOrAncestor(const char* path, const char* folder)
{
    // The character after the prefix must end the path or be a slash, so "/pub" is an ancestor of
    // "/pub/a" but not of "/public". The root needs its own test: in "/pub" its one-character
    // prefix is followed by "p".
    size_t n = strlen(path);
    if (strcmp(path, "/") == 0) return true;
    return strncmp(folder, path, n) == 0 && (folder[n] == 0 || folder[n] == '/');
}

// The walk's own form of an entry. The facts go into the record's listedFacts and are left out of
// the LXfrListedEntry that callers outside get.
struct ListedEntry {
    std::string name;
    signed char kind;
    std::string target;  // where a link leads, as listed
    FtpDownloadFileList::ListedFacts facts;
};

// path with ".", ".." and empty components resolved, against folder when relative.
std::string Resolve(const char* folder, const char* path)
{
    // Works on the text alone and asks the server nothing. Folder "/pub/a" with path "../b/./c"
    // gives "/pub/a/../b/./c": "a" is popped by "..", "." is dropped, and "/pub/b/c" remains. A
    // ".." at the root has nothing to pop, so "/.." gives "/".
    std::string whole = path[0] == '/' ? std::string(path) : std::string(folder) + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// The targets of the links of the current folder's LIST, by name.
void AddLinkTargets(LFileTransferProtocol& protocol, std::vector<ListedEntry>& entries)
{
    // LIST is sent without a path, so the connection must still stand in the folder just listed.
    // If both forms fail the targets stay empty, and SymbolicLink then finds out by entering the
    // link.
    LProcessInterfaceVoid never;
    LStringListTemplate<char> lines;
    if (ProcessFtpSendAndWaitForDataReply(never, protocol, "LIST -a\r\n", lines) == 2 &&
        ProcessFtpSendAndWaitForDataReply(never, protocol, "LIST\r\n", lines) != 0)
        return;
    LFtpListingReader reader(false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (reader.ParseLine(lines[i], strlen(lines[i]), info) != LFtpListingReader::kEntry || !info.isLink) continue;
        for (ListedEntry& entry : entries)
            if (entry.kind == kLFTPIsDirectoryLink && entry.name == info.name) entry.target = info.linkTarget;
    }
}

// The entries of the current remote folder, three listings with reconnects; false when all failed.
bool ListFolder(FtpDownloadFileList& record, const char* folder, std::vector<ListedEntry>& entries)
{
    LFileTransferProtocol& protocol = *record.connection;
    LProcessInterfaceVoid never;
    // Entries are added only after a listing succeeded, so a retry cannot add them twice. Before a
    // second or third try the connection is renewed and must enter the folder again, or another
    // folder would be listed; a failure there uses up the try.
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0 && (LFtpTransferReconnect(never, protocol, record.session) != 0 ||
                            LFtpTransferChangeFolder(never, protocol, record.session, folder) != 0))
            continue;
        // MLSD may give a link its target's type: the engine checks its folders against LIST.
        LFileTransferProtocolDirIterator list;
        // Only its List is used here; nothing is deleted.
        LFtpTreeDeleteConnection site(protocol);
        if (site.List(never, list) != 0) continue;
        // MLSD times are instants to the second; LIST times are not good enough to keep.
        const bool mlsd = LFtpCanUseMLSD(protocol.flags);
        bool links = false;
        for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next) {
            const char* name = item->name;
            // Walking these would list the same folder again or climb above the selected one.
            if (!strcmp(name, ".") || !strcmp(name, "./") || !strcmp(name, "..") || !strcmp(name, "../")) continue;
            signed char kind = kLFTPIsDirectoryUnknown;
            // The link flag is tested before the folder flag, so an entry with both goes through
            // SymbolicLink and its cycle checks. An entry without a type stays unknown, and
            // ItemListWithKind asks the server about it.
            if (item->hasType) kind = item->isLink ? kLFTPIsDirectoryLink : item->isDir ? kLFTPIsDirectoryFolder
                                                                                        : kLFTPIsDirectoryFile;
            links = links || kind == kLFTPIsDirectoryLink;
            FtpDownloadFileList::ListedFacts facts;
            facts.hasPermissions = item->hasPermissions && item->permissions[0];
            if (facts.hasPermissions) facts.permissions = item->permissions;
            facts.hasSize = item->hasSize;
            facts.size = item->size;
            facts.hasModified = mlsd && item->hasModified && item->modified > 0;
            facts.modified = facts.hasModified ? item->modified : 0;
            entries.push_back({name, kind, "", facts});
        }
        // The extra LIST is spent only on folders that hold a link.
        if (links) AddLinkTargets(protocol, entries);
        return true;
    }
    return false;
}

bool CurrentFolder(FtpDownloadFileList& record, char* out)
{
    LProcessInterfaceVoid never;
    return ProcessFtpGetCurrentDirectory(never, *record.connection, out) == 0;
}

// Declared ahead because the builders call each other in a circle: ItemListWithKind to
// SymbolicLink or _CmDownloadFolderInterfaced, SymbolicLink to the folder builder, and that one
// back to ItemListWithKind for each entry.
bool SymbolicLink(FtpDownloadFileList& record, const char* localFolder, const char* name, LProcessInterface& job,
                  const char* listedTarget);

bool ItemListWithKind(FtpDownloadFileList& record, const char* localFolder, const char* name, LProcessInterface& job,
                      signed char kind, const char* listedTarget = "")
{
    if (job.IsToStop()) return false;
    if (SuspiciousName(name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    char remoteFolder[260];
    if (!RemoteFolderOf(record, localFolder, remoteFolder)) {
        LOGERRORF("Cannot download the file list");
        return false;
    }
    // The server is asked only when the listing gave no kind. The folder case comes before the
    // arrow test, so a folder whose name holds "->" is entered under its full name.
    if (kind == kLFTPIsDirectoryUnknown) kind = _IsDirectoryFTP(record, job, name, remoteFolder);
    if (kind == kLFTPIsDirectoryFolder) return _CmDownloadFolderInterfaced(record, localFolder, name, job);
    if (kind == kLFTPIsDirectoryLink || strstr(name, "->"))
        return SymbolicLink(record, localFolder, name, job, listedTarget);
    return _CmAppendDownloadFile(record, localFolder, name);
}

// A folder the walk must not enter again: the current folder, one of its ancestors, or one walked.
bool Walked(FtpDownloadFileList& record, const std::string& target, const char* current)
{
    // Ancestors count because entering one would lead down to the current folder again, and those
    // above the selected folder are not in walkedFolders. From "/pub/a", links to "/pub" and "/"
    // are refused; one to "/pub/b" is refused only when the walk has been there.
    return IsSelfOrAncestor(target.c_str(), Resolve("/", current).c_str()) ||
           record.walkedFolders.Find(target.c_str()) >= 0;
}

bool SymbolicLink(FtpDownloadFileList& record, const char* localFolder, const char* name, LProcessInterface& job,
                  const char* listedTarget)
{
    if (job.IsToStop()) return false;
    char linkName[260];
    // The name may come with its target, as LIST shows it: "docs -> /pub/docs" is cut at the arrow
    // and trimmed to "docs", and "/pub/docs" serves as the target when the caller gave none.
    const char* arrow = strstr(name, "->");
    size_t n = arrow ? (size_t)(arrow - name) : strlen(name);
    while (n && name[n - 1] == ' ')
        n--;
    while (n && *name == ' ') {
        name++;
        n--;
    }
    // Nothing usable is left as a name, so this entry is passed over and the walk goes on.
    if (n == 0 || n > 259) return true;
    memcpy(linkName, name, n);
    linkName[n] = 0;
    if (arrow && !listedTarget[0]) {
        listedTarget = arrow + 2;
        while (*listedTarget == ' ')
            listedTarget++;
    }

    LProcessInterfaceVoid never;
    LFileTransferProtocol& protocol = *record.connection;
    char parent[260], target[260];
    // The parent is needed to resolve a relative target and to come back after the trial change;
    // without it the link is left alone.
    if (!CurrentFolder(record, parent)) return true;
    // Where the link leads by its listing: a link into the folder itself or above ends here.
    if (listedTarget[0]) {
        // This check on the text saves entering the link. It cannot see other links along the
        // target's path, so the folder is checked again below by what the server reports after the
        // change.
        std::string resolved = Resolve(parent, listedTarget);
        if (Walked(record, resolved, parent)) {
            LOGWARNF("Skipping link %s: it leads to %s, a folder this download walks already", linkName,
                     resolved.c_str());
            return true;
        }
    }
    // Entering is the test of what the link leads to: when it works, the target is a folder.
    if (LFtpTransferChangeFolder(never, protocol, record.session, linkName) == 0) {
        bool known = CurrentFolder(record, target);
        // Back to the parent before anything else, because _CmDownloadFolderInterfaced takes the
        // current folder as the parent and joins the link's name to it.
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        // A folder whose place the server does not tell is skipped too, since a cycle could not be
        // ruled out.
        if (!known || Walked(record, target, parent)) {
            LOGWARNF("Skipping link %s: it leads to %s, a folder this download walks already", linkName,
                     known ? target : "an unknown folder");
            return true;
        }
        return _CmDownloadFolderInterfaced(record, localFolder, linkName, job);
    }
    // A link that cannot be entered is queued as a file under its own name.
    return _CmAppendDownloadFile(record, localFolder, linkName);
}

}  // namespace

signed char _IsDirectoryFTP(FtpDownloadFileList& record, LProcessInterface& job, const char* name,
                            const char* remoteFolder)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        signed char result = kLFTPIsDirectoryUnknown;
        int r = ProcessFtpIsDirectory(job, *record.connection, name, result);
        // Only result 2 is tried again; any other result but 0 counts as a file, and so do three
        // failures.
        if (r != 2) return r == 0 ? result : kLFTPIsDirectoryFile;
        LProcessInterfaceVoid never;
        // The name is relative to remoteFolder, so a renewed connection must enter it before the
        // next test. This also runs after the last failure, for the items that follow.
        if (LFtpTransferReconnect(never, *record.connection, record.session) == 0)
            LFtpTransferChangeFolder(never, *record.connection, record.session, remoteFolder);
    }
    return kLFTPIsDirectoryFile;
}

bool _ListDownloadFolder(FtpDownloadFileList& record, const char* folder, std::vector<LXfrListedEntry>& entries)
{
    // Collected apart first, so a failed listing leaves the caller's entries as they were; a good
    // one is appended to them.
    std::vector<ListedEntry> listed;
    if (!ListFolder(record, folder, listed)) return false;
    for (const ListedEntry& entry : listed)
        entries.push_back({entry.name, entry.kind, entry.target});
    return true;
}

bool _CmDownloadListedItem(FtpDownloadFileList& record, const char* localFolder, const LXfrListedEntry& entry,
                           LProcessInterface& job)
{
    return ItemListWithKind(record, localFolder, entry.name.c_str(), job, entry.kind, entry.target.c_str());
}

bool _CmDownloadItemListInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                   LProcessInterface& job)
{
    // A name given without a listing has no known kind, so the server is asked for it.
    return ItemListWithKind(record, localFolder, name, job, kLFTPIsDirectoryUnknown);
}

bool _CmDownloadFolderInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                 LProcessInterface& job)
{
    if (job.IsToStop()) return false;
    char localPath[260];
    if (!LFtpMakeLocalPath(localPath, localFolder, name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    // Depth counts the folders now being walked. Starting from 0, folders at depths 0 to 31 are
    // entered; one at 32 is passed over and its siblings still follow.
    if (record.depth >= kMaxWalkDepth) {
        LOGWARNF("Skipping folder %s: folders nested too deep", localPath);
        return true;
    }
    LProcessInterfaceVoid never;
    LFileTransferProtocol& protocol = *record.connection;
    char parent[260], child[260], walked[260];
    // Without the parent's path there would be no way back, so the folder is given up before the
    // connection moves. From here on every way out changes back to the parent, where the caller's
    // next names belong.
    if (!CurrentFolder(record, parent) || !LFtpJoinPath(child, parent, name)) return true;
    if (LFtpTransferChangeFolder(never, protocol, record.session, child) != 0) {
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        return true;
    }
    // Where the folder really is: a folder met again through a link is walked once.
    if (!CurrentFolder(record, walked)) memcpy(walked, child, strlen(child) + 1);
    // Brought to one spelling, so that "/pub/a/" and "/pub/a" are found as the same folder. When
    // the server does not tell the folder, the joined path stands in for it.
    snprintf(walked, sizeof walked, "%s", Resolve("/", walked).c_str());
    if (record.walkedFolders.Find(walked) >= 0) {
        LOGWARNF("Skipping folder %s: it leads to %s, already downloaded", child, walked);
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        return true;
    }
    // Noted before its entries are walked, so a link inside that leads back here is already
    // caught. It is not removed afterwards: a second link to the same folder adds nothing.
    record.walkedFolders.Add(walked);

    struct stat st;
    // Only a folder made here is noted as created; one that was there before is not. lstat also
    // finds a link whose target is gone, and then no folder is made.
    if (lstat(localPath, &st) != 0) {
        if (mkdir(localPath, 0777) == 0)
            record.AddFolderToCreatedFolderList(localPath);
        else
            LOGERRORF("Unable to create local folder: %s", localPath);
    }
    std::vector<ListedEntry> entries;
    bool listed = ListFolder(record, child, entries);
    bool goOn = true;
    if (listed) {
        record.depth++;
        // The facts of all files are stored before any entry is walked. Keys are full remote
        // paths: "/pub/a" and "x.txt" give "/pub/a/x.txt", while the root adds no second slash and
        // gives "/x.txt".
        for (const ListedEntry& entry : entries)
            if (entry.kind == kLFTPIsDirectoryFile &&
                (entry.facts.hasSize || entry.facts.hasPermissions || entry.facts.hasModified))
                record.listedFacts[std::string(walked) + (strcmp(walked, "/") ? "/" : "") + entry.name] = entry.facts;
        for (const ListedEntry& entry : entries) {
            // False ends the walk at every level above as well. The loop is left by break, not by
            // return, so that the depth is counted down and the connection goes back to the
            // parent.
            if (!ItemListWithKind(record, localPath, entry.name.c_str(), job, entry.kind, entry.target.c_str())) {
                goOn = false;
                break;
            }
        }
        record.depth--;
    }
    LFtpTransferChangeFolder(never, protocol, record.session, parent);
    return goOn;
}

bool _CmDownloadSymbolicLinkInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                       LProcessInterface& job)
{
    // No listed target is at hand: SymbolicLink takes one from an arrow in the name or finds out
    // by entering the link.
    return SymbolicLink(record, localFolder, name, job, "");
}

bool _CmAppendDownloadFile(FtpDownloadFileList& record, const char* localFolder, const char* name)
{
    char localPath[260], remotePath[260];
    if (!LFtpMakeLocalPath(localPath, localFolder, name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    // The remote path is derived from the local one through the two bases, so localPath must lie
    // under localBase.
    if (!MakeRemoteFilePath(remotePath, record.transfer.localBase, record.transfer.remoteBase, localPath)) {
        LOGERRORF("Cannot download the file list");
        return true;
    }
    struct stat st;
    // lstat counts a link as an existing copy, even when its target is gone.
    if (lstat(localPath, &st) == 0) {
        // Once forAll is set, the earlier choice in overwrite holds for the remaining files
        // without a question. A file that is not to be overwritten is left out of the queue, and
        // the walk goes on.
        if (!record.transfer.forAll)
            LFtpAskOverwrite(record.transfer, localPath, "A copy of the file \"%s\" already exists in the local folder. Do you want to overwrite it?");
        if (!record.transfer.overwrite) return true;
    }
    LOGF("Queuing file: %s", name);
    record.AddFile(localPath, remotePath);
    return true;
}
