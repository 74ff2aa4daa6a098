#pragma once
// Runs a body in a forked child process, as a separate run of the program
// would: it starts from the parent's state at the fork and shares nothing
// written afterwards. The body's result is the child's exit status.

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>

namespace utils_test {

inline int runInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 100;
    try {
      code = body();
    } catch (const std::exception&) {
      code = 101;
    }
    ::_exit(code);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

}  // namespace utils_test
