// The translated-edition offer: the tables, the locale, and the job against the local HTTPS server
// with signed fixture images.
#include "services/LInstallLanguage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "foundation/LFile.h"
#include "services/LLaunchApplicationJob.h"
#include "services/LTarvoEndpoints.h"
#include "services/ServicesTestSupport.h"
#include "services/support/SignedImageFixtures.h"
#include "support/HttpTestServer.h"
#include "support/ScopedEnv.h"
#include "support/TestCertificates.h"

namespace {

// Translations and wizard texts are separate tables. English and Chinese have texts but no
// translation to offer, and Portuguese has neither. ja and jp both lead to the entry JP.
TEST(InstallLanguage, OfferedLanguages)
{
    struct Case {
        const char* code;
        const char* offered;  // the translation's code, null for none
    } cases[] = {{"de", "DE"}, {"fr", "FR"}, {"ja", "JP"}, {"jp", "JP"}, {"en", nullptr}, {"ru", nullptr}, {"pt", nullptr}, {"zh", nullptr}, {"es", nullptr}, {"it", nullptr}, {"ko", nullptr}, {"xx", nullptr}};
    for (const Case& c : cases) {
        const LInstallTranslationInfo* offer = LInstallLanguageOfferFor(c.code);
        // EXPECT_STREQ accepts null and treats two nulls as equal, so a missing offer needs no
        // branch of its own.
        EXPECT_STREQ(c.offered, offer ? offer->code : nullptr) << c.code;
    }
    EXPECT_EQ(nullptr, LInstallTranslationInfoGet("zh")) << "zh reads as cn, which has texts but no translation";
    EXPECT_NE(nullptr, LInstallWizardLanguageStringsGet("CN"));
    // Lookups ignore case: JP finds the entry whose own code is written jp.
    const LInstallWizardLanguageStrings* jp = LInstallWizardLanguageStringsGet("JP");
    ASSERT_NE(nullptr, jp);
    EXPECT_STREQ("jp", jp->code);
    const LInstallWizardLanguageStrings* en = LInstallWizardLanguageStringsGet("en");
    ASSERT_NE(nullptr, en);
    EXPECT_STREQ("Would you like to download and install the English version of Ravelin FTP?", en->question);
    // The placeholder is part of the stored text. The version is filled in later by whoever shows
    // the link.
    EXPECT_STREQ("Download and install in English (v %s)", en->linkFormat);
    EXPECT_STREQ("Downloading Installer", en->progressTitle);
    EXPECT_STREQ("Downloading English installer", en->progressStatus);
    EXPECT_EQ(nullptr, LInstallWizardLanguageStringsGet("pt"));
}

TEST(InstallLanguage, LocaleLanguage)
{
    // All three start out cleared, so the language of the machine running the test cannot decide a
    // case.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    // LC_ALL wins over LC_MESSAGES, and that over LANG. An empty value counts as not set, so "",
    // "", "nl_NL@euro" gives nl. The code ends at the underscore, and with nothing set it is en. C
    // has no special meaning and comes back as c.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
    } cases[] = {{nullptr, nullptr, nullptr, "en"}, {nullptr, nullptr, "de_DE.UTF-8", "de"}, {nullptr, "fr_FR", "de_DE.UTF-8", "fr"}, {"ja_JP.eucJP", "fr_FR", "de_DE", "ja"}, {"", "", "nl_NL@euro", "nl"}, {nullptr, nullptr, "C", "c"}};
    for (const Case& c : cases) {
        // Every row sets all three, so no value carries over from the row before.
        all.Set(c.all);
        messages.Set(c.messages);
        lang.Set(c.lang);
        char code[16];
        LInstallLocaleLanguageCode(code);
        EXPECT_STREQ(c.code, code) << (c.lang ? c.lang : "-");
    }
}

// Runs the install job against a local HTTPS server, with cache, endpoints and launch record all
// inside the test home. The references below point into signedSite, which must therefore stay
// declared before them, because members are initialised in that order.
class TranslationJobTest : public ::testing::Test {
public:
    ServicesTestHome home;
    ScopedEnv endpoints{"RAVELIN_FTP_ENDPOINTS", nullptr};
    // With the folder pointing nowhere and the file set to the test authority in SetUp, the
    // system's own certificates play no part.
    ScopedEnv certFile{"SSL_CERT_FILE", nullptr}, certDir{"SSL_CERT_DIR", "/nonexistent"};
    SignedDownloadSite signedSite;
    TestSigningKey &ours = signedSite.ours, &foreign = signedSite.foreign;
    HttpTestServer& server = signedSite.server;
    std::string& site = signedSite.site;
    const LInstallTranslationInfo* german = LInstallTranslationInfoGet("de");

