// Single-entry queries over a listing of the current folder, and the never-stopping forms.
#include "net/LFtpRemoteQueries.h"

#include "foundation/LStringListTemplate.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpMLSDFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"

#include <cctype>
#include <cstring>

namespace {

enum QueryField { kQueryPermissions,
                  kQueryOwner,
                  kQueryGroup };

// out must hold 260 bytes; longer text is cut to 259 and terminated.
void QueryCopyText(char* out, const char* text)
{
    size_t n = strlen(text);
    if (n > 259)
        n = 259;
    memcpy(out, text, n);
    out[n] = 0;
}

// "LIST" and the field of the line named name.
int QueryLIST(LProcessInterface& job, LFileTransferProtocol& p, const char* name, QueryField field, char* out)
{
    // The command carries no name: the current folder is listed and the wanted line is picked
    // here. out is written on a match alone, so a caller who wants empty text for a missing entry
    // must clear it first.
    LStringListTemplate<char> lines;
    int res = ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines);
    LFtpListingReader reader(false);
    LFTPListInfoParser::FTPNativeFileInfo info;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        if (reader.ParseLine(lines[i], strlen(lines[i]), info) == LFtpListingReader::kEntry &&
            strcmp(info.name, name) == 0) {
            QueryCopyText(out, field == kQueryPermissions ? info.permissions : field == kQueryOwner ? info.owner
                                                                                                    : info.group);
            break;
        }
    return res;
}

// Common path of the owner and group queries. Of the feature check's results just a stop (1) ends
// the query; after a failure it still goes on to LIST.
int QueryListField(LProcessInterface& job, LFileTransferProtocol& p, const char* name, QueryField field, char* out)
{
    if (job.IsToStop())
        return 1;
    if (!name || !*name)
        return 2;
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;
    return QueryLIST(job, p, name, field, out);
}

}  // namespace

// Prefers MLSD and turns to LIST in three cases: MLSD cannot be used, the MLSD command failed, or
// no line gave a mode. out is emptied before the first check, so each early return leaves it
// empty.
int ProcessFtpGetFileAttribute(LProcessInterface& job, LFileTransferProtocol& p, const char* name, char* out)
{
    out[0] = 0;
    if (job.IsToStop())
        return 1;
    if (!name || !*name)
        return 2;
    if (ProcessFtpCheckFeatures(job, p) == 1)
        return 1;
    if (!LFtpCanUseMLSD(p.flags))
        return QueryLIST(job, p, name, kQueryPermissions, out);
    char command[300];
    // A command that cannot be formed ends the query with 2, without trying LIST.
    if (!LFtpFormatCommand(command, sizeof command, "MLSD %s\r\n", name))
        return 2;
    LStringListTemplate<char> lines;
    int res = ProcessFtpSendAndWaitForDataReply(job, p, command, lines);
    if (res == 1)
        return 1;
    // The lines are lower-cased in place because LFTPGetMLSDAttributesFromLine compares "mode="
    // byte for byte and would miss "UNIX.Mode=0755". This changes the name in the line too, which
    // is not read here.
    for (size_t i = 0; res == 0 && i < lines.GetCount(); ++i) {
        char* line = lines[i];
        // The cast matters: tolower does not accept the negative values that bytes from 128 up
        // have where char is signed.
        for (char* s = line; *s; ++s)
            *s = (char)tolower((unsigned char)*s);
        if (LFTPGetMLSDAttributesFromLine(line, out))
            return 0;
    }
    // Most servers list only folders with MLSD (RFC 3659 7.1): a file's mode comes from LIST.
    return QueryLIST(job, p, name, kQueryPermissions, out);
}

int ProcessFtpGetFileOwner(LProcessInterface& job, LFileTransferProtocol& p, const char* name, char* out)
{
    return QueryListField(job, p, name, kQueryOwner, out);
}

int ProcessFtpGetFileOwnerGroup(LProcessInterface& job, LFileTransferProtocol& p, const char* name, char* out)
{
    return QueryListField(job, p, name, kQueryGroup, out);
}

bool LFileTransferProtocolContainDirectory(LFileTransferProtocol& p, const char* name)
{
    if (!name || !*name)
        return false;
    LProcessInterfaceVoid never;
    LFileTransferProtocolDirIterator list;
    // A failed listing gives the same false as a missing entry, so false does not prove that the
    // name is unused.
    if (list._LoadList(never, p, "*") != 0)
        return false;
    for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next)
        if (strcmp(item->name, name) == 0)
            return true;
    return false;
}

int64_t LFileTransferProtocolGetFileDate(LFileTransferProtocol& p, const char* path)
{
    LProcessInterfaceVoid never;
    int64_t t = 0;
    // The result code is dropped: t starts at 0 and stays so unless the query writes a time.
    ProcessFtpGetFileModifiedTime(never, p, path, t);
    return t;
}

uint64_t LFileTransferProtocolGetFileSizeBytes64(LFileTransferProtocol& p, const char* path)
{
    LProcessInterfaceVoid never;
    uint64_t size = 0;
    // An empty file and a failed query both give 0; a caller who must tell them apart needs the
    // result of ProcessFtpGetFileSize.
    if (ProcessFtpGetFileSize(never, p, path, size) != 0)
        return 0;
    return size;
}

// This and the next two members forward to the free functions above, so both forms give the same
// answers.
bool LFileTransferProtocol::ContainDirectory(const char* name)
{
    return LFileTransferProtocolContainDirectory(*this, name);
}

int64_t LFileTransferProtocol::GetFileDate(const char* path)
{
    return LFileTransferProtocolGetFileDate(*this, path);
}

uint64_t LFileTransferProtocol::GetFileSizeBytes64(const char* path)
{
    return LFileTransferProtocolGetFileSizeBytes64(*this, path);
}
