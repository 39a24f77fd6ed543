// Fixture bundles signed through the openssl and sha256sum programs.
#include "TestCodeSigning.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

// Forks and runs the program directly, without a shell or a PATH search. Standard error is
// dropped. A program that cannot be executed gives 127; -1 stands for a failed pipe, fork or wait,
// or for death by a signal.
int RunTestTool(const std::vector<std::string>& argv, std::string* out)
{
    int fds[2];
    // Close-on-exec removes the child's two original pipe ends at execv. The copy that dup2 puts
    // on descriptor 1 does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers inherited from the test program.
        _exit(127);
    }
    // The parent's write end must be closed, or the read loop would never see the end of the
    // output.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Reads to the end before waiting: a child with more output than the pipe holds would
    // otherwise block while the parent waits for it.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MakeTestSigningKey(const std::string& folder, const std::string& name, TestSigningKey& key)
{
    key.certificate = folder + "/" + name + ".crt";
    key.privateKey = folder + "/" + name + ".key";
    return RunTestTool({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-nodes", "-days", "2", "-subj", "/CN=" + name, "-keyout", key.privateKey, "-out",
                        key.certificate}) == 0;
}

namespace {
// Makes each folder that is followed by a slash, so the last part is made only when path ends in
// one. "/t/A.app/x" makes /t and /t/A.app; "/t/A.app/x/" makes x too. The search starts at 1 to
// pass over the leading slash.
bool MakeParents(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Adds one tab-separated line per entry: kind, octal mode, a digest, link target or "-", and the
// path below root. A folder's line comes before those of its contents. On failure ok turns false
// and the lines may be incomplete, so the caller must drop them.
void ListTree(const std::string& root, const std::string& relative, std::vector<std::string>& lines, bool& ok)
{
    std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        ok = false;
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(dir);
    // readdir gives no fixed order; sorting makes the manifest the same for the same tree.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = relative.empty() ? name : relative + "/" + name;
        // The signature folder cannot list itself, and leaving it out lets a bundle be signed
        // again. Only this exact path is skipped, not a folder of the same name deeper down.
        if (path == "Contents/_CodeSignature") continue;
        std::string full = root + "/" + path;
        struct stat st;
        // lstat, so a link is recorded as a link and a link to a folder is not entered.
        if (lstat(full.c_str(), &st) != 0) {
            ok = false;
            return;
        }
        char mode[8];
        snprintf(mode, sizeof mode, "%o", (unsigned)(st.st_mode & 07777));
        if (S_ISDIR(st.st_mode)) {
            lines.push_back(std::string("dir\t") + mode + "\t-\t" + path);
            ListTree(root, path, lines, ok);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            ssize_t n = readlink(full.c_str(), target, sizeof target - 1);
            if (n <= 0) ok = false;
            lines.push_back(std::string("link\t") + mode + "\t" + std::string(target, n > 0 ? (size_t)n : 0) + "\t" + path);
        } else if (!S_ISREG(st.st_mode)) {
            // A fifo, socket or device is listed without being read, since opening a fifo could
            // block.
            lines.push_back(std::string("file\t") + mode + "\t" + std::string(64, '0') + "\t" + path);
        } else {
            std::string out;
            if (RunTestTool({"/usr/bin/sha256sum", full}, &out) != 0 || out.size() < 64) ok = false;
            // sha256sum prints the 64 hex digits first, then the file name.
            lines.push_back(std::string("file\t") + mode + "\t" + out.substr(0, 64) + "\t" + path);
        }
    }
}
}  // namespace

bool MakeTestBundle(const std::string& bundle, const std::vector<std::string>& entries)
{
    if (!MakeParents(bundle + "/Contents/")) return false;
    for (const std::string& e : entries) {
        // The arrow is looked for first and anywhere in the entry, so a file's text must not
        // contain "->". Only the first "=" splits, so the text may hold more of them.
        size_t arrow = e.find("->");
        size_t equals = e.find('=');
        std::string path = bundle + "/" + e.substr(0, arrow != std::string::npos ? arrow : equals);
        // For a "path/" entry this call does all the work, as the path ends in a slash.
        if (!MakeParents(path)) return false;
        if (arrow != std::string::npos) {
            if (symlink(e.substr(arrow + 2).c_str(), path.c_str()) != 0) return false;
        } else if (equals != std::string::npos) {
            std::ofstream(path, std::ios::binary) << e.substr(equals + 1);
            // Sets the mode whatever the umask is, because the manifest records it. It also fails
            // when the file could not be created.
            if (chmod(path.c_str(), 0644) != 0) return false;
        }
    }
    return true;
}

bool SignTestBundle(const std::string& bundle, const TestSigningKey& key)
{
    std::vector<std::string> lines;
    bool ok = true;
    ListTree(bundle, "", lines, ok);
    std::string folder = bundle + "/Contents/_CodeSignature";
    if (!ok || (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)) return false;
    std::string manifest = folder + "/CodeResources";
    {
        // The inner block closes the file before openssl reads it.
        std::ofstream file(manifest, std::ios::binary | std::ios::trunc);
        file << "ravelin-code-resources 1\n";
        for (const std::string& line : lines)
            file << line << "\n";
        if (!file) return false;
    }
    return RunTestTool({"/usr/bin/openssl", "cms", "-sign", "-binary", "-in", manifest, "-signer", key.certificate,
                        "-inkey", key.privateKey, "-outform", "DER", "-out", folder + "/CodeSignature"}) == 0;
}
