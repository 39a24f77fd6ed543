// Helpers of the HTTP client tests: the shared test server, a temporary folder, file contents,
// the server's request log and a job that stops at the first progress.
#pragma once

#include <string>
#include <vector>

#include "support/HttpTestServer.h"
#include "TestJob.h"

// The shared server, or a test failure (and null) when it could not start.
HttpTestServer* HttpServer();

// A fresh folder under /tmp, removed with everything in it by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Names() const;  // sorted, without "." and ".."

private:
    std::string path_;
};

bool ReadWholeFile(const std::string& path, std::string* content);
bool WriteWholeFile(const std::string& path, const std::string& content);
// Percent-encodes every byte that is not a letter, digit, '-', '.', '_' or '~'.
std::string UrlEncode(const std::string& text);
// The server's request log ("LISTENER PATH" lines), fetched with a plain socket (not the client
// under test).
std::string HttpServerLog();
// GET path from the plain port with a plain socket: the body, or "" when there is none.
std::string HttpServerGetBody(const std::string& path);

// Stops at the first SetProgress above 0 and remembers the last fraction.
class StopOnProgressJob : public TestJob {
public:
    void SetProgress(double fraction) override
    {
        last = fraction;
        if (fraction > 0) Stop();
    }
    double last = -1;
};

// Remembers every fraction.
class ProgressJob : public TestJob {
public:
    void SetProgress(double fraction) override { fractions.push_back(fraction); }
    std::vector<double> fractions;
};
