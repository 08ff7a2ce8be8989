#include "engine/io/web_request.h"

#include "engine/base/app_identity.h"
#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/io/detail/background_work.h"
#include "engine/io/detail/curl_api.h"
#include "engine/io/detail/deferred_calls.h"
#include "engine/io/paths.h"

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Transfer {
  WebRequest::Id id = 0;
  CURL* easy = nullptr;
  WebRequest::Callback callback;
  WebRequestOptions options;
  WebResponse response;
  int fd = -1;
  // Set by the body writer when it stops a transfer (limit passed, file write failed), so
  // the reason given is ours rather than curl's generic write error.
  std::string failure;
  char curlError[CURL_ERROR_SIZE] = {};
};

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::WebRequest;
  ~State();
  CURLM* multi = nullptr;
  WebRequest::Id nextId = 1;
  std::map<WebRequest::Id, std::unique_ptr<Transfer>> transfers;
};

State& state() { return EngineContext::current().state<State>(); }

// Only called once a transfer has an easy handle, so libcurl is loaded.
const detail::CurlApi& curl() { return *detail::curlApi(); }

CURLM* multi() {
  State& s = state();
  if (!s.multi) s.multi = curl().multiInit();
  return s.multi;
}

std::string errnoText() { return std::strerror(errno); }

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (t->response.bytes + length > t->options.maxBytes) {
    t->failure = "the answer is larger than the limit of " + std::to_string(t->options.maxBytes) + " bytes";
    return 0;
  }
  if (t->fd >= 0) {
    std::size_t done = 0;
    while (done < length) {
      const ssize_t n = ::write(t->fd, data + done, length - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        t->failure = "cannot write " + t->options.bodyFile + ": " + errnoText();
        return 0;
      }
      done += static_cast<std::size_t>(n);
    }
  } else {
    t->response.body.append(data, length);
  }
  t->response.bytes += length;
  return length;
}

bool isHttp(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
         url.rfind("HTTP://", 0) == 0 || url.rfind("HTTPS://", 0) == 0;
}

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A file:// address must name a regular file: curl would open a FIFO or a device with a
// blocking open() and hold up the frame for ever. The type is looked at before curl opens
// anything; an error text when it is not a regular file.
std::string checkFileAddress(CURL* e, const std::string& url) {
  if (!startsWithNoCase(url, "file://")) return {};
  std::string rest = url.substr(7);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};  // curl refuses it with its own reason
  rest = rest.substr(slash, rest.find_first_of("?#") == std::string::npos ? std::string::npos
                                                                           : rest.find_first_of("?#") - slash);
  int length = 0;
  char* decoded = curl().easyUnescape(e, rest.c_str(), static_cast<int>(rest.size()), &length);
  if (!decoded) return "cannot read the address";
  const std::string path(decoded, static_cast<std::size_t>(length));
  curl().free(decoded);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "the address does not name a regular file";
  return {};
}

// Configures the easy handle; an error text when the request cannot start.
std::string configure(Transfer& t) {
  CURL* e = t.easy;
  curl().easySetopt(e, CURLOPT_URL, t.response.url.c_str());
  curl().easySetopt(e, CURLOPT_PRIVATE, &t);
  curl().easySetopt(e, CURLOPT_ERRORBUFFER, t.curlError);
  curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  curl().easySetopt(e, CURLOPT_WRITEFUNCTION, &onBody);
  curl().easySetopt(e, CURLOPT_WRITEDATA, &t);
  const std::string userAgent = AppIdentity::current().name + "/1";
  curl().easySetopt(e, CURLOPT_USERAGENT, userAgent.c_str());
  // A server may send us elsewhere, but never into the device's own files, and an https
  // address never on to plain http.
  const bool secure = startsWithNoCase(t.response.url, "https://");
  if (curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") != CURLE_OK ||
      curl().easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") != CURLE_OK) {
    return "this libcurl cannot restrict protocols";
  }
  if (std::string error = checkFileAddress(e, t.response.url); !error.empty()) return error;
  curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easySetopt(e, CURLOPT_MAXREDIRS, static_cast<long>(WebRequestOptions::kMaxRedirects));
  curl().easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
  curl().easySetopt(e, CURLOPT_TIMEOUT_MS, t.options.totalTimeoutMs);
  // A transfer that stalls is given up long before the total timeout.
  curl().easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, t.options.lowSpeedBytesPerSecond);
  curl().easySetopt(e, CURLOPT_LOW_SPEED_TIME, t.options.lowSpeedSeconds);
  curl().easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
  curl().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.options.caFile.empty()) curl().easySetopt(e, CURLOPT_CAINFO, t.options.caFile.c_str());

  if (!t.options.bodyFile.empty()) {
    t.fd = ::open(t.options.bodyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (t.fd < 0) return "cannot create " + t.options.bodyFile + ": " + errnoText();
  }
  if (curl().multiAddHandle(multi(), e) != CURLM_OK) return "cannot start the transfer";
  return {};
}

// The readable reason a finished transfer failed, or empty.
std::string failureOf(Transfer& t, CURLcode result) {
  if (!t.failure.empty()) return t.failure;
  if (result == CURLE_FILESIZE_EXCEEDED) {
    return "the answer is larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
  }
  if (result == CURLE_UNSUPPORTED_PROTOCOL && startsWithNoCase(t.response.url, "https://")) {
    return "the server sent the request elsewhere than to an https address";
  }
  if (result != CURLE_OK) {
    std::string text = curl().easyStrerror(result);
    if (t.curlError[0] != '\0') text += std::string(": ") + t.curlError;
    return text;
  }
  if (isHttp(t.response.url) && (t.response.status < 200 || t.response.status > 299)) {
    return "the server answered " + std::to_string(t.response.status);
  }
  return {};
}

