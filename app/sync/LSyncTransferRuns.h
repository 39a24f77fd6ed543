// The remote list's own downloads and uploads for the drop and the clipboard: the transfer jobs
// in their progress windows over the list's window, then their end steps (times, logs).
#pragma once

#include "foundation/LStringListTemplate.h"

class FtpDownloadFileList;
class FtpUploadFileList;
class LFtpList;

// The record filled for the list: owner, connection, the log-on values, the shown folder as the
// remote base. False when a value does not fit.
bool LSyncFillDownload(LFtpList& list, FtpDownloadFileList& record, const char* localFolder);
bool LSyncFillUpload(LFtpList& list, FtpUploadFileList& record, const char* localFolder);

// The selected rows into localFolder ("Downloading file list"). The job's result.
int LSyncDownloadSelection(LFtpList& list, const char* localFolder);
// record's queue, or its paths, uploaded ("Uploading file list"); with endStep the upload's end
// step (failures, the clean-up offer after an abort, "Upload complete"), else only "Cannot upload
// the file list" for a failure. The list lists its folder again. The job's result.
int LSyncRunUpload(LFtpList& list, FtpUploadFileList& record, bool endStep);
