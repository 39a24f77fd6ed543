// Bundle signatures: only an untouched bundle signed with our own key passes.
#include "LPlatformCodeSignature.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "services/ServicesTestSupport.h"
#include "services/support/TestCodeSigning.h"

namespace {

// Checks VerifySameDeveloper on two small bundles in a temporary home folder: the running
// application and a candidate that should carry a signature by the same key. The first test signs,
// confirms that the pair passes, then changes something and asks again. The second makes its
// change before signing, so the signature fits and only the content can be the reason for a
// refusal. The third signs hand-written manifests. The bundles on disk are the shared state, and
// MakeBundles must rebuild them after each case.
class CodeSignatureTest : public ::testing::Test {
public:
    ServicesTestHome home;
    TestSigningKey ours, foreign;
    std::string running, candidate;

    void SetUp() override
    {
        ASSERT_TRUE(MakeTestSigningKey(home.path, "ours", ours));
        ASSERT_TRUE(MakeTestSigningKey(home.path, "foreign", foreign));
        running = home.path + "/Running.app";
        candidate = home.path + "/Candidate.app";
        MakeBundles();
    }
    // Deletes both bundles first, so nothing that a case added survives. Only the running bundle
    // is signed here; the candidate stays unsigned because the tests sign it themselves, before or
    // after their change.
    void MakeBundles()
    {
        RunTestTool({"/bin/rm", "-rf", running, candidate});
        ASSERT_TRUE(MakeTestBundle(running, {"Contents/MacOS/Running=binary"}));
        ASSERT_TRUE(SignTestBundle(running, ours));
        // Each entry is "path=content" for a file, a path with a final slash for a folder, or
        // "path->target" for a link. The first literal is split after \x7f because the E of "ELF"
        // is a hex digit and would otherwise become part of the escape.
        ASSERT_TRUE(MakeTestBundle(candidate, {"Contents/MacOS/Candidate=\x7f"
                                               "ELF code",
                                               "Contents/Resources/icon.png=PNG", "Contents/Resources/empty/",
                                               "Contents/Current->MacOS/Candidate",
                                               "Contents/Resources/up->../MacOS"}));
    }
    std::string At(const std::string& relative) const { return candidate + "/" + relative; }
    // Creates the file or replaces its whole content, so the cases use it both to change a file
    // and to add one. The stream is closed at the end of the statement, before anything verifies
    // the bundle.
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
};

struct Case {
    const char* name;
    bool passes;
    // SignedHostileContentIsRefused runs this before the signature instead, so that the change is
    // covered by it.
    std::function<void(CodeSignatureTest&)> change;  // after our signature
};

TEST_F(CodeSignatureTest, OnlyAnUntouchedBundleSignedWithOurKeyPasses)
{
    // "PNG" becomes "PNH", the same length, so a comparison of sizes alone would miss it. The last
    // two cases leave the candidate intact and spoil the running bundle, which has to prove its
    // own signature too.
    const std::vector<Case> cases = {
        {"good", true, [](CodeSignatureTest&) {}},
        {"changed byte", false, [](CodeSignatureTest& t) { Write(t.At("Contents/Resources/icon.png"), "PNH"); }},
        {"extra file", false, [](CodeSignatureTest& t) { Write(t.At("Contents/Resources/extra"), ""); }},
        {"extra file in signature folder", false,
         [](CodeSignatureTest& t) { Write(t.At("Contents/_CodeSignature/more"), ""); }},
        {"missing file", false, [](CodeSignatureTest& t) { unlink(t.At("Contents/Resources/icon.png").c_str()); }},
        {"missing folder", false, [](CodeSignatureTest& t) { rmdir(t.At("Contents/Resources/empty").c_str()); }},
        {"mode changed", false, [](CodeSignatureTest& t) { chmod(t.At("Contents/MacOS/Candidate").c_str(), 04755); }},
        {"file made a link", false,
         [](CodeSignatureTest& t) {
             // symlink fails on an existing name, so the file goes first. The target lies inside
             // the bundle, so the refusal comes from the file having become a link and not from
             // where it leads.
             unlink(t.At("Contents/Resources/icon.png").c_str());
             symlink("../MacOS/Candidate", t.At("Contents/Resources/icon.png").c_str());
         }},
        {"no signature", false, [](CodeSignatureTest& t) { unlink(t.At("Contents/_CodeSignature/CodeSignature").c_str()); }},
        {"empty signature", false, [](CodeSignatureTest& t) { Write(t.At("Contents/_CodeSignature/CodeSignature"), ""); }},
        {"manifest changed after signing", false,
         [](CodeSignatureTest& t) {
             // The added line has the usual four fields, so the manifest is still well formed and
             // no longer matches its signature.
             std::ofstream(t.At("Contents/_CodeSignature/CodeResources"), std::ios::app) << "dir\t755\t-\tContents/x\n";
         }},
        {"signed by another key", false, [](CodeSignatureTest& t) { ASSERT_TRUE(SignTestBundle(t.candidate, t.foreign)); }},
        {"unsigned candidate", false,
         [](CodeSignatureTest& t) {
             // rmdir removes only an empty folder, so both files have to go before it.
             unlink(t.At("Contents/_CodeSignature/CodeSignature").c_str());
             unlink(t.At("Contents/_CodeSignature/CodeResources").c_str());
             rmdir(t.At("Contents/_CodeSignature").c_str());
         }},
        {"running bundle unsigned", false,
         [](CodeSignatureTest& t) { unlink((t.running + "/Contents/_CodeSignature/CodeSignature").c_str()); }},
        {"running bundle signed by another key", false,
         [](CodeSignatureTest& t) { ASSERT_TRUE(SignTestBundle(t.running, t.foreign)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SignTestBundle(running, ours));
        ASSERT_TRUE(SignTestBundle(candidate, ours));
        // The pair must pass before the change, or a refusal afterwards would prove nothing about
        // the change.
        ASSERT_TRUE(VerifySameDeveloper(candidate.c_str(), running.c_str()));
        c.change(*this);
        EXPECT_EQ(c.passes, VerifySameDeveloper(candidate.c_str(), running.c_str()));
        // A leftover file would otherwise be part of the bundle that is signed for the next case.
        MakeBundles();
    }
}

// Links and manifests that are signed, yet must not pass.
TEST_F(CodeSignatureTest, SignedHostileContentIsRefused)
{
    // Link targets count from Contents/Resources. "../.." ends at Candidate.app itself and is
    // allowed; a third ".." reaches the home folder, outside the bundle. The newline name, written
    // raw into a manifest, would read as a second entry for a file "b".
    const std::vector<Case> cases = {
        {"link to /etc", false, [](CodeSignatureTest& t) { symlink("/etc", t.At("Contents/Resources/etc").c_str()); }},
        {"link above the bundle", false,
         [](CodeSignatureTest& t) { symlink("../../../Running.app", t.At("Contents/Resources/out").c_str()); }},
        {"link to the bundle itself", true,
         [](CodeSignatureTest& t) { symlink("../..", t.At("Contents/Resources/root").c_str()); }},
        {"link climbing out through another link", false,
         [](CodeSignatureTest& t) {
             // As text, "root/.." is just Contents/Resources. Followed on disk, root leads to
             // Candidate.app and ".." then to its parent folder, so a check of the text alone
             // would let it through.
             symlink("../..", t.At("Contents/Resources/root").c_str());
             symlink("root/..", t.At("Contents/Resources/escape").c_str());
         }},
        {"fifo", false, [](CodeSignatureTest& t) { mkfifo(t.At("Contents/Resources/pipe").c_str(), 0644); }},
        {"file name with a newline", false,
         [](CodeSignatureTest& t) { Write(t.At("Contents/Resources/a\nfile\t755\t-\tb"), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        ASSERT_TRUE(SignTestBundle(candidate, ours));
        EXPECT_EQ(c.passes, VerifySameDeveloper(candidate.c_str(), running.c_str()));
        MakeBundles();
    }
}

// A signed manifest that does not parse is refused, whatever it says.
TEST_F(CodeSignatureTest, DamagedManifestIsRefused)
{
    // A manifest is a header line with format number 1, then one line per entry with type, octal
    // mode, hash or "-", and path, separated by tabs. Each text breaks one of these rules or the
    // rules on paths.
    const char* manifests[] = {
        "",
        "ravelin-code-resources 2\n",
        "ravelin-code-resources 1\ndir\t755\t-\tContents",                           // no final newline
        "ravelin-code-resources 1\ndir\t755\t-\tContents\ndir\t755\t-\tContents\n",  // twice
        "ravelin-code-resources 1\ndir\t755\t-\t../Contents\n",
        "ravelin-code-resources 1\ndir\t75x\t-\tContents\n",
        "ravelin-code-resources 1\nfile\t644\tnot-a-hash\tContents/a\n",
        "ravelin-code-resources 1\ndir\t755\tContents\n",
        "ravelin-code-resources 1\ndevice\t644\t-\tContents/a\n",
    };
    for (const char* text : manifests) {
        SCOPED_TRACE(text);
        std::string bundle = home.path + "/Damaged.app";
        ASSERT_TRUE(MakeTestBundle(bundle, {}));
        std::string folder = bundle + "/Contents/_CodeSignature";
        // mkdir makes a single level, so this relies on MakeTestBundle having made Contents even
        // for an empty list.
        mkdir(folder.c_str(), 0755);
        Write(folder + "/CodeResources", text);
        // openssl signs the text just as it stands, and -binary keeps it from converting line
        // ends. The key is the one that signed the running bundle, so a wrong signer cannot be the
        // reason for the refusal.
        ASSERT_EQ(0, RunTestTool({"/usr/bin/openssl", "cms", "-sign", "-binary", "-in", folder + "/CodeResources",
                                  "-signer", ours.certificate, "-inkey", ours.privateKey, "-outform", "DER", "-out",
                                  folder + "/CodeSignature"}));
        EXPECT_FALSE(VerifySameDeveloper(bundle.c_str(), running.c_str()));
        RunTestTool({"/bin/rm", "-rf", bundle});
    }
}

}  // namespace
