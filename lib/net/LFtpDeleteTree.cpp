// The tree delete: remember the current folder, enter the folder, delete its entries (links as
// entries, folders recursively), go back and remove the folder. Links are never entered.
#include "net/LFtpDeleteTree.h"

#include "foundation/LStringListTemplate.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpListingReader.h"
#include "net/LFileTransferProtocol.h"

#include <cstring>

namespace {

// Back to the folder the delete started in, whatever happened; never stopped by the user.
int TreeDeleteGoBack(LFtpTreeDeleteSite& site, const char* folder, int result)
{
    LProcessInterfaceVoid never;
    int back = site.SetCurrentDirectory(never, folder);
    return result != 0 ? result : back;
}

}  // namespace

int LFtpDeleteTree(LProcessInterface& job, LFtpTreeDeleteSite& site, const char* folder)
{
    if (!folder || !*folder)
        return 2;
    if (job.IsToStop())
        return 1;
    char start[260];
    int res = site.GetCurrentDirectory(job, start);
    if (res != 0)
        return res;
    res = site.SetCurrentDirectory(job, folder);
    if (res != 0)
        return TreeDeleteGoBack(site, start, res);

    LFileTransferProtocolDirIterator list;
    res = site.List(job, list);
    if (res != 0)
        return TreeDeleteGoBack(site, start, res);

    size_t total = list.count;
    size_t done = 0;
    for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next) {
        if (job.IsToStop())
            return TreeDeleteGoBack(site, start, 1);
        // The listing leaves "." and ".." out; a server that sends them anyway is not followed.
        if (strcmp(item->name, ".") == 0 || strcmp(item->name, "..") == 0 || strchr(item->name, '/'))
            continue;
        bool enter;
        if (item->hasType) {
            enter = item->isDir && !item->isLink;
        } else {
            signed char answer = kLFTPIsDirectoryUnknown;
            res = site.IsDirectory(job, item->name, answer);
            if (res == 1)
                return TreeDeleteGoBack(site, start, 1);
            enter = res == 0 && answer == kLFTPIsDirectoryFolder;
        }
        if (enter) {
            job.SetStatus("Checking subfolders...", 1);
            double share = total ? 1.0 / (double)total : 1.0;
            LProcessInterfaceRecursiveSubProcess sub(job, (double)done * share, share);
            res = LFtpDeleteTree(sub, site, item->name);
        } else {
            job.SetStatusF(1, "Deleting %s/%s/%s", start, folder, item->name);
            res = site.DeleteFile(job, item->name);
        }
        if (res != 0)
            return TreeDeleteGoBack(site, start, res);
        ++done;
        job.SetProgress(total ? (double)done / (double)total : 1.0);
    }
    list.Clear();

    res = site.SetCurrentDirectory(job, start);
    if (res != 0)
        return TreeDeleteGoBack(site, start, res);
    return site.RemoveDirectory(job, folder);
}

int ProcessFtpDeleteDirectoryAndFiles(LProcessInterface& job, LFileTransferProtocol& protocol, const char* folder)
{
    LFtpTreeDeleteConnection site(protocol);
    return LFtpDeleteTree(job, site, folder);
}

// ---- over a connection

int LFtpTreeDeleteConnection::GetCurrentDirectory(LProcessInterface& job, char folder[260])
{
    if (job.IsToStop())
        return 1;
    if (protocol.GetCurrentDirectory(folder) && folder[0] && strlen(folder) < 259)
        return 0;
    job.SetError("The current remote folder could not be read (PWD failed).");
    return 2;
}

static int TreeDeleteCommand(LProcessInterface& job, LFileTransferProtocol& protocol, const char* format, const char* name,
                             const char* what)
{
    char command[300];
    if (!LFtpFormatCommand(command, sizeof command, format, name)) {
        job.SetErrorF("%s %s: the name cannot be sent.", what, name);
        return 2;
    }
    uint16_t code = 0;
    char text[260] = "";
    int res = ProcessFtpSendAndWaitForReply(job, protocol, command, &code, text);
    if (res == 2) {
        if (code)
            job.SetErrorF("%s %s failed: %u %s", what, name, code, text);
        else
            job.SetErrorF("%s %s failed: no reply from the server.", what, name);
    }
    return res;
}

