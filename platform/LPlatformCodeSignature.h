// Code signatures of application bundles, checked with OpenSSL; every doubt answers false.
//
// A signed bundle holds Contents/_CodeSignature/CodeResources, a manifest of every entry below
// the bundle, and Contents/_CodeSignature/CodeSignature, a detached CMS signature (DER) of that
// manifest carrying its signer's certificate. The manifest's first line is
// "ravelin-code-resources 1"; each further line is one entry, its fields split by tabs:
//   dir  <mode> -        <path>
//   file <mode> <sha256> <path>
//   link <mode> <target> <path>
// with mode in octal (the permission bits), the SHA-256 in lowercase hexadecimal and path
// relative to the bundle. The _CodeSignature folder and its two files are not listed.
#pragma once

// True when bundle's signature verifies, its manifest lists exactly the entries present, every
// file's hash and every mode matches and no link leads outside the bundle.
bool LPlatformCodeSignatureIsValid(const char* bundle);

// True when candidate is valid (above) and signed with the same public key as runningBundle,
// whose own signature must verify. An unsigned running bundle gives false.
bool VerifySameDeveloper(const char* candidate, const char* runningBundle);
