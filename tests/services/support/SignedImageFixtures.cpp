/*
 * Builds signed bundles, tar images and zip archives for download tests, and sets up the site that
 * serves them. The archives are written by short Python programs run through RunTestTool, so file
 * names travel as arguments and need no quoting. SignedDownloadSite::Start makes the keys and the
 * running bundle first, then registers that bundle with the launch code and starts the server; the
 * destructor clears the registration.
 */
#include "SignedImageFixtures.h"

#include <sys/stat.h>

#include "services/LLaunchApplicationJob.h"
#include "support/TestCertificates.h"

bool MakeRecordingBundle(const std::string& bundle, const std::string& name, const std::string& identifier,
                         const TestSigningKey& key)
{
    const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                              "<key>CFBundleIdentifier</key><string>" +
                              identifier + "</string>\n</dict>\n</plist>\n";
    // The script leaves its arguments in $HOME/launched, then stays alive for three seconds.
    if (!MakeTestBundle(bundle, {"Contents/MacOS/" + name + "=#!/bin/sh\necho \"ran $*\" > \"$HOME/launched\"\nsleep 3\n",
                                 "Contents/Info.plist=" + plist}))
        return false;
    // MakeTestBundle writes files with mode 0644. The mode goes into the signed manifest, so the
    // change to 0755 must come before signing.
    if (chmod((bundle + "/Contents/MacOS/" + name).c_str(), 0755) != 0)
        return false;
    return SignTestBundle(bundle, key);
}

bool MakeFolderImage(const std::string& image, const std::string& bundle, const std::string& inside)
{
    return RunTestTool({"/usr/bin/python3", "-c",
                        "import sys, tarfile\n"
                        "t = tarfile.open(sys.argv[1], 'w')\n"
                        "t.add(sys.argv[2], arcname=sys.argv[3])\n"
                        "t.close()\n",
                        image, bundle, inside}) == 0;
}

bool MakeZipOfFiles(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Python sees the archive as argv[1] and the pairs from argv[2] on, hence the step of two. The
    // entry ("A.dmg", "") arrives as argv[2] = "A.dmg" and an empty argv[3], which takes the
    // writestr branch.
    std::vector<std::string> argv = {"/usr/bin/python3", "-c",
                                     "import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                     "for i in range(2, len(sys.argv), 2):\n"
                                     "    if sys.argv[i + 1]: z.write(sys.argv[i + 1], sys.argv[i])\n"
                                     "    else: z.writestr(sys.argv[i], 'not an image')\n"
                                     "z.close()\n",
                                     archive};
    for (const auto& entry : entries) {
        argv.push_back(entry.first);
        argv.push_back(entry.second);
    }
    return RunTestTool(argv) == 0;
}

SignedDownloadSite::~SignedDownloadSite() { LLaunchApplicationSetTrustedBundle(nullptr); }

bool SignedDownloadSite::Start(const std::string& folder, std::string* error)
{
    const TestCertificates* certs = TestCertificates::Get();
    if (!certs) {
        *error = "no test certificates";
        return false;
    }
    running = folder + "/Running.app";
    site = folder + "/site";
    // mkdir also fails when the site folder exists, so each Start needs a fresh folder. The
    // foreign key signs nothing here; it is left for the tests.
    if (!MakeTestSigningKey(folder, "ours", ours) || !MakeTestSigningKey(folder, "foreign", foreign) ||
        !MakeTestBundle(running, {"Contents/MacOS/Running=ours"}) || !SignTestBundle(running, ours) ||
        mkdir(site.c_str(), 0755) != 0) {
        *error = "the signed fixtures could not be made";
        return false;
    }
    // Reached only after every fixture was made, so a failure above leaves the launch code's
    // setting as it was.
    LLaunchApplicationSetTrustedBundle(running.c_str());
    return server.Start(certs->dir, error, site);
}
