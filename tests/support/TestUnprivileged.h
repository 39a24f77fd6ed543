// Runs part of a test as an ordinary user: file permissions hold for it even when the tests run
// as root.
#pragma once

#include <functional>

// Runs body in a child process and gives its result (0-255). When this process is root the child
// first hands ownedTree (when given: a folder and everything in it) to the user "nobody" and
// becomes that user; otherwise it runs as it is. -1 when the child could not be run or could
// not become "nobody". body must not use test assertions: it reports through its result.
int RunUnprivileged(const std::function<int()>& body, const char* ownedTree = nullptr);
