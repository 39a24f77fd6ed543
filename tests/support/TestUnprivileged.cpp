/*
 * Runs the body in a forked child and brings its result back as the exit status, so the caller
 * keeps its own user. As root, the parent hands over the tree before the fork, and the child
 * changes its ids before the body runs.
 */
#include "TestUnprivileged.h"

#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

uid_t gOwner;
gid_t gGroup;

int GiveAway(const char* path, const struct stat*, int, struct FTW*)
{
    return lchown(path, gOwner, gGroup) == 0 ? 0 : 1;
}

}  // namespace

int RunUnprivileged(const std::function<int()>& body, const char* ownedTree)
{
    const bool root = geteuid() == 0;
    if (root) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) return -1;
        gOwner = nobody->pw_uid;
        gGroup = nobody->pw_gid;
        if (ownedTree && nftw(ownedTree, GiveAway, 16, FTW_PHYS) != 0) return -1;
    }
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The groups go first, because the right to change them is lost with the user id.
        if (root && (setgroups(0, nullptr) != 0 || setresgid(gGroup, gGroup, gGroup) != 0 ||
                     setresuid(gOwner, gOwner, gOwner) != 0 || geteuid() == 0))
            _exit(255);
        _exit(body() & 0xff);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}
