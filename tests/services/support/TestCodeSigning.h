// Signing fixture bundles for tests, with keys made by the openssl command line at test time.
#pragma once

#include <string>
#include <vector>

struct TestSigningKey {
    std::string certificate;  // PEM, self-signed
    std::string privateKey;   // PEM
};

// Makes a fresh P-256 key and certificate in folder under name; false when openssl failed.
bool MakeTestSigningKey(const std::string& folder, const std::string& name, TestSigningKey& key);

// Writes a bundle at bundle from entries "path=text" (a file, mode 0644), "path->target" (a link)
// or "path/" (a folder); parent folders are made as needed. Contents/ always exists.
bool MakeTestBundle(const std::string& bundle, const std::vector<std::string>& entries);

// Writes the manifest of everything below bundle (hashes by sha256sum) and signs it with
// openssl cms into a detached DER signature.
bool SignTestBundle(const std::string& bundle, const TestSigningKey& key);

// Runs argv (argv[0] absolute) and gives its exit status (-1 when it could not run); out, when
// given, receives its standard output.
int RunTestTool(const std::vector<std::string>& argv, std::string* out = nullptr);
