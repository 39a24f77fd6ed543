// The multipart upload against the local HTTP and HTTPS test server, which checks every received
// byte against the local file and the exact multipart form (201 when it all matches).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <random>
#include <string>

#include "net/LHTTPPostFileAsFormData.h"
#include "net/LHTTPSocket.h"
#include "support/HttpTestHelpers.h"

namespace {

// The same seed gives the same bytes on every platform, because the standard fixes the output of
// mt19937, so a failed upload can be repeated. The low byte of each number is kept; the data can
// hold zero bytes, CR and LF, which text handling would damage.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = (char)(gen() & 0xFF);
    return s;
}

// Tells the server which local file, file name and type to compare the upload with. Each value is
// encoded, since the spaces, ";" and "=" in a type such as "text/plain; charset=utf-8" must stay
// inside it.
std::string UploadPath(const std::string& file, const std::string& name, const std::string& type)
{
    return "/upload?file=" + UrlEncode(file) + "&name=" + UrlEncode(name) + "&type=" + UrlEncode(type);
}

// name is the file name announced in the form. It is independent of the local file, which is
// called upload.bin for every case.
struct UploadCase {
    size_t size;
    const char* name;
    const char* type;
};

TEST(LHTTPPostFileAsFormData, ServerReceivesTheFileByteForByte)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    // 4095, 4096 and 4097 surround a power of two, and 1048579 is 1048576 + 3, a large file with a
    // short tail. The hex escapes in the last name end where they should because "s" and "." are
    // not hex digits.
    const UploadCase cases[] = {
        {0, "empty.txt", "text/plain"},
        {1, "one.bin", "application/octet-stream"},
        {4095, "a.log", "text/plain; charset=utf-8"},
        {4096, "b.log", "text/plain"},
        {4097, "c.log", "text/plain"},
        {1048579, "report with spaces.zip", "application/zip"},
        {300, "R\xC3\xA9sum\xC3\xA9.txt", "text/plain"},  // a UTF-8 name goes as it is
    };
    TempFolder dir;
    // The seed runs on across both loops, from 1 to 14, so successive non-empty uploads have
    // different content although they reuse one local name.
    unsigned seed = 1;
    for (bool tls : {false, true}) {
        for (const UploadCase& c : cases) {
            SCOPED_TRACE(std::string(tls ? "https " : "http ") + std::to_string(c.size));
            std::string file = dir.File("upload.bin");
            ASSERT_TRUE(WriteWholeFile(file, RandomBytes(c.size, seed++)));
            std::string path = UploadPath(file, c.name, c.type);
            std::string url = tls ? server->Https(path) : server->Http(path);
            ProgressJob job;
            // -1 is no valid status, so a call that returned 0 without setting it would be
            // noticed.
            int status = -1;
            ASSERT_EQ(0, ProcessHTTPPostFileAsFormData(job, url.c_str(), file.c_str(), c.name, c.type, status, 5000))
                << LHTTPGetLastErrorText();
            EXPECT_EQ(201, status);  // the server's byte-for-byte check passed
            // An empty file may finish without a progress report. Any other must end on exactly
            // 1.0, so the last piece has to be counted as well.
            if (c.size > 0) {
                ASSERT_FALSE(job.fractions.empty());
                EXPECT_DOUBLE_EQ(1.0, job.fractions.back());
            }
        }
    }
}

TEST(LHTTPPostFileAsFormData, EmptyFileSendsThePartHeadAndTheClosingBoundary)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string file = dir.File("empty");
    ASSERT_TRUE(WriteWholeFile(file, ""));
    std::string path = UploadPath(file, "e.txt", "text/plain");
    TestJob job;
    int status = -1;
    ASSERT_EQ(0, ProcessHTTPPostFileAsFormData(job, server->Http(path).c_str(), file.c_str(), "e.txt", "text/plain",
                                               status, 5000));
    EXPECT_EQ(201, status);
    // The boundary macro expands to a string literal, which the compiler joins with its
    // neighbours. This text is the complete part head, including the empty line after which the
    // file's bytes would start.
    const std::string part = "--" kLHTTPMultipartBoundary
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"e.txt\"\r\n"
                             "Content-Type: text/plain\r\n\r\n";
    const std::string closing = "\r\n--" kLHTTPMultipartBoundary "--\r\n";
    // The closing text has 8 bytes around the boundary: CR LF, two dashes, two dashes, CR LF. 35
    // therefore fixes the boundary at 27 characters. Another boundary length needs this number and
    // the one in the expected Content-Length changed.
    ASSERT_EQ(35u, closing.size());
    // The whole request is compared as one text, so order, spacing and line ends of the head count
    // too. Content-Length covers the part head and the closing boundary; the file adds 0.
    EXPECT_EQ("POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server->PlainPort()) +
                  "\r\nContent-Type: multipart/form-data; boundary=" kLHTTPMultipartBoundary "\r\nContent-Length: " +
                  std::to_string(part.size() + 35) + "\r\n\r\n" + part + closing,
              HttpServerGetBody("/last/upload"));
}

