#pragma once
// Runs work in a forked child and kills it with SIGKILL a given time after the child says
// it is ready, to look at what a crash at an arbitrary moment leaves on disk.

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine::test {

// childBody runs in the child and must call ready() once; it should never return (it loops
// until killed). Returns false when the child ended on its own or could not be started.
inline bool runAndKill(const std::function<void(const std::function<void()>& ready)>& childBody,
                       std::chrono::microseconds delayAfterReady) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(fds[0]);
    const int writeFd = fds[1];
    childBody([writeFd] {
      const char byte = 1;
      if (::write(writeFd, &byte, 1) != 1) ::_exit(3);
      ::close(writeFd);
    });
    ::_exit(2);
  }
  ::close(fds[1]);
  char byte = 0;
  const bool gotReady = ::read(fds[0], &byte, 1) == 1;
  ::close(fds[0]);
  if (gotReady) std::this_thread::sleep_for(delayAfterReady);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return gotReady && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace engine::test
