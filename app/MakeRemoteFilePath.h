// The remote path of a local file in a transfer: the local path's part below the local base,
// placed under the remote folder.
#pragma once

// out (260 bytes) = remoteFolder + "/" + rest ("/" + rest when remoteFolder is "/"), where rest is
// localPath less its first strlen(localBase) characters, with '\\' made '/' and a leading '/'
// dropped, at most 259 characters. False (out "") when the result does not fit in 259 characters.
bool MakeRemoteFilePath(char* out, const char* localBase, const char* remoteFolder, const char* localPath);
