/*
 * Runs one file pick at a time as a state machine held in a single static PickState. pick stores
 * the answer, takes the headless or the portal way and schedules poll, which defers itself again
 * until finish hands over a path. The portal way leads from busReady through ownerChecked, and
 * activatableListed if needed, to askPortal and portalAnswered; a failed step sets portalFailed,
 * and poll then starts zenity. Callbacks carry the generation they were started with, and finish
 * and reset advance it, so late replies are dropped.
 */
#include "engine/io/image_picker.h"

#include "engine/base/log.h"
#include "engine/io/detail/deferred_calls.h"
#include "engine/io/detail/portal_api.h"
#include "engine/platform/dropped_files.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

// How the current pick is being answered; Nothing means that none is waiting.
enum class Via { Nothing, Headless, Portal, Zenity };

// The portal object, the queued file, the chooser and the generation outlive a pick; the rest
// describes the current one.
struct PickState {
  Via via = Via::Nothing;
  ImagePicker::Answer answer;
  std::string title;
  ImagePicker::Filter filter;
  std::string queued;  // the headless answer
  // The portal's request.
  XdpPortal* portal = nullptr;
  // Shared by the bus calls and the chooser request, so one cancel reaches whichever step is under
  // way.
  GCancellable* cancellable = nullptr;
  // Read by poll: done and failed means ask zenity, done alone means finish with portalPath, which
  // is empty after a cancel.
  bool portalDone = false;
  bool portalFailed = false;
  std::string portalPath;
  // zenity's process and the read end of its output.
  pid_t child = -1;
  int out = -1;
  std::string output;
  int generation = 0;
  ImagePicker::Chooser chooser = ImagePicker::Chooser::Auto;
};

PickState& state() {
  static PickState s;
  return s;
}

// Only reached once startPortal has loaded the portal's libraries.
const detail::PortalApi& portal() { return *detail::portalApi(); }

// SDL reports no driver until its video part is started, and that counts as no display, like the
// two drivers that show no window.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void poll(int generation);

// Captures only the number, so a turn that outlives its pick ends at poll's first test.
void schedule(int generation) {
  detail::deferToPoll([generation] { poll(generation); });
}

// The pick is taken apart before its answer is called, so the answer may start a new pick: it
// finds via at Nothing, and nothing here touches the state afterwards. path comes by value because
// the caller may pass a string from that same state.
void finish(std::string path) {
  PickState& s = state();
  ImagePicker::Answer answer = std::move(s.answer);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  s.answer = nullptr;
  s.via = Via::Nothing;
  ++s.generation;
  if (s.cancellable) {
    portal().objectUnref(s.cancellable);
    s.cancellable = nullptr;
  }
  if (answer) answer(path);
}

// ---- zenity ----

bool startZenity() {
  PickState& s = state();
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the adddup2 below gives it a copy on standard
  // output, which does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string title = "--title=" + (s.title.empty() ? std::string("Choose a picture") : s.title);
  std::string a3 = "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.webp";
  // A filter named "Maps" with "*.a" and "*.b" gives "--file-filter=Maps | *.a *.b".
  if (!s.filter.patterns.empty()) {
    a3 = "--file-filter=" + s.filter.name + " |";
    for (const std::string& p : s.filter.patterns) a3 += " " + p;
  }
  // The chooser's own arguments only: nothing the person typed reaches a shell.
  std::string a0 = "zenity", a1 = "--file-selection";
  std::string a2 = title;
  // posix_spawnp wants writable char pointers, hence the named strings, which must live until it
  // returns.
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go, or the read end would never report the end of the output.
  close(fds[1]);
  // posix_spawnp returns the error number itself, so rc is used here and not errno.
  if (rc != 0) {
    close(fds[0]);
    log::warn("no file chooser: zenity cannot start ({})", std::strerror(rc));
    return false;
  }
  // Lets readZenity return when the pipe is empty instead of holding up the main thread.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  s.child = pid;
  s.out = fds[0];
  s.output.clear();
  s.via = Via::Zenity;
  return true;
}

