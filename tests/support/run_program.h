#pragma once
// Runs another program for a test and waits for it: its standard output and error are
// captured together. The child starts in `folder` with the test's environment, changed by
// `environment`: "NAME=value" sets a variable, a bare "NAME" removes it.

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vellory::test {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not start or did not exit
  std::string output;
};

inline ProgramRun runProgram(const std::vector<std::string>& args, const std::string& folder,
                             const std::vector<std::string>& environment = {}) {
  ProgramRun run;
  if (args.empty()) return run;
  int out[2];
  if (::pipe(out) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    for (const std::string& change : environment) {
      const std::size_t eq = change.find('=');
      if (eq == std::string::npos) ::unsetenv(change.c_str());
      else ::setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return run;
  }
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  return run;
}

}  // namespace vellory::test
