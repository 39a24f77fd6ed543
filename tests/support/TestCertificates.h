// The throwaway test CA and server certificates (made once per test program by
// tests/support/ftpservers.py in a temporary folder that is removed at exit).
#pragma once

#include <string>

struct TestCertificates {
    std::string dir;
    std::string ca;             // trusted test CA (PEM)
    std::string good, goodKey;  // 127.0.0.1 and localhost, from the test CA
    std::string expired, expiredKey;
    std::string wrongName, wrongNameKey;  // only wrong.invalid
    std::string untrusted, untrustedKey;  // from a CA that is not in ca

    // Null when the certificates could not be made (the reason goes to stderr).
    static const TestCertificates* Get();
};
