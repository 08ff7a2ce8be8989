#pragma once
// Web requests: non-blocking GET transfers over libcurl's multi interface, advanced by
// poll() once per frame on the main thread, with their results delivered there through
// callbacks. http, https and file:// addresses work the same way, so an installation can
// "download" from its own resources folder.
//
// Every transfer verifies TLS peers and host names, has a connect timeout, a total timeout
// and a low-speed limit, follows at most kMaxRedirects redirects (only to http or https, and
// from https only to https), and stops with an error once the body would pass its byte
// limit. A file:// address must name a regular file (a FIFO or device is refused without
// opening it). A body goes to memory or, for large
// downloads, to a file the caller names.
//
// Sections: addresses; options and responses; WebRequest.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// ---- Addresses --------------------------------------------------------------------------

// Expands the placeholder "{resources}" into the installed resources folder as a URL path
// (absolute, with bytes other than letters, digits, "-", ".", "_", "~" and "/"
// percent-encoded), so "file://{resources}/bundles" names the bundles folder of whatever
// installation runs. Nothing else in the address changes.
std::string expandResourceAddress(std::string_view address);

// The address for log texts: any "user:password@" part replaced by "***@" and any query
// string (and fragment) by "?***", since both may carry secrets.
std::string addressForLog(std::string_view address);
// The address without its "user:password@" part, for what is kept on disk.
std::string addressWithoutCredentials(std::string_view address);

// ---- Options and responses --------------------------------------------------------------

struct WebRequestOptions {
  static constexpr int kMaxRedirects = 5;

  // Milliseconds to establish the connection, and for the whole transfer.
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 120'000;
  // A transfer slower than this many bytes a second for this many seconds fails.
  long lowSpeedBytesPerSecond = 1024;
  long lowSpeedSeconds = 30;
  // A body longer than this fails the request (and is not kept).
  std::uint64_t maxBytes = 16u << 20;
  // When set, the body is written to this file (created or truncated) instead of memory.
  // On failure the file is removed.
  std::string bodyFile;
  // A PEM file of certificate authorities to trust instead of the system's (tests).
  std::string caFile;
};

struct WebResponse {
  // The address asked for (not the one redirects ended at).
  std::string url;
  // The HTTP status of the last response; 0 for file:// and for transfers that failed
  // before a response.
  long status = 0;
  // Empty on success; otherwise a readable reason (the address is not part of it).
  std::string error;
  // The body, when it went to memory.
  std::string body;
  // Bytes received, in memory or in the body file.
  std::uint64_t bytes = 0;

  bool ok() const { return error.empty(); }
};

// ---- WebRequest -------------------------------------------------------------------------

class WebRequest {
 public:
  using Id = std::uint64_t;  // 0 is never a request
  using Callback = std::function<void(const WebResponse&)>;

  // Starts a GET transfer. The callback runs exactly once, from a later poll() (never from
  // inside get()), unless the request is cancelled first; an address that cannot even be
  // started (unknown scheme, bad body file) reports its error the same way.
  static Id get(const std::string& url, Callback callback, const WebRequestOptions& options = {});
  // Stops a transfer without calling its callback; a finished or unknown id does nothing.
  static void cancel(Id id);
  // Advances every transfer without blocking, runs the callbacks of those that finished,
  // then runs the work that engine I/O deferred to this point (the bundle cache's
  // deliveries). The frame loop calls it once per frame; callbacks may start new requests,
  // which advance from the next poll.
  static void poll();
  // Blocks up to `milliseconds` until a transfer has something to do (tests, tools and
  // benchmarks that poll in a loop; never from the frame loop).
  static void wait(int milliseconds);
  // Transfers started and not yet delivered or cancelled, plus deferred work still queued.
  static std::size_t pendingCount();
  // Cancels everything without callbacks and drops deferred work (tests, shutdown).
  static void reset();
  // Work that engine I/O runs on worker threads (download checks, bundle picture decodes)
  // delivers its result from a poll() once it is done. With wait on (the default: headless
  // runs and tests, so that a run is reproducible frame by frame) the first poll() after the
  // work was queued waits for it; the desktop frame loop turns it off and never waits.
  static void setWaitForBackgroundWork(bool wait);
};

}  // namespace engine
