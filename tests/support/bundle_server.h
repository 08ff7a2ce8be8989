#pragma once
// Starts tests/support/bundle_server.py on the loopback address for one test and stops it
// with SIGTERM at the end. Needs VELLORY_PYTHON3 and VELLORY_BUNDLE_SERVER (the
// interpreter and the script) defined by the test's CMakeLists.txt.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellory::test {

class BundleServer {
 public:
  // Serves the files of root under /files/; with tls, HTTPS with a certificate made in
  // workDir (see certFile()).
  BundleServer(const std::string& root, const std::string& workDir, bool tls = false)
      : log_(workDir + "/requests.log") {
    std::filesystem::create_directories(workDir);
    std::ofstream(log_).flush();
    int out[2];
    if (::pipe(out) != 0) {
      error_ = "pipe failed";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      // The server goes with the test process, even when that one crashes.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      if (tls) {
        ::execl(VELLORY_PYTHON3, VELLORY_PYTHON3, VELLORY_BUNDLE_SERVER, "--root", root.c_str(), "--log",
                log_.c_str(), "--tls", workDir.c_str(), static_cast<char*>(nullptr));
      } else {
        ::execl(VELLORY_PYTHON3, VELLORY_PYTHON3, VELLORY_BUNDLE_SERVER, "--root", root.c_str(), "--log",
                log_.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (word == "PORT") words >> port_;
      else if (word == "CLOSED") words >> closedPort_;
      else if (word == "CERT") words >> cert_;
    }
    if (port_ == 0) error_ = "the test server did not start (said \"" + line + "\")";
  }

  ~BundleServer() { stop(); }
  BundleServer(const BundleServer&) = delete;
  BundleServer& operator=(const BundleServer&) = delete;

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  const std::string& certFile() const { return cert_; }

  // An address on this server: url("/files/hair").
  std::string url(const std::string& path) const {
    return std::string(cert_.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // An address where nothing answers.
  std::string closedUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(closedPort_) + path;
  }
  // How many requests asked for exactly this path.
  int hits(const std::string& path) const {
    std::ifstream in(log_);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line == path;
    return n;
  }
  int totalHits() const {
    std::ifstream in(log_);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

 private:
  std::string log_;
  pid_t pid_ = -1;
  int port_ = 0;
  int closedPort_ = 0;
  std::string cert_;
  std::string error_;
};

}  // namespace vellory::test
