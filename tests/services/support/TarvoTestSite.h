// The maker's web hosts for the services tests: the HTTP test server with the fixture folder
// tests/services/data/tarvo-site (fictional pages and replies), and an endpoint override file
// (RAVELIN_FTP_ENDPOINTS) that points every maker host at its TLS port on 127.0.0.1.
#pragma once

#include "support/HttpTestServer.h"

#include <string>
#include <vector>

class TarvoTestSite {
public:
    struct Request {
        std::string listener;  // "plain", "tls" or "untrusted"
        std::string line;      // the request line
        std::string raw;       // head and body
    };

    // One site for the test program, started at the first call; null when it could not start.
    static TarvoTestSite* Shared();

    HttpTestServer& Server() { return server_; }
    // The TLS base URL, "https://127.0.0.1:PORT".
    std::string Base() const;
    // Points every maker endpoint at base (the TLS port unless given) and reloads them.
    void PointEndpointsAt(const std::string& base);
    void PointEndpointsAtSite() { PointEndpointsAt(Base()); }

    // From now on path answers status with body (null: the fixture file); status 0 removes it.
    bool Script(const std::string& path, int status, const char* body = nullptr);
    // Every request since the last Reset, in order.
    std::vector<Request> Requests();
    // Forgets the scripts and the requests.
    bool Reset();

private:
    bool Control(const std::string& pathAndQuery, std::string* body);
    HttpTestServer server_;
    std::string endpointsFile_;
};
