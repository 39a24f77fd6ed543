// Unpacking a zip archive with /usr/bin/unzip.
#pragma once

class LZipFile {
public:
    char szPath[260];    // the archive
    char szFolder[260];  // its folder: up to the last '/' or '\', "/" in the root, "" for a bare name
    bool bFlag;

    LZipFile(const char* path, bool flag);
    void Clear();
    // Unpacks every entry into folder, overwriting. The archive is listed first: one with a link
    // entry, an absolute name or a '..' component is refused and nothing is written. True when
    // unzip succeeded.
    bool ExtractAllFiles(const char* folder);
};

bool LZipFileExtractAllFiles(const char* archive, const char* folder);
