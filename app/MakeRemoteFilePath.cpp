/*
 * Cuts the local base off a path by its length, without comparing the text, and joins the rest to
 * the remote folder.
 */
#include "MakeRemoteFilePath.h"

#include <string.h>

#include <string>

bool MakeRemoteFilePath(char* out, const char* localBase, const char* remoteFolder, const char* localPath)
{
    out[0] = 0;
    size_t skip = strlen(localBase);
    std::string rest = strlen(localPath) > skip ? localPath + skip : "";
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    if (rest.size() > 259)
        return false;
    // Base "/a", folder "/pub" and path "/a/x/y" give "/pub/x/y"; folder "/" gives "/x/y".
    std::string path = strcmp(remoteFolder, "/") == 0 ? "/" + rest : std::string(remoteFolder) + "/" + rest;
    if (path.size() > 259)
        return false;
    memcpy(out, path.c_str(), path.size() + 1);
    return true;
}
