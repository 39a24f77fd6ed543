#include "LCompareFolders.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <set>

#include "LSynchronizeFolders.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpTransfer.h"

namespace {

struct CompareEntry {
    std::string name;
    bool folder;  // a real folder, never a link
};

int CompareList(LProcessInterface& job, LFileTransferProtocol& protocol, std::vector<CompareEntry>& entries)
{
    LFileTransferProtocolDirIterator list;
    LFtpTreeDeleteConnection site(protocol);
    LProcessInterfaceVoid never;
    int result = site.List(never, list);
    if (result != 0) return job.IsToStop() ? 1 : 2;
    for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next) {
        if (!strcmp(item->name, ".") || !strcmp(item->name, "..")) continue;
        bool folder = item->hasType && item->isDir && !item->isLink;
        if (!item->hasType) {
            signed char kind = kLFTPIsDirectoryUnknown;
            folder = site.IsDirectory(never, item->name, kind) == 0 && kind == kLFTPIsDirectoryFolder;
        }
        entries.push_back({item->name, folder});
    }
    return 0;
}

int64_t CompareRemoteTime(LProcessInterface& job, LFileTransferProtocol& protocol, const char* name)
{
    int64_t t = 0;
    if (ProcessFtpGetFileModifiedTime(job, protocol, name, t) != 0 || t == 0) return (int64_t)time(nullptr);
    return t;
}

bool CompareIsLocalFolder(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Into the sub-folder name, the test, back to here. 0 or 1.
int CompareSubFolder(LProcessInterface& job, LFileTransferProtocol& protocol, const char* here, const char* name,
                     const char* local, bool& localDiffers, bool& remoteDiffers, int depth)
{
    char command[600];
    LProcessInterfaceVoid never;
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", name) ||
        ProcessFtpSendAndWaitForReply(never, protocol, command) != 0)
        return 0;
    int result = LCompareTestDifferences(job, protocol, local, true, localDiffers, remoteDiffers, depth + 1);
    if (LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", here)) ProcessFtpSendAndWaitForReply(never, protocol, command);
    return result;
}

}  // namespace

int LCompareTestDifferences(LProcessInterface& job, LFileTransferProtocol& protocol, const char* localFolder,
                            bool recurse, bool& localDiffers, bool& remoteDiffers, int depth)
{
    if (depth >= kLSyncMaxDepth) return 0;
    std::vector<CompareEntry> entries;
    if (CompareList(job, protocol, entries) == 1) return 1;
    char here[260];
    LProcessInterfaceVoid never;
    if (ProcessFtpGetCurrentDirectory(never, protocol, here) != 0) return 0;
    std::set<std::string> seen;
    for (const CompareEntry& entry : entries) {
        if (job.IsToStop()) return 1;
        seen.insert(entry.name);
        char local[260];
        if (!LFtpMakeLocalPath(local, localFolder, entry.name.c_str())) continue;
        if (entry.folder) {
            if (!CompareIsLocalFolder(local))
                remoteDiffers = true;
            else if (recurse &&
                     CompareSubFolder(job, protocol, here, entry.name.c_str(), local, localDiffers, remoteDiffers, depth) == 1)
                return 1;
            continue;
        }
        long long localTime = LSyncLocalTime(local);
        int64_t remoteTime = CompareRemoteTime(job, protocol, entry.name.c_str());
        if (localTime == 0 || localTime < remoteTime)
            remoteDiffers = true;
        else if (localTime != remoteTime) {
            localDiffers = true;
            if (remoteDiffers) return 0;
        }
    }
    if (job.IsToStop()) return 1;
    if (DIR* dir = opendir(localFolder)) {
        while (struct dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            if (!seen.count(e->d_name)) localDiffers = true;
            if (localDiffers && remoteDiffers) break;
        }
        closedir(dir);
    }
    return 0;
}

int LCompareFolders(LProcessInterface& job, LFileTransferProtocol& protocol, const char* localFolder,
                    LCompareResult& result)
{
    std::vector<CompareEntry> entries;
    int listed = CompareList(job, protocol, entries);
    if (listed != 0) return listed;
    char here[260];
    LProcessInterfaceVoid never;
    if (ProcessFtpGetCurrentDirectory(never, protocol, here) != 0) return 2;
    std::set<std::string> seen;
    std::vector<std::string> marked;
    for (const CompareEntry& entry : entries) {
        if (job.IsToStop()) return 1;
        char local[260];
        if (!LFtpMakeLocalPath(local, localFolder, entry.name.c_str())) continue;
        if (entry.folder) {
            if (!CompareIsLocalFolder(local))
                marked.push_back(entry.name);
            else {
                bool localDiffers = false, remoteDiffers = false;
                if (CompareSubFolder(job, protocol, here, entry.name.c_str(), local, localDiffers, remoteDiffers, 0) == 1)
                    return 1;
                if (remoteDiffers) marked.push_back(entry.name);
                if (localDiffers) result.localDifferences.Add(entry.name.c_str());
            }
        } else {
            long long localTime = LSyncLocalTime(local);
            int64_t remoteTime = CompareRemoteTime(job, protocol, entry.name.c_str());
            if (localTime == 0 || localTime < remoteTime)
                marked.push_back(entry.name);
            else if (localTime != remoteTime)
                result.localDifferences.Add(entry.name.c_str());
        }
        seen.insert(entry.name);
    }
    if (job.IsToStop()) return 1;
    if (DIR* dir = opendir(localFolder)) {
        while (struct dirent* e = readdir(dir)) {
            if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
            if (!seen.count(e->d_name)) result.localDifferences.Add(e->d_name);
        }
        closedir(dir);
    }
    if (job.IsToStop()) return 1;
    result.remoteNewer = marked;
    return 0;
}
