/*
 * Runs helper programs for the benchmarks. Start forks a Python test server and reads its
 * key=value lines into info until it prints "ready". The pipe to its standard input stays open
 * until Stop, which closes it and then waits for the process to exit. BenchmarkRun runs any other
 * command to its end.
 */
#include "BenchmarkFtpServer.h"

#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

bool BenchmarkFtpServer::Start(const char* kind, const char* tls, const char* extra)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        const std::string helper = std::string(RAVELIN_SOURCE_DIR) + "/tests/support/ftpservers.py";
        // With extra null the argument list simply ends there.
        execl("/usr/bin/python3", "python3", helper.c_str(), "serve", kind, "--tls", tls, extra, (char*)nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // Kept open for the server's whole life; Stop closes it before waiting.
    toChild = in[1];
    FILE* f = fdopen(out[0], "r");
    char line[1024];
    while (f && fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strcmp(line, "ready") == 0) {
            fclose(f);
            return true;
        }
        if (strncmp(line, "error=", 6) == 0) fprintf(stderr, "%s: %s\n", kind, line + 6);
        if (const char* eq = strchr(line, '=')) info[std::string(line, eq - line)] = eq + 1;
    }
    if (f) fclose(f);
    return false;
}

void BenchmarkFtpServer::Stop()
{
    if (toChild >= 0) close(toChild);
    toChild = -1;
    if (pid > 0) waitpid(pid, nullptr, 0);
    pid = -1;
}

int BenchmarkRun(const char* const* argv)
{
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execvp(argv[0], (char* const*)argv);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
