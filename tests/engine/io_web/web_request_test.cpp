// Web requests against file:// addresses and a real HTTP server on the loopback address:
// each callback runs exactly once from poll(), and every way a transfer can go wrong is
// an error with a readable reason.

#include "tests/engine/io_web/web_test_support.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;
using engine::test::pollUntil;

namespace {

struct Answer {
  int calls = 0;
  WebResponse response;
};

WebRequest::Callback recordInto(Answer& a) {
  return [&a](const WebResponse& r) {
    ++a.calls;
    a.response = r;
  };
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebRequestTest : public engine::test::WebTest {};

TEST_F(WebRequestTest, FileAddressAnswersFromALaterPollExactlyOnce) {
  Answer a;
  WebRequest::get("file://" + root() + "/good.bundle", recordInto(a));
  EXPECT_EQ(a.calls, 0) << "a callback must never run inside get()";
  ASSERT_TRUE(pollUntil([&] { return a.calls > 0; }));
  for (int i = 0; i < 3; ++i) WebRequest::poll();
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(a.response.ok()) << a.response.error;
  EXPECT_EQ(a.response.body, readAll(root() + "/good.bundle"));
  EXPECT_EQ(a.response.status, 0);
  EXPECT_EQ(WebRequest::pendingCount(), 0u);
}

TEST_F(WebRequestTest, MissingFileAndUnknownSchemeAreErrors) {
  Answer missing, scheme;
  WebRequest::get("file://" + root() + "/nothing-here", recordInto(missing));
  WebRequest::get("gopher://127.0.0.1/x", recordInto(scheme));
  ASSERT_TRUE(pollUntil([&] { return missing.calls && scheme.calls; }));
  EXPECT_FALSE(missing.response.ok());
  EXPECT_FALSE(scheme.response.ok());
  EXPECT_EQ(missing.calls + scheme.calls, 2);
}

TEST_F(WebRequestTest, ServerAnswersAndFailuresTable) {
  const std::size_t goodSize = fs::file_size(root() + "/good.bundle");
  struct Case {
    std::string path;
    bool ok;
    std::string reason;  // part of the error text
    long maxBytes = 16 << 20;
    long timeoutMs = 5000;
  };
  const std::vector<Case> cases = {
      {"/files/good.bundle", true, ""},
      {"/redirect/5/good.bundle", true, ""},
      {"/status/404", false, "404"},
      {"/status/500", false, "500"},
      {"/slow/3/good.bundle", false, "Timeout", 16 << 20, 400},
      {"/truncated/good.bundle", false, "ransfer"},
      {"/redirect/6/good.bundle", false, "redirect"},
      {"/big/5000", false, "larger than the limit of 1000 bytes", 1000},
      {"/files/good.bundle", false, "larger than the limit", 100},
  };
  std::vector<Answer> answers(cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    WebRequestOptions o;
    o.totalTimeoutMs = cases[i].timeoutMs;
    o.maxBytes = static_cast<std::uint64_t>(cases[i].maxBytes);
    WebRequest::get(at(cases[i].path), recordInto(answers[i]), o);
  }
  WebRequest::get(server().closedUrl("/files/good.bundle"), recordInto(answers.back()));
  ASSERT_TRUE(pollUntil([&] {
    for (const Answer& a : answers)
      if (a.calls == 0) return false;
    return true;
  }));
  for (int i = 0; i < 3; ++i) WebRequest::poll();

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    const Answer& a = answers[i];
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.response.ok(), cases[i].ok) << a.response.error;
    if (cases[i].ok) {
      EXPECT_EQ(a.response.status, 200);
      EXPECT_EQ(a.response.body.size(), goodSize);
    } else {
      EXPECT_NE(a.response.error.find(cases[i].reason), std::string::npos) << a.response.error;
    }
  }
  EXPECT_EQ(answers.back().calls, 1);
  EXPECT_FALSE(answers.back().response.ok());
  EXPECT_NE(answers.back().response.error.find("onnect"), std::string::npos) << answers.back().response.error;
}