TEST(LHTTPPostFileAsFormData, StopDuringTheUpload)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string file = dir.File("big.bin");
    ASSERT_TRUE(WriteWholeFile(file, RandomBytes(1 << 20, 7)));
    for (bool tls : {false, true}) {
        std::string path = UploadPath(file, "big.bin", "application/octet-stream");
        StopOnProgressJob job;
        int status = -1;
        EXPECT_EQ(1, ProcessHTTPPostFileAsFormData(job, (tls ? server->Https(path) : server->Http(path)).c_str(),
                                                   file.c_str(), "big.bin", "application/octet-stream", status, 5000));
        EXPECT_EQ(0, status);
        EXPECT_GT(job.last, 0.0);
        // The file has 1048576 bytes, so a fraction below 0.01 stands for at most 10485 of them.
        // The stop must be noticed between pieces, not at the end of the upload.
        EXPECT_LT(job.last, 0.01);  // stopped after the first piece
    }
    TestJob stopped;
    // A job that is stopped before the call must also give 1, the result for a stop, and not 2 for
    // a failure.
    stopped.Stop();
    int status = -1;
    EXPECT_EQ(1, ProcessHTTPPostFileAsFormData(stopped, server->Http("/upload").c_str(), file.c_str(), "b", "t", status,
                                               5000));
}

TEST(LHTTPPostFileAsFormData, RefusedBeforeAnythingIsSent)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string file = dir.File("f.txt");
    ASSERT_TRUE(WriteWholeFile(file, "data"));
    struct Case {
        std::string url, local, name, type;
    };
    const std::string url = server->Http("/upload?tag=refused");
    // Each row spoils one argument of an otherwise valid call. In the third, the name placed
    // between the quotes of filename="..." would read filename="a"; name="other" and so add a
    // parameter to the part.
    const Case cases[] = {
        {url, file, "a\r\nContent-Type: text/html", "text/plain"},  // part headers injected by the name
        {url, file, "a\nb", "text/plain"},
        {url, file, "a\"; name=\"other", "text/plain"},  // a quote ends the name's parameter
        {url, file, "a.txt", "text/plain\r\nX-Injected: 1"},
        {url + "\r\nX-Injected: 1", file, "a.txt", "text/plain"},
        {url, dir.File("missing.txt"), "a.txt", "text/plain"},
        {url, dir.path(), "a.txt", "text/plain"},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " | " + c.type + " | " + c.local);
        TestJob job;
        int status = -1;
        EXPECT_EQ(2, ProcessHTTPPostFileAsFormData(job, c.url.c_str(), c.local.c_str(), c.name.c_str(), c.type.c_str(),
                                                   status, 5000));
        // status started at -1, so the call itself must set it to 0 when no answer was received.
        EXPECT_EQ(0, status);
    }
    // A file another writer holds locked.
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock is held through a separate open file description, so the upload's own open of the
    // file conflicts with it even within one process.
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    TestJob job;
    int status = -1;
    EXPECT_EQ(2, ProcessHTTPPostFileAsFormData(job, url.c_str(), file.c_str(), "a.txt", "text/plain", status, 5000));
    close(fd);
    // The tag is part of every address used above, so this one search covers the table and the
    // locked file.
    EXPECT_EQ(std::string::npos, HttpServerLog().find("tag=refused"));
}

TEST(LHTTPPostFileAsFormData, HttpsCertificateIsChecked)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string file = dir.File("f.txt");
    ASSERT_TRUE(WriteWholeFile(file, "secret report"));
    TestJob job;
    int status = -1;
    // Path, name and type are those of a valid upload, which leaves the certificate as the reason
    // for the failure; the check of the error text confirms it.
    std::string url = server->HttpsUntrusted(UploadPath(file, "f.txt", "text/plain"));
    EXPECT_EQ(2, ProcessHTTPPostFileAsFormData(job, url.c_str(), file.c_str(), "f.txt", "text/plain", status, 5000));
    EXPECT_NE(std::string::npos, std::string(LHTTPGetLastErrorText()).find("certificate")) << LHTTPGetLastErrorText();
}

TEST(LHTTPPostFileAsFormData, AnswerThatIsNotHttpFails)
{
    HttpTestServer* server = HttpServer();
    ASSERT_TRUE(server);
    TempFolder dir;
    std::string file = dir.File("f.txt");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    TestJob job;
    int status = -1;
    EXPECT_EQ(2, ProcessHTTPPostFileAsFormData(job, server->Http("/nothttp").c_str(), file.c_str(), "f.txt",
                                               "text/plain", status, 5000));
    // Without a readable status line there is no code to report, so status must be 0 and not keep
    // its start value.
    EXPECT_EQ(0, status);
}

}  // namespace