    void SetUp() override
    {
        const TestCertificates* certs = TestCertificates::Get();
        ASSERT_NE(nullptr, certs);
        certFile.Set(certs->ca.c_str());
        std::string error;
        ASSERT_TRUE(signedSite.Start(home.path, &error)) << error;
        // Parent first, since mkdir makes one level only.
        for (const char* folder : {"/components", "/components/de"})
            ASSERT_EQ(0, mkdir((site + folder).c_str(), 0755));
        PointHosts(server.Https(""));
        ASSERT_NE(nullptr, german);
    }
    void TearDown() override
    {
        // The variable is cleared before the reload, so later tests do not keep hosts that lead to
        // a stopped server.
        endpoints.Set(nullptr);
        LTarvoEndpointsReload();
    }
    void PointHosts(const std::string& base)
    {
        std::string file = home.path + "/endpoints";
        // Both host names get the same base, so whether a request finds the installer depends on
        // its path alone. The temporary stream closes the file before the reload reads it.
        std::ofstream(file) << "web-main = " << base << "\nweb-second = " << base << "\n";
        endpoints.Set(file.c_str());
        LTarvoEndpointsReload();
    }
    // The German installer on the second host only (the first answers 404).
    void PublishGerman(const TestSigningKey& key)
    {
        // Built from the inside out: a bundle signed with the given key, an image around it, and a
        // zip around that in the served folder. A second call publishes the new build under the
        // same address.
        std::string bundle = home.path + "/build/RavelinFTP.app";
        ASSERT_TRUE(MakeRecordingBundle(bundle, "RavelinFTP", "com.tarvosoftware.ravelinftp", key));
        ASSERT_TRUE(MakeFolderImage(home.path + "/build/image.dmg", bundle, "RavelinFTP.app"));
        ASSERT_TRUE(MakeZipOfFiles(site + "/components/de/ravelinftpmac_dei.zip",
                                   {{"RavelinFTP_i.dmg", home.path + "/build/image.dmg"}}));
    }
    // A file that is not there gives an empty string, which the callers take as nothing started
    // yet.
    std::string Launched()
    {
        std::ifstream in(home.path + "/launched");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string WaitLaunched()
    {
        // The program runs as a process of its own, so its record may come after the job has
        // returned. 200 rounds of 50 ms allow it 10 seconds, and the loop ends as soon as there is
        // text.
        for (int i = 0; i < 200 && Launched().empty(); i++)
            usleep(50000);
        return Launched();
    }
    std::vector<std::string> Caches() { return ServicesFolderNames(home.path + "/cache"); }
};

TEST_F(TranslationJobTest, TheSecondAddressServesAndTheProgramStarts)
{
    PublishGerman(ours);
    ServicesTestJob job;
    EXPECT_EQ(0, ProcessInstall(job, *german)) << job.error;
    EXPECT_EQ("ran \n", WaitLaunched());
    // Only the folder the program runs from stays, and it is private.
    std::vector<std::string> left = Caches();
    // Fatal, because left[0] is used below.
    ASSERT_EQ(1u, left.size());
    struct stat st;
    ASSERT_EQ(0, stat((home.path + "/cache/" + left[0]).c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
}

// The result tells the cases apart: 2 for a failure and 1 for a stopped job. Each case changes one
// thing only, and the cache must be empty after each.
TEST_F(TranslationJobTest, FailuresStartNothingAndLeaveNothing)
{
    PublishGerman(foreign);
    ServicesTestJob badSignature;
    EXPECT_EQ(2, ProcessInstall(badSignature, *german));
    EXPECT_TRUE(Caches().empty());

    // Published again with the right key, so the stop signal, given before the job begins, is the
    // only reason left to end it.
    PublishGerman(ours);
    ServicesTestJob stopped;
    stopped.stopSignal.Signal();
    EXPECT_EQ(1, ProcessInstall(stopped, *german));
    EXPECT_TRUE(Caches().empty());

    // The installer on offer is still the good one. Only the server's certificate is now from an
    // authority the job does not accept.
    PointHosts(server.HttpsUntrusted(""));
    ServicesTestJob untrusted;
    EXPECT_EQ(2, ProcessInstall(untrusted, *german));
    EXPECT_EQ("The installer could not be downloaded.", untrusted.error);
    EXPECT_TRUE(Caches().empty());
    // A program started by mistake would write its record a little later, so the check waits
    // first. One look covers all three jobs, as they share the same home.
    usleep(200000);
    EXPECT_EQ("", Launched());
}

}  // namespace