int LFtpTreeDeleteConnection::SetCurrentDirectory(LProcessInterface& job, const char* path)
{
    return TreeDeleteCommand(job, protocol, "CWD %s\r\n", path, "Changing to the folder");
}

// Many servers give a link to a folder the type of its target in MLSD ("type=dir"), so the folders
// of an MLSD listing are checked against the mode letters of a LIST ("-a" first, for names that
// begin with a dot): a link is marked as one, and a folder that the LIST does not show as a folder
// is not entered (it is deleted as an entry, which the server refuses for a real folder).
static int CheckFoldersAgainstLIST(LProcessInterface& job, LFileTransferProtocol& protocol,
                                   LFileTransferProtocolDirIterator& list)
{
    size_t folders = 0;
    for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next)
        if (item->hasType && item->isDir && !item->isLink)
            ++folders;
    if (folders == 0)
        return 0;
    LFileTransferProtocolDirIterator::Item** pending = new LFileTransferProtocolDirIterator::Item*[folders];
    bool* confirmed = new bool[folders]();
    size_t n = 0;
    for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next)
        if (item->hasType && item->isDir && !item->isLink)
            pending[n++] = item;

    LStringListTemplate<char> lines;
    int res = ProcessFtpSendAndWaitForDataReply(job, protocol, "LIST -a\r\n", lines);
    if (res == 2)
        res = ProcessFtpSendAndWaitForDataReply(job, protocol, "LIST\r\n", lines);
    if (res == 0) {
        LFtpListingReader reader(false);
        LFTPListInfoParser::FTPNativeFileInfo info;
        for (size_t i = 0; i < lines.GetCount(); ++i) {
            if (reader.ParseLine(lines[i], strlen(lines[i]), info) != LFtpListingReader::kEntry || !info.IsNameSafe())
                continue;
            for (size_t k = 0; k < folders; ++k)
                if (strcmp(pending[k]->name, info.name) == 0) {
                    if (info.isLink)
                        pending[k]->isLink = true;
                    else if (info.isDir)
                        confirmed[k] = true;
                }
        }
        for (size_t k = 0; k < folders; ++k)
            if (!pending[k]->isLink && !confirmed[k])
                pending[k]->isDir = false;  // not known to be a folder: never entered
    }
    delete[] pending;
    delete[] confirmed;
    if (res == 2)
        job.SetError("The folder's entries could not be checked for links (LIST failed).");
    return res;
}

int LFtpTreeDeleteConnection::List(LProcessInterface& job, LFileTransferProtocolDirIterator& list)
{
    int res = list._LoadList(job, protocol, "*");
    // The flags are known after the load: MLSD usable then means the listing was MLSD (a listing
    // made with LIST needs no check: its lines carry the link's own mode letter).
    if (res != 0 || !LFtpCanUseMLSD(protocol.flags))
        return res;
    res = CheckFoldersAgainstLIST(job, protocol, list);
    if (res != 0)
        list.Clear();
    return res;
}

int LFtpTreeDeleteConnection::IsDirectory(LProcessInterface& job, const char* name, signed char& result)
{
    int res = ProcessFtpIsDirectory(job, protocol, name, result);
    if (res != 0 || result != kLFTPIsDirectoryFolder)
        return res;
    // MLST and MLSD answer "folder" for a link to a folder too: the LIST must say so as well.
    LFileTransferProtocolDirIterator one;
    LFileTransferProtocolDirIterator::Item* item = LFileTransferProtocolDirIterator::NewItem();
    strncpy(item->name, name, sizeof item->name - 1);
    item->isDir = item->hasType = true;
    one.Append(item);
    res = CheckFoldersAgainstLIST(job, protocol, one);
    result = res != 0       ? kLFTPIsDirectoryUnknown
             : item->isLink ? kLFTPIsDirectoryLink
             : item->isDir  ? kLFTPIsDirectoryFolder
                            : kLFTPIsDirectoryUnknown;
    return res;
}

int LFtpTreeDeleteConnection::DeleteFile(LProcessInterface& job, const char* name)
{
    return TreeDeleteCommand(job, protocol, "DELE %s\r\n", name, "Deleting");
}

int LFtpTreeDeleteConnection::RemoveDirectory(LProcessInterface& job, const char* name)
{
    return TreeDeleteCommand(job, protocol, "RMD %s\r\n", name, "Removing the folder");
}
