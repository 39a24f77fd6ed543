/*
 * Supplies HTTP tests with the shared server, a temporary folder, whole-file access and a
 * bare-socket GET. Failures show as null, false or an empty result, so callers have to check what
 * they get.
 */
#include "HttpTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "support/TestFileTree.h"

HttpTestServer* HttpServer()
{
    HttpTestServer* s = HttpTestServer::Shared();
    // ADD_FAILURE marks the test as failed but lets it run on, so the caller must still handle
    // null.
    if (!s) ADD_FAILURE() << "the HTTP test server did not start";
    return s;
}

TempFolder::TempFolder()
{
    char dir[] = "/tmp/ravelin-http-XXXXXX";
    // If no folder can be made, path_ stays empty and the destructor removes nothing.
    if (mkdtemp(dir)) path_ = dir;
}

TempFolder::~TempFolder()
{
    if (!path_.empty() && !TestRemoveTree(path_)) fprintf(stderr, "could not remove %s\n", path_.c_str());
}

std::vector<std::string> TempFolder::Names() const
{
    std::vector<std::string> names;
    DIR* d = opendir(path_.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    // readdir gives no fixed order; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadWholeFile(const std::string& path, std::string* content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // For an empty file this sets the fail state of s, yet the content is "" and the result true,
    // as only opening the file decides.
    s << in.rdbuf();
    *content = s.str();
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), (std::streamsize)content.size());
    return (bool)out;
}

std::string UrlEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 give valid table indexes: 0xE9 becomes "%E9" from 14 and
    // 9.
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += (char)c;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpServerGetBody(const std::string& path)
{
    HttpTestServer* server = HttpTestServer::Shared();
    if (!server) return "";
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    timeval tv = {5, 0};
    // Each recv waits at most five seconds, so a silent server cannot hang the test.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(server->PlainPort());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, (sockaddr*)&a, sizeof a) == 0) {
        std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == (ssize_t)request.size()) {
            char buf[65536];
            ssize_t n;
            // Reads until the server closes; no Content-Length is looked at.
            while ((n = recv(fd, buf, sizeof buf, 0)) > 0)
                answer.append(buf, (size_t)n);
        }
    }
    close(fd);
    // The first blank line ends the headers, and later ones belong to the body. A failed
    // connection leaves answer empty and ends here as "".
    size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

std::string HttpServerLog() { return HttpServerGetBody("/log"); }
