// The child of DownloadInChild: a writer opened, a few bytes written, its temporary name sent back.
#include "DownloadInChild.h"

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/LDownloadFileWriter.h"

bool DownloadInChild::Start(const std::string& path)
{
    int ready[2], go[2];
    if (pipe(ready) != 0) return false;
    if (pipe(go) != 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Only its own pipes stay open, so that another child's pipe never keeps it waiting.
        for (int fd = 3; fd < 1024; fd++)
            if (fd != ready[1] && fd != go[0]) close(fd);
        LDownloadFileWriter file;
        if (!file.Open(path.c_str(), 500) || !file.Write("partial", 7)) _exit(1);
        const char* name = file.TempName();
        if (write(ready[1], name, strlen(name)) != (ssize_t)strlen(name)) _exit(1);
        close(ready[1]);
        char c;
        while (read(go[0], &c, 1) > 0) {
        }
        file.Discard();
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    if (pid_ < 0) {
        close(ready[0]);
        return false;
    }
    char name[64];
    ssize_t n = read(ready[0], name, sizeof name - 1);
    close(ready[0]);
    if (n <= 0) return false;
    temp_.assign(name, (size_t)n);
    return true;
}

void DownloadInChild::Kill()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

DownloadInChild::~DownloadInChild()
{
    if (go_ >= 0) close(go_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}