TEST_F(WebRequestTest, RedirectIntoLocalFilesIsRefused) {
  std::ofstream(dir.file("secret.txt")) << "local secret";
  std::string target = "file://" + dir.file("secret.txt");
  std::string encoded;
  for (char c : target) encoded += c == '/' ? std::string("%2F") : (c == ':' ? std::string("%3A") : std::string(1, c));
  Answer a;
  WebRequest::get(at("/location/" + encoded), recordInto(a));
  ASSERT_TRUE(pollUntil([&] { return a.calls > 0; }));
  EXPECT_FALSE(a.response.ok());
  EXPECT_EQ(a.response.body.find("local secret"), std::string::npos);
}

TEST_F(WebRequestTest, HttpsNeverRedirectsToPlainHttp) {
  vellory::test::BundleServer tls(root(), dir.file("tls"), /*tls=*/true);
  if (!tls.ok() || tls.certFile().empty()) GTEST_SKIP() << "no TLS test server (needs the openssl command)";
  std::string encoded;
  for (char c : at("/files/good.bundle"))
    encoded += c == '/' ? std::string("%2F") : (c == ':' ? std::string("%3A") : (c == '?' ? std::string("%3F") : std::string(1, c)));
  WebRequestOptions o;
  o.caFile = tls.certFile();
  Answer down, same;
  WebRequest::get(tls.url("/location/" + encoded), recordInto(down), o);
  WebRequest::get(tls.url("/redirect/2/good.bundle"), recordInto(same), o);
  ASSERT_TRUE(pollUntil([&] { return down.calls && same.calls; }));
  EXPECT_FALSE(down.response.ok());
  EXPECT_NE(down.response.error.find("https"), std::string::npos) << down.response.error;
  EXPECT_EQ(hits("/files/good.bundle"), 0) << "the plain http address is never asked";
  EXPECT_TRUE(same.response.ok()) << same.response.error;
}

TEST_F(WebRequestTest, AStalledTransferFailsAtTheLowSpeedLimit) {
  WebRequestOptions o;
  o.lowSpeedBytesPerSecond = 1000;
  o.lowSpeedSeconds = 1;
  Answer a;
  WebRequest::get(at("/slow/4/good.bundle"), recordInto(a), o);
  ASSERT_TRUE(pollUntil([&] { return a.calls > 0; }));
  EXPECT_FALSE(a.response.ok());
  EXPECT_NE(a.response.error.find("slow"), std::string::npos) << a.response.error;
}

