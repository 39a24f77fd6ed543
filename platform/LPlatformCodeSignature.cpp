// Checking a bundle's manifest and its detached CMS signature.
#include "LPlatformCodeSignature.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

const char kSignatureFolder[] = "Contents/_CodeSignature";
const char kManifestName[] = "CodeResources";
const char kSignatureName[] = "CodeSignature";
const char kManifestHeader[] = "ravelin-code-resources 1";
// 16 MiB for the manifest and 1 MiB for the signature: both are read whole into memory before
// anything is verified, and both sizes fit the int that BIO_new_mem_buf takes.
const size_t kManifestLimit = 16u << 20;
const size_t kSignatureLimit = 1u << 20;

struct Entry {
    char kind = 0;  // 'd', 'f' or 'l'
    unsigned mode = 0;
    std::string value;  // the hash of a file, the target of a link
};

using Manifest = std::map<std::string, Entry>;

// The whole regular file at path (no link followed), at most limit bytes.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& out)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO; fstat on the open descriptor then turns
    // away whatever is not a regular file. O_NOFOLLOW refuses a link only as the last component of
    // the path.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (size_t)st.st_size <= limit;
    out.clear();
    char buffer[65536];
    while (ok) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buffer, (size_t)n);
        // The size from fstat may be out of date by now, so a file that grows while it is read
        // still stops at the limit.
        if (out.size() > limit) ok = false;
    }
    close(fd);
    return ok;
}

// Feeds the file to the digest in blocks, without a size limit, and opens it under the same rules
// as ReadSmallFile. hex gets 64 lowercase digits (the byte 0xaf gives "af"), the form
// ParseManifest demands, and stays as it was on failure.
bool Sha256OfFile(const std::string& path, std::string& hex)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    char buffer[65536];
    while (ok) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = EVP_DigestUpdate(ctx, buffer, (size_t)n) == 1;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    close(fd);
    if (!ok) return false;
    static const char digits[] = "0123456789abcdef";
    hex.clear();
    for (unsigned i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return true;
}

// A relative path of plain components: no empty, "." or ".." part, no control character.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.back() == '/') return false;
    size_t start = 0;
    // The bound is <= so that the part after the last slash is looked at: "a/b" is read at 0 and
    // 2, then start becomes 4 and the loop ends. "a//b" yields an empty part and fails.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Fills manifest from the text, keyed by path, and answers false at the first line that departs
// from the format; manifest may then hold the earlier lines. A header without further lines parses
// to an empty map.
bool ParseManifest(const std::string& text, Manifest& manifest)
{
    size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos || text.compare(0, headerEnd, kManifestHeader) != 0) return false;
    if (text.back() != '\n') return false;
    size_t start = headerEnd + 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        // The split keeps empty fields, so an empty line gives one field and a tab inside a target
        // or path gives a fifth; both fail here.
        if (fields.size() != 4) return false;
        Entry entry;
        if (fields[0] == "dir")
            entry.kind = 'd';
        else if (fields[0] == "file")
            entry.kind = 'f';
        else if (fields[0] == "link")
            entry.kind = 'l';
        else
            return false;
        const std::string& mode = fields[1];
        if (mode.empty() || mode.size() > 4 || mode.find_first_not_of("01234567") != std::string::npos) return false;
        entry.mode = (unsigned)strtoul(mode.c_str(), nullptr, 8);
        entry.value = fields[2];
        if (entry.kind == 'd' && entry.value != "-") return false;
        if (entry.kind == 'f' &&
            (entry.value.size() != 64 || entry.value.find_first_not_of("0123456789abcdef") != std::string::npos))
            return false;
        if (entry.kind == 'l' && entry.value.empty()) return false;
        const std::string& path = fields[3];
        if (!IsPlainRelativePath(path)) return false;
        // sizeof counts the closing zero: 24 for the 23 characters of the name, which is the
        // length of the name with its slash. The folder and what lies in it are thus refused,
        // while "Contents/_CodeSignatureX" may be listed.
        if (path == kSignatureFolder || path.compare(0, sizeof kSignatureFolder, std::string(kSignatureFolder) + "/") == 0)
            return false;
        // emplace does not replace, so a path listed twice is an error instead of one line
        // silently winning.
        if (!manifest.emplace(path, entry).second) return false;
    }
    return true;
}

// True when the link at relative path linkPath, pointing at target, stays inside the bundle.
// The link's own folders are real folders (links are never entered), so leading ".." parts are
// exact; a ".." after a name could climb out of whatever a link there leads to, so it is refused.
bool LinkStaysInside(const std::string& linkPath, const std::string& target)
{
    if (target.empty() || target[0] == '/') return false;
    bool named = false;
    for (size_t start = 0; start <= target.size();) {
        size_t end = target.find('/', start);
        if (end == std::string::npos) end = target.size();
        std::string part = target.substr(start, end - start);
        start = end + 1;
        if (part == "..") {
            if (named) return false;
        } else if (!part.empty() && part != ".") {
            named = true;
        }
    }
    std::vector<std::string> parts;
    size_t slash = linkPath.rfind('/');
    // Second pass, from the link's own folder: for Contents/MacOS/run and the target "../lib/x"
    // the parts grow to Contents, MacOS, lose MacOS, and end as Contents, lib, x. With
    // "../../../x" the third ".." finds no part left and fails.
    std::string joined = (slash == std::string::npos ? std::string() : linkPath.substr(0, slash + 1)) + target;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    return true;
}

