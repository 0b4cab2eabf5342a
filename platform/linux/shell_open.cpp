#include "platform/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velmora::platform {

bool ShellOpen(const std::string& target) {
  // xdg-open runs in a grandchild, so that nothing waits for the browser and no zombie
  // is left: the child only starts it and ends at once.
  const pid_t child = ::fork();
  if (child < 0) {
    return false;
  }
  if (child == 0) {
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()),
                          nullptr};
    pid_t opener = 0;
    const int error = ::posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
    ::_exit(error == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora::platform
