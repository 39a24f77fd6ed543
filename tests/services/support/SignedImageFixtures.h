// Downloads of the maker's programs for tests: a signed bundle whose program records that it ran,
// the disk image holding it (a tar, as the disk-image tool reads them) and the zip archive of
// images the download hosts serve.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/support/TestCodeSigning.h"
#include "support/HttpTestServer.h"

// A bundle at bundle named name (its program Contents/MacOS/name writes "ran ARGS" into
// $HOME/launched) with the bundle identifier, signed by key. False when a step failed.
bool MakeRecordingBundle(const std::string& bundle, const std::string& name, const std::string& identifier,
                         const TestSigningKey& key);
// A disk image at image holding the folder bundle under the name inside.
bool MakeFolderImage(const std::string& image, const std::string& bundle, const std::string& inside);
// A zip at archive of (name, file) entries; an empty file gives a broken entry "not an image".
bool MakeZipOfFiles(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries);

// Our key and a foreign one, a running bundle signed by ours (trusted for downloads while this
// lives) and the HTTPS test server serving the folder site. The caller points SSL_CERT_FILE at
// the test CA (TestCertificates) for the scope of the test.
class SignedDownloadSite {
public:
    TestSigningKey ours, foreign;
    std::string running, site;
    HttpTestServer server;

    ~SignedDownloadSite();
    // Everything under folder; false with *error set when a step failed.
    bool Start(const std::string& folder, std::string* error);
};