TEST_F(WebRequestTest, FileAddressesOfFifosAndFoldersAreRefusedWithoutBlocking) {
  const std::string fifo = dir.file("a fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Should the request open the FIFO, this writer lets the test end instead of hanging.
  std::atomic<bool> done{false};
  std::thread unblock([&] {
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  Answer fromFifo, fromFolder;
  WebRequest::get("file://" + fifo, recordInto(fromFifo));
  WebRequest::get("file://" + dir.path(), recordInto(fromFolder));
  const bool answered = pollUntil([&] { return fromFifo.calls && fromFolder.calls; });
  done = true;
  unblock.join();
  ASSERT_TRUE(answered);
  for (const Answer* a : {&fromFifo, &fromFolder}) {
    EXPECT_FALSE(a->response.ok());
    EXPECT_NE(a->response.error.find("regular file"), std::string::npos) << a->response.error;
  }
}

TEST_F(WebRequestTest, BodyFileHoldsTheDownloadAndIsRemovedOnFailure) {
  Answer good, missing, tooBig;
  WebRequestOptions o;
  o.bodyFile = dir.file("good.part");
  WebRequest::get(at("/files/good.bundle"), recordInto(good), o);
  o.bodyFile = dir.file("missing.part");
  WebRequest::get(at("/status/404"), recordInto(missing), o);
  o.bodyFile = dir.file("big.part");
  o.maxBytes = 1000;
  WebRequest::get(at("/big/100000"), recordInto(tooBig), o);
  ASSERT_TRUE(pollUntil([&] { return good.calls && missing.calls && tooBig.calls; }));

  ASSERT_TRUE(good.response.ok()) << good.response.error;
  EXPECT_TRUE(good.response.body.empty());
  EXPECT_EQ(readAll(dir.file("good.part")), readAll(root() + "/good.bundle"));
  EXPECT_EQ(good.response.bytes, fs::file_size(dir.file("good.part")));
  EXPECT_FALSE(missing.response.ok());
  EXPECT_FALSE(fs::exists(dir.file("missing.part")));
  EXPECT_FALSE(tooBig.response.ok());
  EXPECT_FALSE(fs::exists(dir.file("big.part")));
}

TEST_F(WebRequestTest, CancelledRequestNeverCallsBackAndLeavesNoFile) {
  Answer cancelled, other;
  WebRequestOptions o;
  o.bodyFile = dir.file("cancelled.part");
  const auto id = WebRequest::get(at("/slow/0.2/good.bundle"), recordInto(cancelled), o);
  WebRequest::poll();
  WebRequest::cancel(id);
  WebRequest::cancel(id);  // twice does nothing
  WebRequest::get(at("/slow/0.1/good.bundle"), recordInto(other));
  ASSERT_TRUE(pollUntil([&] { return other.calls > 0; }));
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_FALSE(fs::exists(dir.file("cancelled.part")));
}

TEST_F(WebRequestTest, CallbackMayStartTheNextRequest) {
  const std::string url = "file://" + root() + "/empty.bundle";
  int second = 0;
  WebRequest::get(url, [&](const WebResponse&) {
    WebRequest::get(url, [&](const WebResponse& r) { second += r.ok(); });
  });
  ASSERT_TRUE(pollUntil([&] { return second > 0; }));
  EXPECT_EQ(second, 1);
}

TEST_F(WebRequestTest, TlsPeersAreVerified) {
  vellory::test::BundleServer tls(root(), dir.file("tls"), /*tls=*/true);
  if (!tls.ok() || tls.certFile().empty()) GTEST_SKIP() << "no TLS test server (needs the openssl command)";
  Answer untrusted, trusted;
  WebRequest::get(tls.url("/files/good.bundle"), recordInto(untrusted));
  WebRequestOptions o;
  o.caFile = tls.certFile();
  WebRequest::get(tls.url("/files/good.bundle"), recordInto(trusted), o);
  ASSERT_TRUE(pollUntil([&] { return untrusted.calls && trusted.calls; }));
  EXPECT_FALSE(untrusted.response.ok()) << "a self-signed certificate must not be accepted";
  EXPECT_NE(untrusted.response.error.find("SSL"), std::string::npos) << untrusted.response.error;
  EXPECT_TRUE(trusted.response.ok()) << trusted.response.error;
}

TEST_F(WebRequestTest, ResourcePlaceholderExpandsToAReadableFileAddress) {
  const std::string resources = dir.file("my resources #1");
  fs::create_directories(resources + "/bundles");
  fs::copy_file(root() + "/empty.bundle", resources + "/bundles/misc");
  ASSERT_TRUE(Paths::configure(dir.file("data"), resources));

  const std::string url = expandResourceAddress("file://{resources}/bundles/misc");
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_NE(url.find("my%20resources%20%231/bundles/misc"), std::string::npos) << url;
  EXPECT_EQ(expandResourceAddress("https://cdn.example/b"), "https://cdn.example/b");
  Answer a;
  WebRequest::get(url, recordInto(a));
  ASSERT_TRUE(pollUntil([&] { return a.calls > 0; }));
  EXPECT_TRUE(a.response.ok()) << a.response.error;
  EXPECT_EQ(a.response.body, readAll(resources + "/bundles/misc"));
}

TEST(AddressForLogTest, HidesCredentialsAndQueryStrings) {
  struct Case {
    const char* address;
    const char* logged;
    const char* stored;
  };
  for (const Case& c : {
           Case{"https://user:pa55@cdn.example/b/hair", "https://***@cdn.example/b/hair", "https://cdn.example/b/hair"},
           Case{"https://cdn.example/b/hair?token=s3cr3t&x=a@b", "https://cdn.example/b/hair?***",
                "https://cdn.example/b/hair?token=s3cr3t&x=a@b"},
           Case{"https://u:p@cdn.example?k=v", "https://***@cdn.example?***", "https://cdn.example?k=v"},
           Case{"file:///srv/bundles/hair", "file:///srv/bundles/hair", "file:///srv/bundles/hair"},
           Case{"not an address", "not an address", "not an address"},
       }) {
    EXPECT_EQ(addressForLog(c.address), c.logged) << c.address;
    EXPECT_EQ(addressWithoutCredentials(c.address), c.stored) << c.address;
  }
}

}  // namespace