// Reads what zenity wrote so far, without waiting.
void readZenity() {
  PickState& s = state();
  char buf[4096];
  for (;;) {
    const ssize_t n = read(s.out, buf, sizeof buf);
    if (n > 0) {
      // Output beyond the limit is still read but dropped, so zenity does not block on a full
      // pipe. The last append may pass the limit: at most 16383 + 4096 = 20479 bytes are kept.
      if (s.output.size() < 16384) s.output.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // nothing more for now, or the end of its output
  }
}

// True once zenity has ended and its answer was handed on. Its exit decides, not the end of
// its output, which a process it started may hold open.
bool pollZenity() {
  PickState& s = state();
  readZenity();
  int status = 0;
  // 0 means that zenity is still running; poll then comes back on a later turn.
  if (waitpid(s.child, &status, WNOHANG) == 0) return false;
  // Read once more, as zenity may have written between the first read and its exit.
  readZenity();
  close(s.out);
  s.out = -1;
  s.child = -1;
  // The first line is the file.
  std::string path = s.output.substr(0, s.output.find('\n'));
  if (!path.empty() && path.back() == '\r') path.pop_back();
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) path.clear();  // cancelled or failed
  finish(path);
  return true;
}

// Closes zenity without waiting on it: asked to end, and killed when it has not ended at once
// (a kill cannot be refused, so the wait that reaps it is short).
void stopZenity() {
  PickState& s = state();
  // The test matters: kill with -1 would signal every process this user may signal.
  if (s.child > 0) {
    kill(s.child, SIGTERM);
    if (waitpid(s.child, nullptr, WNOHANG) == 0) {
      kill(s.child, SIGKILL);
      waitpid(s.child, nullptr, 0);
    }
  }
  if (s.out >= 0) close(s.out);
  s.child = -1;
  s.out = -1;
}

// ---- the portal ----

void portalAnswered(GObject* source, GAsyncResult* result, gpointer data) {
  PickState& s = state();
  const int generation = GPOINTER_TO_INT(data);
  GError* error = nullptr;
  // Finished before the generation is compared, because a late reply or error still has to be
  // collected and freed.
  GVariant* reply = portal().openFileFinish(reinterpret_cast<XdpPortal*>(source), result, &error);
  if (generation != s.generation) {
    if (reply) g_variant_unref(reply);
    if (error) g_error_free(error);
    return;
  }
  s.portalDone = true;
  if (!reply) {
    // A cancel leaves portalFailed unset, so poll finishes with an empty path and does not open a
    // second chooser.
    const bool cancelled = error && g_error_matches(error, portal().ioErrorQuark(), G_IO_ERROR_CANCELLED);
    if (!cancelled) {
      log::info("the desktop portal did not answer ({}); asking zenity", error ? error->message : "no reply");
      s.portalFailed = true;
    }
    if (error) g_error_free(error);
    return;
  }
  const gchar** uris = nullptr;
  // "^a&s" allocates only the array; the strings belong to reply, which is therefore released
  // last.
  if (g_variant_lookup(reply, "uris", "^a&s", &uris) && uris && uris[0]) {
    // Only the first URI counts. One that does not name a local file leaves portalPath empty, as a
    // cancel does.
    if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
      s.portalPath = file;
      g_free(file);
    }
  }
  g_free(uris);
  g_variant_unref(reply);
}

// The portal is asked in steps that each answer on the main context, which poll turns: the
// session bus, whether a desktop portal runs there or can be started (asking one that is not
// there would only fail at the bus's call timeout, 25 s, before zenity is asked), then the
// chooser itself. Nothing here waits on the bus.

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";

