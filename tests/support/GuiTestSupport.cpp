#include "GuiTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

uint64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u;
}

pid_t SpawnWithIo(const char* const* argv, int in, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

pid_t GuiSpawn(const char* const* argv) { return SpawnWithIo(argv, -1, -1); }

int GuiWaitProcess(pid_t pid, unsigned timeoutMs) {
  if (pid <= 0) return -1;
  uint64_t due = NowMs() + timeoutMs;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0 && errno != EINTR) return -1;
    if (NowMs() >= due) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(5000);
  }
}

int GuiRun(const char* const* argv, unsigned timeoutMs) { return GuiWaitProcess(GuiSpawn(argv), timeoutMs); }

std::string GuiArtifactPath(const char* name) {
  if (!name || !*name) return std::string();
  for (const char* p = name; *p; p++) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.';
    if (!ok) return std::string();
  }
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return std::string();
  std::string dir = std::string(RAVELIN_BINARY_DIR) + "/test-artifacts";
  mkdir(dir.c_str(), 0755);
  return dir + "/" + name + ".png";
}

bool TakeScreenshot(const char* name) {
  std::string path = GuiArtifactPath(name);
  if (path.empty()) return false;
  std::string target = "png:" + path;
  // import, not xwd: xwd -root leaves out windows of another visual (the tip panels).
  const char* import[] = {"import", "-window", "root", target.c_str(), nullptr};
  if (GuiWaitProcess(SpawnWithIo(import, -1, -1), 30000) != 0) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char magic[8] = {0};
  size_t n = fread(magic, 1, sizeof magic, f);
  fclose(f);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n == 8 && memcmp(magic, kPng, 8) == 0;
}

pid_t GuiStartClick(int x, int y, int button) {
  char xs[16], ys[16], bs[8];
  snprintf(xs, sizeof xs, "%d", x);
  snprintf(ys, sizeof ys, "%d", y);
  snprintf(bs, sizeof bs, "%d", button);
  const char* argv[] = {"xdotool", "mousemove", xs, ys, "sleep", "0.2", "mousedown", bs, "sleep", "0.1", "mouseup", bs, nullptr};
  return GuiSpawn(argv);
}

pid_t GuiStartKey(const char* key) {
  const char* argv[] = {"xdotool", "key", key, nullptr};
  return GuiSpawn(argv);
}
