// The remote list's Copy (4021) and Paste (4022): Copy downloads the selection into a fresh
// RavelinCopyFolder of the caches folder and puts what arrived on the clipboard as files; Paste
// uploads the files on the clipboard into the shown remote folder. The caller (the main window)
// stops its connection-check timer 3 around them and runs CheckConnection() first.
#pragma once

class LFtpList;

// The copy folder's path (260 bytes); false when the caches folder is unknown.
bool LRemoteCopyFolderPath(char* out);
// Removes what is at path (a link as a link, never followed; a folder with its tree) and makes
// the folder again. False, logged, when it cannot be made.
bool LRemoteMakeCopyFolder(const char* path);

void LSyncCmRemoteCopy(LFtpList& list);
void LSyncCmRemotePaste(LFtpList& list);