// The portal step of pick `generation` failed: zenity is asked instead.
void portalFailed(int generation, const char* why) {
  PickState& s = state();
  if (generation != s.generation) return;
  log::info("no desktop portal ({}); asking zenity", why);
  // Only the flags change here; poll reads them and starts zenity.
  s.portalDone = s.portalFailed = true;
}

void askPortal(int generation) {
  PickState& s = state();
  // Made for the first pick that gets this far and kept for later ones.
  if (!s.portal) s.portal = portal().portalNew();
  if (!s.portal) {
    portalFailed(generation, "it cannot be reached");
    return;
  }
  GVariantBuilder filters;
  // An array of filters, each a name with pairs of kind and pattern: kind 0 is a glob, kind 1 a
  // MIME type.
  g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
  if (s.filter.patterns.empty()) {
    g_variant_builder_add_parsed(&filters, "('Pictures', [(uint32 1, 'image/*')])");
  } else {
    GVariantBuilder globs;
    g_variant_builder_init(&globs, G_VARIANT_TYPE("a(us)"));
    for (const std::string& p : s.filter.patterns) g_variant_builder_add(&globs, "(us)", 0u, p.c_str());
    g_variant_builder_add(&filters, "(s@a(us))", s.filter.name.c_str(), g_variant_builder_end(&globs));
  }
  portal().openFile(s.portal, nullptr, s.title.empty() ? "Choose a picture" : s.title.c_str(),
                    g_variant_builder_end(&filters), nullptr, nullptr, XDP_OPEN_FILE_FLAG_NONE, s.cancellable,
                    portalAnswered, GINT_TO_POINTER(generation));
}

// Calls the bus daemon itself and gives up after 2000 ms. GIO fails the call when the reply is not
// of the given type, so the callbacks unpack a reply without testing it. The generation travels
// inside the data pointer, which leaves nothing to free.
void callBus(GDBusConnection* bus, const char* method, GVariant* args, const char* type, GAsyncReadyCallback done,
             int generation) {
  portal().connectionCall(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                          args, G_VARIANT_TYPE(type), G_DBUS_CALL_FLAGS_NONE, 2000, state().cancellable, done,
                          GINT_TO_POINTER(generation));
}

void activatableListed(GObject* bus, GAsyncResult* result, gpointer data) {
  const int generation = GPOINTER_TO_INT(data);
  GVariant* reply = portal().connectionCallFinish(reinterpret_cast<GDBusConnection*>(bus), result, nullptr);
  bool found = false;
  if (reply) {
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    // The names are borrowed from the reply, so they are not freed one by one.
    const gchar* name = nullptr;
    while (!found && g_variant_iter_next(names, "&s", &name)) found = std::strcmp(name, kPortal) == 0;
    g_variant_iter_free(names);
    g_variant_unref(reply);
  }
  if (generation != state().generation) return;
  if (found) askPortal(generation);
  else portalFailed(generation, "none on the session bus");
}

void ownerChecked(GObject* bus, GAsyncResult* result, gpointer data) {
  const int generation = GPOINTER_TO_INT(data);
  GVariant* reply = portal().connectionCallFinish(reinterpret_cast<GDBusConnection*>(bus), result, nullptr);
  // A failed call leaves this FALSE and goes on to the list of activatable names, as a portal that
  // is not running does.
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  if (generation != state().generation) return;
  if (owned) askPortal(generation);
  else callBus(reinterpret_cast<GDBusConnection*>(bus), "ListActivatableNames", nullptr, "(as)", activatableListed, generation);
}

void busReady(GObject*, GAsyncResult* result, gpointer data) {
  const int generation = GPOINTER_TO_INT(data);
  GDBusConnection* bus = portal().busGetFinish(result, nullptr);
  if (generation != state().generation) {
    if (bus) portal().objectUnref(bus);
    return;
  }
  if (!bus) {
    portalFailed(generation, "no session bus");
    return;
  }
  callBus(bus, "NameHasOwner", g_variant_new("(s)", kPortal), "(b)", ownerChecked, generation);
  // The call just started holds its own reference to the connection, so this one can go.
  portal().objectUnref(bus);
}

