/*
 * Runs one local web server for the whole test program and makes the product's endpoints resolve
 * to it. Shared starts the server, creates the override file and writes it through
 * PointEndpointsAt, which also reloads the endpoints. Script, Requests and Reset all go through
 * Control, which talks to the server's /_ctl/ pages over plain HTTP. The server, its scripts and
 * its request list are shared by the tests, so state left by one is seen by the next until Reset.
 */
#include "TarvoTestSite.h"

#include "services/LTarvoEndpoints.h"

#include "foundation/LProcessInterface.h"
#include "foundation/LURICoding.h"
#include "net/LHTTPClient.h"
#include "support/TestCertificates.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

TarvoTestSite* TarvoTestSite::Shared()
{
    static TarvoTestSite* site = nullptr;
    static bool tried = false;
    if (tried) return site;
    // Set before any step that can fail: after a failure later calls return null at once instead
    // of trying again.
    tried = true;
    const TestCertificates* certs = TestCertificates::Get();
    if (!certs) return nullptr;
    setenv("SSL_CERT_FILE", certs->ca.c_str(), 1);
    // Keeps OpenSSL's default certificate folder out, so that only the test CA is found.
    setenv("SSL_CERT_DIR", "/nonexistent", 1);
    static TarvoTestSite made;
    std::string error;
    if (!made.server_.Start(certs->dir, &error,
                            std::string(RAVELIN_SOURCE_DIR) + "/tests/services/data/tarvo-site")) {
        fprintf(stderr, "Tarvo test site: %s\n", error.c_str());
        return nullptr;
    }
    char name[] = "/tmp/ravelin-endpoints-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return nullptr;
    close(fd);
    // The file name and the running server must both be there before the next call, which writes
    // that file with the server's port in it.
    made.endpointsFile_ = name;
    made.PointEndpointsAtSite();
    site = &made;
    return site;
}

std::string TarvoTestSite::Base() const { return "https://127.0.0.1:" + std::to_string(server_.TlsPort()); }

void TarvoTestSite::PointEndpointsAt(const std::string& base)
{
    FILE* f = fopen(endpointsFile_.c_str(), "w");
    // When the file cannot be opened, the endpoints loaded before stay in force.
    if (!f) return;
    fprintf(f, "# The maker's hosts on the local test server\n");
    for (int i = 0; i < kLTarvoEndpointCount; ++i) {
        if (i == kLTarvoShareFacebookAppId)
            fprintf(f, "%s = 1234567890\n", kLTarvoEndpointNames[i]);
        else if (i == kLTarvoShareFacebookHome)
            fprintf(f, "%s = %s/fb-home/\n", kLTarvoEndpointNames[i], base.c_str());
        else if (i == kLTarvoShareFacebookPage || i == kLTarvoShareTwitterPage)
            fprintf(f, "%s = %s/%s/tarvosoftware\n", kLTarvoEndpointNames[i], base.c_str(), kLTarvoEndpointNames[i]);
        else
            fprintf(f, "%s = %s\n", kLTarvoEndpointNames[i], base.c_str());
    }
    // Closing flushes the text to disk; the reload after it must find the complete file.
    fclose(f);
    setenv("RAVELIN_FTP_ENDPOINTS", endpointsFile_.c_str(), 1);
    LTarvoEndpointsReload();
}

bool TarvoTestSite::Control(const std::string& pathAndQuery, std::string* body)
{
    LProcessInterfaceVoid job;
    // Static because 1 MiB is large for the stack. Each call overwrites it, so calls must not
    // overlap; body gets its own copy.
    static char buffer[1 << 20];
    const std::string url = server_.Http("/_ctl/" + pathAndQuery);
    if (ProcessHTTPGet(job, url.c_str(), buffer, sizeof buffer, 10000) != 0) return false;
    const char* at = strstr(buffer, "\r\n\r\n");
    // Only a 200 reply with an HTTP/1.0 status line counts as success.
    if (!at || strncmp(buffer, "HTTP/1.0 200", 12) != 0) return false;
    if (body) *body = std::string(at + 4);
    return true;
}

bool TarvoTestSite::Script(const std::string& path, int status, const char* body)
{
    std::string q = "script?path=";
    auto enc = [](const std::string& s) {
        std::string out;
        // The byte must be unsigned: a negative char is not valid for isalnum and would print as
        // more than two hex digits. "/a b" becomes "%2Fa%20b", so a & or = in a body cannot split
        // the query.
        for (unsigned char c : s) {
            char hex[4];
            if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += (char)c;
            } else {
                snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
        }
        return out;
    };
    q += enc(path) + "&status=" + std::to_string(status);
    // A null body leaves the parameter out, while an empty one sends "&body=" with nothing after
    // it.
    if (body) q += "&body=" + enc(body);
    return Control(q, nullptr);
}

std::vector<TarvoTestSite::Request> TarvoTestSite::Requests()
{
    std::vector<Request> out;
    std::string text;
    if (!Control("requests", &text)) return out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        if (nl == std::string::npos) break;
        Request r;
        const std::string head = text.substr(at, nl - at);
        const size_t blank = head.find(' ');
        r.listener = head.substr(0, blank);
        // Each record is "listener length", a newline, that many raw bytes and one more newline.
        // For "tls 18" at 0 the newline is at 6, the raw bytes fill 7 to 24, and the next record
        // starts at 6 + 1 + 18 + 1 = 26. The length is needed because the raw bytes hold line
        // breaks themselves.
        const size_t length = (size_t)atol(head.c_str() + blank + 1);
        r.raw = text.substr(nl + 1, length);
        r.line = r.raw.substr(0, r.raw.find("\r\n"));
        out.push_back(r);
        at = nl + 1 + length + 1;
    }
    return out;
}

bool TarvoTestSite::Reset() { return Control("reset", nullptr); }