// Detaches the transfer from curl, closes its body file (removing it on failure) and
// returns what the callback needs.
std::unique_ptr<Transfer> finish(WebRequest::Id id) {
  State& s = state();
  auto it = s.transfers.find(id);
  if (it == s.transfers.end()) return nullptr;
  std::unique_ptr<Transfer> t = std::move(it->second);
  s.transfers.erase(it);
  if (t->easy) {
    curl().multiRemoveHandle(multi(), t->easy);
    curl().easyCleanup(t->easy);
    t->easy = nullptr;
  }
  if (t->fd >= 0) {
    if (::close(t->fd) != 0 && t->response.ok()) {
      t->response.error = "cannot write " + t->options.bodyFile + ": " + errnoText();
    }
    t->fd = -1;
  }
  if (!t->response.ok() && !t->options.bodyFile.empty()) ::unlink(t->options.bodyFile.c_str());
  return t;
}

std::string percentEncodePath(std::string_view path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string expandResourceAddress(std::string_view address) {
  static constexpr std::string_view kPlaceholder = "{resources}";
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = address.find(kPlaceholder, from);
    if (at == std::string_view::npos) break;
    out.append(address.substr(from, at - from));
    out += percentEncodePath(Paths::resourcePath());
    from = at + kPlaceholder.size();
  }
  out.append(address.substr(from));
  return out;
}

namespace {

// Where the "user:password@" part of an address lies: [start, end) with end just past the
// "@"; start == end when there is none.
std::pair<std::size_t, std::size_t> credentialsOf(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return {0, 0};
  const std::size_t hostStart = scheme + 3;
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string_view authority =
      address.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return {hostStart, hostStart};
  return {hostStart, hostStart + at + 1};
}

}  // namespace

std::string addressForLog(std::string_view address) {
  const auto [start, end] = credentialsOf(address);
  std::string out(address);
  if (end > start) out.replace(start, end - start, "***@");
  // A query string often carries a token: only that there was one is logged.
  const std::size_t query = out.find('?', start);
  if (query != std::string::npos) out.replace(query, std::string::npos, "?***");
  return out;
}

std::string addressWithoutCredentials(std::string_view address) {
  const auto [start, end] = credentialsOf(address);
  std::string out(address);
  out.erase(start, end - start);
  return out;
}

WebRequest::Id WebRequest::get(const std::string& url, Callback callback, const WebRequestOptions& options) {
  State& s = state();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->callback = std::move(callback);
  t->options = options;
  t->response.url = url;
  const Result<detail::CurlApi>& api = detail::curlApi();
  if (api) {
    multi();
    t->easy = curl().easyInit();
  }
  std::string error = !api ? api.error() : t->easy ? configure(*t) : std::string("cannot create a transfer");
  if (!error.empty()) {
    // Reported from the next poll, like every other result; the handle never reached curl.
    if (t->easy) {
      curl().easyCleanup(t->easy);
      t->easy = nullptr;
    }
    t->response.error = std::move(error);
  }
  const Id id = t->id;
  s.transfers.emplace(id, std::move(t));
  return id;
}

void WebRequest::cancel(Id id) {
  auto t = finish(id);
  if (t && !t->options.bodyFile.empty()) ::unlink(t->options.bodyFile.c_str());
}

void WebRequest::poll() {
  State& s = state();
  std::vector<Id> done;
  for (const auto& [id, t] : s.transfers)
    if (!t->easy) done.push_back(id);  // failed to start

  if (!s.transfers.empty() && s.multi) {
    int running = 0;
    curl().multiPerform(multi(), &running);
    int queued = 0;
    while (CURLMsg* msg = curl().multiInfoRead(multi(), &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl().easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      curl().easyGetinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &t->response.status);
      t->response.error = failureOf(*t, msg->data.result);
      done.push_back(t->id);
    }
  }

  // Callbacks run after curl's bookkeeping, so they may start or cancel requests freely.
  for (const Id id : done) {
    auto t = finish(id);
    if (t && t->callback) t->callback(t->response);
  }
  detail::runDeferredCalls();
}

void WebRequest::wait(int milliseconds) {
  if (detail::deferredCallCount() > 0) return;
  for (const auto& [id, t] : state().transfers)
    if (!t->easy) return;  // a start failure is ready to be delivered
  // Before the first request libcurl is not loaded, and there is nothing to wait for but time.
  if (!state().multi) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  curl().multiPoll(multi(), nullptr, 0, milliseconds, nullptr);
}

void WebRequest::setWaitForBackgroundWork(bool wait) { detail::setWaitForBackgroundWork(wait); }

std::size_t WebRequest::pendingCount() { return state().transfers.size() + detail::deferredCallCount(); }

void WebRequest::reset() {
  std::vector<Id> ids;
  for (const auto& [id, t] : state().transfers) ids.push_back(id);
  for (const Id id : ids) cancel(id);
  detail::clearDeferredCalls();
}

namespace {
// Shut-down cancels every transfer (no callback runs) and lets curl go.
State::~State() {
  WebRequest::reset();
  if (multi) curl().multiCleanup(multi);
}
}  // namespace

}  // namespace engine