void startPortal() {
  PickState& s = state();
  s.portalPath.clear();
  s.via = Via::Portal;
  // Without the libraries cancellable stays null, which keeps the other functions from calling
  // portal() when it has nothing to give. The flags send the first poll on to zenity.
  if (const Result<detail::PortalApi>& api = detail::portalApi(); !api) {
    log::info("no desktop portal ({}); asking zenity", api.error());
    s.portalDone = s.portalFailed = true;
    return;
  }
  s.cancellable = portal().cancellableNew();
  s.portalDone = s.portalFailed = false;
  portal().busGet(G_BUS_TYPE_SESSION, s.cancellable, busReady, GINT_TO_POINTER(s.generation));
}

void poll(int generation) {
  PickState& s = state();
  if (generation != s.generation || s.via == Via::Nothing) return;
  // A picture dropped on the window answers whatever asks.
  if (std::optional<std::string> dropped = DroppedFiles::take()) {
    // Whatever asks is stopped before finish, which releases the cancellable and advances the
    // generation; replies caused by the cancel are then out of date.
    if (s.via == Via::Zenity) stopZenity();
    if (s.via == Via::Portal && s.cancellable) portal().cancellableCancel(s.cancellable);
    finish(*dropped);
    return;
  }
  switch (s.via) {
    case Via::Headless: {
      // Taken out of the state before finish, so a queued file answers one pick only.
      std::string path = std::move(s.queued);
      s.queued.clear();
      if (path.empty()) log::warn("no file chosen: a headless run answers the chooser with `choose FILE` given first");
      finish(path);
      return;
    }
    case Via::Portal:
      // Runs the GLib work that is ready, without waiting; the portal's callbacks are called from
      // in here and set the flags tested next.
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (s.portalDone) {
        if (s.portalFailed) {
          // The portal's steps are over, so their cancellable goes now. When zenity starts, via
          // becomes Zenity and the next turn watches the process.
          if (s.cancellable) {
            portal().objectUnref(s.cancellable);
            s.cancellable = nullptr;
          }
          if (!startZenity()) {
            finish("");
            return;
          }
        } else {
          finish(s.portalPath);
          return;
        }
      }
      break;
    case Via::Zenity:
      if (pollZenity()) return;
      break;
    case Via::Nothing: return;
  }
  schedule(generation);
}

}  // namespace

void ImagePicker::pick(const std::string& title, Answer answer, Filter filter) {
  PickState& s = state();
  if (s.via != Via::Nothing) {
    if (s.via == Via::Zenity) stopZenity();
    if (s.via == Via::Portal && s.cancellable) portal().cancellableCancel(s.cancellable);
    // The earlier answer runs before the new pick is stored, as both use the same state.
    finish("");
  }
  s.answer = std::move(answer);
  s.title = title;
  s.filter = std::move(filter);
  // A file dropped before this pick must not answer it.
  DroppedFiles::clear();
  if (s.chooser == Chooser::Auto && !hasDisplay()) s.via = Via::Headless;
  else startPortal();
  // The headless way goes through poll too, so pick has returned before its answer is called.
  schedule(s.generation);
}

void ImagePicker::setChooser(Chooser chooser) { state().chooser = chooser; }

void ImagePicker::chooseNext(std::string path) { state().queued = std::move(path); }

bool ImagePicker::waiting() { return state().via != Via::Nothing; }

void ImagePicker::reset() {
  PickState& s = state();
  if (s.via == Via::Zenity) stopZenity();
  if (s.via == Via::Portal && s.cancellable) portal().cancellableCancel(s.cancellable);
  s.answer = nullptr;
  s.via = Via::Nothing;
  s.queued.clear();
  s.chooser = Chooser::Auto;
  // Turns the poll already scheduled, and replies still under way, into calls that do nothing.
  ++s.generation;
}

}  // namespace engine
