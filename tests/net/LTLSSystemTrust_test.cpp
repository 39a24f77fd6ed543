// Where the system trust comes from: the bundle file (read only when a chain needs it) and the
// hashed certificate folder, as SSL_CERT_FILE and SSL_CERT_DIR name them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "net/LSSLSocketTCP.h"
#include "support/TestCertificates.h"
#include "support/TestJob.h"
#include "support/TlsTestPeer.h"
#include "support/TestFileTree.h"

namespace {

// Sets an environment variable for its lifetime and puts the old value back.
class EnvSetting {
public:
    // The name is kept as a pointer and used again in the destructor, so it must outlive the
    // object; the callers pass literals.
    EnvSetting(const char* name, const std::string& value) : name_(name)
    {
        const char* old = getenv(name);
        // Tells a variable that was unset from one that was set to nothing, as old_ is empty in
        // both cases.
        had_ = old != nullptr;
        // Copied before setenv, which may change or free the text that getenv points to.
        if (old) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvSetting()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the eight hex digits under which OpenSSL looks for a certificate in a hashed folder,
// padded with zeros: 0x1a2b3c becomes "001a2b3c". An empty string means the file could not be
// opened or parsed.
std::string SubjectHash(const std::string& pemFile)
{
    FILE* f = fopen(pemFile.c_str(), "r");
    if (!f) return "";
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    fclose(f);
    if (!cert) return "";
    char hash[16];
    snprintf(hash, sizeof hash, "%08lx", X509_subject_name_hash(cert));
    X509_free(cert);
    return hash;
}

struct TrustCase {
    const char* what;
    bool bundleHasCa;  // the bundle: the untrusted server's certificate first, then (or not) the CA
    bool folderHasCa;  // the folder: the CA under its subject hash
    bool trusted;
};

TEST(LTLSSystemTrust, TheBundleAndTheHashedFolderBothCount)
{
    const TestCertificates* certs = TestCertificates::Get();
    ASSERT_TRUE(certs);
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char t[] = "/tmp/ravelin-trust-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(t));
    const std::string root = t;
    const std::string hash = SubjectHash(certs->ca);
    ASSERT_FALSE(hash.empty());
    const TrustCase cases[] = {
        {"CA in the bundle", true, false, true},
        {"CA in the hashed folder", false, true, true},
        {"CA in neither", false, false, false},
    };
    int n = 0;
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = root + "/certs" + std::to_string(n);
        const std::string bundle = root + "/bundle" + std::to_string(n++) + ".pem";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        {
            std::ofstream out(bundle, std::ios::binary);
            // Always written first, so the bundle is never just missing or empty, and a CA in it
            // is found only by reading past the first certificate.
            out << ReadFile(certs->untrusted);
            if (c.bundleHasCa) out << ReadFile(certs->ca);
        }
        // The suffix ".0" marks the first certificate with this hash; OpenSSL counts up from there
        // when several share one.
        if (c.folderHasCa) ASSERT_EQ(0, symlink(certs->ca.c_str(), (folder + "/" + hash + ".0").c_str()));
        // Both settings are declared before the peer and the socket, so they are destroyed after
        // them and hold for the whole connection.
        EnvSetting file("SSL_CERT_FILE", bundle);
        EnvSetting dir("SSL_CERT_DIR", folder);

        TlsTestPeer peer({certs->good, certs->goodKey}, {[](TlsTestPeer::Conn& conn) {
                             conn.Write("220 Secured\r\n");
                             conn.Drain();
                         }});
        LSSLSocketTCP s;
        TestJob job;
        const std::string where = "127.0.0.1:" + std::to_string(peer.port());
        ASSERT_EQ(0, ProcessConnect(job, s, where.c_str(), LIPAddressWithPort(htonl(INADDR_LOOPBACK), peer.port()), 5000));
        EXPECT_EQ(c.trusted, s.ConvertSocketToSSLTimeOut(5000)) << s.GetTLSErrorText();
        // A handshake can fail for many reasons; the row without the CA must fail for want of
        // trust and nothing else.
        if (!c.trusted) EXPECT_EQ(kLTLSFailureCertificateUntrusted, s.GetTLSFailure()) << s.GetTLSErrorText();
        s.CloseSocketAndContext();
    }
    TestRemoveTree(root);
}

}  // namespace