// Compares the tree below root with the manifest, removing each entry found; false at the first
// difference. The signature folder's two files are the only unlisted entries allowed.
bool CheckTree(const std::string& root, const std::string& relative, Manifest& manifest)
{
    std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool ok = true;
    std::vector<std::string> subfolders;
    while (struct dirent* e = readdir(dir)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string path = relative.empty() ? e->d_name : relative + "/" + e->d_name;
        std::string full = root + "/" + path;
        struct stat st;
        if (lstat(full.c_str(), &st) != 0) {
            ok = false;
            break;
        }
        if (path == kSignatureFolder) {
            if (!S_ISDIR(st.st_mode)) ok = false;
            continue;
        }
        // Here only names and file type are checked: the manifest cannot hold its own hash, and
        // the signature covers the manifest.
        if (relative == kSignatureFolder) {
            if ((strcmp(e->d_name, kManifestName) && strcmp(e->d_name, kSignatureName)) || !S_ISREG(st.st_mode))
                ok = false;
            continue;
        }
        auto it = manifest.find(path);
        // An entry on disk without a line in the manifest ends the check. A symbolic link on Linux
        // has the mode 0777, so that is what its line must carry.
        if (it == manifest.end() || it->second.mode != (st.st_mode & 07777)) {
            ok = false;
            break;
        }
        const Entry& entry = it->second;
        if (S_ISDIR(st.st_mode) && entry.kind == 'd') {
            subfolders.push_back(path);
        } else if (S_ISREG(st.st_mode) && entry.kind == 'f') {
            std::string hex;
            ok = Sha256OfFile(full, hex) && hex == entry.value;
        } else if (S_ISLNK(st.st_mode) && entry.kind == 'l') {
            char target[4096];
            ssize_t n = readlink(full.c_str(), target, sizeof target);
            // readlink adds no closing zero and cuts silently, so a target that fills the buffer
            // counts as too long.
            ok = n > 0 && (size_t)n < sizeof target && entry.value == std::string(target, (size_t)n) &&
                 LinkStaysInside(path, entry.value);
        } else {
            ok = false;
        }
        if (!ok) break;
        // What is left in the map after the walk is listed but not on disk; CheckBundle tests for
        // that. The reference entry is dead from here on.
        manifest.erase(it);
    }
    closedir(dir);
    if (ok && relative == "Contents") {
        // The signature folder is required, so descend into it even when it is listed nowhere.
        subfolders.push_back(kSignatureFolder);
    }
    for (const std::string& sub : subfolders) {
        if (!ok) break;
        ok = CheckTree(root, sub, manifest);
    }
    return ok;
}

struct CmsFree {
    void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// Verifies the detached signature of the bundle's manifest; on success gives the manifest text
// and the public key of its single signer.
bool VerifyManifestSignature(const std::string& bundle, std::string& manifestText, KeyPtr& signerKey)
{
    std::string folder = bundle + "/" + kSignatureFolder + "/";
    std::string signature;
    if (!ReadSmallFile(folder + kManifestName, kManifestLimit, manifestText) ||
        !ReadSmallFile(folder + kSignatureName, kSignatureLimit, signature) || signature.empty())
        return false;
    // The BIOs read straight from the strings without a copy, so signature and manifestText must
    // stay unchanged until CMS_verify is done.
    std::unique_ptr<BIO, BioFree> signatureBio(BIO_new_mem_buf(signature.data(), (int)signature.size()));
    std::unique_ptr<BIO, BioFree> contentBio(BIO_new_mem_buf(manifestText.data(), (int)manifestText.size()));
    if (!signatureBio || !contentBio) return false;
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    // Signed data whose content lies outside it is demanded, so that the bytes verified are those
    // of manifestText, which the caller parses.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || !CMS_is_detached(cms.get())) return false;
    // Trust comes from comparing keys with the running bundle, not from a certificate chain.
    unsigned flags = CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY;
    if (CMS_verify(cms.get(), nullptr, nullptr, contentBio.get(), nullptr, flags) != 1) return false;
    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    bool one = signers && sk_X509_num(signers) == 1;
    EVP_PKEY* key = one ? X509_get_pubkey(sk_X509_value(signers, 0)) : nullptr;
    // Frees only the stack; the certificates belong to cms. X509_get_pubkey gave a reference of
    // our own, which outlives cms in signerKey.
    sk_X509_free(signers);
    if (!key) return false;
    signerKey.reset(key);
    return true;
}

bool IsRealFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The order matters: the manifest is parsed only once its signature holds, and the tree is
// compared only with a parsed manifest. CheckTree finds extra or changed entries, manifest.empty()
// finds missing ones. signerKey may be set even when the answer is false.
bool CheckBundle(const char* bundle, KeyPtr& signerKey)
{
    if (!bundle || !*bundle) return false;
    std::string root(bundle);
    // lstat follows a link when the path ends in a slash, so slashes are cut before the folder
    // test; "/" alone stays.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (!IsRealFolder(root) || !IsRealFolder(root + "/Contents") || !IsRealFolder(root + "/" + kSignatureFolder))
        return false;
    std::string text;
    Manifest manifest;
    if (!VerifyManifestSignature(root, text, signerKey) || !ParseManifest(text, manifest)) return false;
    return CheckTree(root, "", manifest) && manifest.empty();
}

}  // namespace

// The key is dropped: true means that the bundle agrees with its own signature, whoever signed it.
bool LPlatformCodeSignatureIsValid(const char* bundle)
{
    KeyPtr key;
    return CheckBundle(bundle, key);
}

bool VerifySameDeveloper(const char* candidate, const char* runningBundle)
{
    if (!runningBundle || !*runningBundle) return false;
    KeyPtr ours;
    std::string text;
    std::string root(runningBundle);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // From the running bundle only the manifest signature is checked, not its tree; the candidate
    // gets the whole check.
    if (!VerifyManifestSignature(root, text, ours)) return false;
    KeyPtr theirs;
    if (!CheckBundle(candidate, theirs)) return false;
    return EVP_PKEY_eq(ours.get(), theirs.get()) == 1;
}
