/*
 * Makes one temporary folder of test certificates per process by running the FTP helper script's
 * "certs" command, and hands out the paths in it. The first Get() does the work and later calls
 * return the same result, null after a failure. The folder is deleted at exit.
 */
#include "TestCertificates.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FtpTestServer.h"
#include "TestFileTree.h"
#include "TestRunProgram.h"

namespace {

std::string gDir;

void Remove()
{
    if (!gDir.empty() && !TestRemoveTree(gDir)) fprintf(stderr, "could not remove %s\n", gDir.c_str());
}

}  // namespace

const TestCertificates* TestCertificates::Get()
{
    static TestCertificates* made = nullptr;
    static bool tried = false;
    if (tried) return made;
    tried = true;
    char dir[] = "/tmp/ravelin-certs-XXXXXX";
    if (!mkdtemp(dir)) return nullptr;
    gDir = dir;
    // Registered before the helper runs, so a folder left half filled by a failed run is removed
    // as well.
    atexit(Remove);
    if (TestRunProgram({FtpTestServer::Python(), FtpTestServer::HelperPath(), "certs", gDir}) != 0) {
        fprintf(stderr, "%s certs %s failed\n", FtpTestServer::HelperPath().c_str(), gDir.c_str());
        return nullptr;
    }
    // Never deleted, so the pointer callers hold stays valid until the process ends.
    made = new TestCertificates;
    made->dir = gDir;
    made->ca = gDir + "/ca.pem";
    made->good = gDir + "/good.pem";
    made->goodKey = gDir + "/good.key";
    made->expired = gDir + "/expired.pem";
    made->expiredKey = gDir + "/expired.key";
    made->wrongName = gDir + "/wrongname.pem";
    made->wrongNameKey = gDir + "/wrongname.key";
    made->untrusted = gDir + "/untrusted.pem";
    made->untrustedKey = gDir + "/untrusted.key";
    return made;
}
