// The desktop ways of picking a picture, run for real: zenity (a stand-in script placed first
// on PATH) and the XDG desktop portal on a private session bus (a dbus-daemon of the test's
// own, with a stand-in portal service or none, when the portal has nobody to answer it and
// zenity is asked instead). Answers arrive through WebRequest::poll on this thread.

#include "engine/io/image_picker.h"
#include "engine/io/web_request.h"
#include "tests/engine/io/temp_dir.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

using engine::ImagePicker;

namespace {

// A session bus of the test's own; its address is the session bus of the whole test
// program.
class PrivateBus : public ::testing::Environment {
 public:
  // The daemon prints its address and then its pid, one to a line, and goes on in the background,
  // so the two reads below take them in that order and pclose returns while the bus lives on.
  void SetUp() override {
    // The system's session configuration: its service folders hold no desktop portal here.
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) return;
    char line[512];
    // fgets keeps the line end, so the address is trimmed further down before it goes into the
    // environment; atoi stops at it by itself.
    if (std::fgets(line, sizeof line, out)) address_ = line;
    if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    ::pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    // Without it no bus at all: a desktop's own portal is never asked by a test.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.empty() ? "unix:path=/nonexistent/vellory-test-bus" : address_.c_str(),
             1);
  }
  void TearDown() override {
    // Without a pid nothing may be signalled: kill with -1 would reach every process this user
    // owns, and with 0 the test's own process group.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  // Empty when no daemon started; the tests that need a bus skip themselves on that.
  static const std::string& address() { return address_; }

 private:
  static inline std::string address_;
  int pid_ = -1;
};

// Registered while globals are set up, before any test runs; googletest owns the object from then
// on, and the variable exists just so that the call is made.
const auto* const kBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// Puts a temporary folder at the front of PATH for each test, so a script called zenity written
// there is found before an installed one.
class ImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the setenv that follows may invalidate what getenv returned.
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path() + ":" + path_).c_str(), 1);
    ImagePicker::setChooser(ImagePicker::Chooser::Desktop);
  }
  void TearDown() override {
    ImagePicker::reset();
    ::setenv("PATH", path_.c_str(), 1);
  }
  // A zenity that runs `body` (sh).
  void zenity(const std::string& body) const {
    const std::string file = dir.file("zenity");
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // before it is run. A second call in one test replaces the first script.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  // Picks and lets the answer come (at most a few seconds).
  std::optional<std::string> pick(const std::string& title = "") {
    // Left unset when no answer came at all, which differs from an empty string, the answer of a
    // pick that ended with nothing.
    std::optional<std::string> answer;
    ImagePicker::pick(title, [&answer](const std::string& path) { answer = path; });
    // At most 1000 polls with 5 ms between them, about 5 seconds. The callback runs inside poll on
    // this thread, so the answer needs no lock.
    for (int i = 0; i < 1000 && !answer; ++i) {
      engine::WebRequest::poll();
      if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answer;
  }

  engine::test::TempDir dir;
  std::string path_;
};

TEST_F(ImagePickerTest, ZenityAnswersWithTheFileItPrintsAndWithNothingWhenCancelledOrEmpty) {
  struct Case {
    const char* what;
    std::string body;
    std::string answer;
  };
  // The script of the first case writes its arguments here, one to a line; the other cases leave
  // the file alone, so it can be read after the loop.
  const std::string args = dir.file("args");
  const Case cases[] = {
      {"a file", "printf '%s\\n' \"$@\" > " + args + "\necho /pictures/cat one.png", "/pictures/cat one.png"},
      {"cancelled", "exit 1", ""},
      {"nothing printed", "exit 0", ""},
      {"printed, then failed", "echo /pictures/cat.png\nexit 5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zenity(c.body);
    // Were the title ever expanded by a shell, touch would create the file "ran", whose absence is
    // checked at the end.
    EXPECT_EQ(pick("a title; $(touch " + dir.file("ran") + ")"), c.answer);
    EXPECT_FALSE(ImagePicker::waiting());
  }
  // The title reaches zenity as one argument, never through a shell.
  std::ifstream in(args);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("--file-selection\n--title=a title; $(touch " + dir.file("ran") + ")\n"), std::string::npos) << all;
  EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
}

TEST_F(ImagePickerTest, WithoutZenityThePickAnswersWithNothing) {
  ::setenv("PATH", dir.path().c_str(), 1);  // no zenity here
  // An empty answer, not an unset one: the callback has to run even though no program could be
  // started.
  EXPECT_EQ(pick(), "");
}

TEST_F(ImagePickerTest, AZenityThatWillNotEndIsClosedByTheNextPickWithoutWaitingForIt) {
  // An ignored signal stays ignored across exec, so the sleep does not end on SIGTERM either and
  // outlasts the 5 seconds that pick() allows.
  zenity("trap '' TERM\nexec sleep 60");
  std::optional<std::string> first;
  ImagePicker::pick("", [&first](const std::string& path) { first = path; });
  for (int i = 0; i < 10; ++i) engine::WebRequest::poll();
  EXPECT_TRUE(ImagePicker::waiting());
  zenity("echo /pictures/dog.png");
  EXPECT_EQ(pick(), "/pictures/dog.png");
  EXPECT_EQ(first, "") << "the earlier pick ends empty";
}

// A stand-in for the desktop portal's file chooser on the private bus: OpenFile answers at
// once with `uri` (response 0) or as cancelled (response 1).
class FakePortal {
 public:
  FakePortal(std::string uri, guint32 response) : uri_(std::move(uri)), response_(response) {
    // A connection of its own, not the shared one of the process, so that closing it takes this
    // portal off the bus.
    connection_ = g_dbus_connection_new_for_address_sync(
        PrivateBus::address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_) return;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.portal.FileChooser'><method name='OpenFile'>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
        "<arg type='o' direction='out'/></method><property name='version' type='u' access='read'/>"
        "</interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {&FakePortal::call, &FakePortal::property, nullptr, {}};
    // The object is registered before the name is requested, so no call can reach the name while
    // nothing is there to serve it. GDBus runs the callbacks in the main context of the
    // registering thread, so the plain counter is enough.
    object_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                &vtable, this, nullptr, nullptr);
    // The registration keeps its own reference to the interface description, so the node can go
    // now.
    g_dbus_node_info_unref(node);
    GVariant* owned = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        nullptr);
    if (owned) g_variant_unref(owned);
    // Compares the pointer alone; the reply it pointed to has been released already.
    ready_ = owned != nullptr;
  }
  ~FakePortal() {
    if (!connection_) return;
    // The registration holds a bare pointer to this object, so it has to end before the object
    // does. The bus frees the name once the connection closes, and the next portal can take it.
    if (object_) g_dbus_connection_unregister_object(connection_, object_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  bool ready() const { return ready_; }
  int calls = 0;

 private:
  // Serves OpenFile in the portal's two steps: the reply carries the path of a request object, and
  // the result follows as a Response signal from that path.
  static void call(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar*,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* portal = static_cast<FakePortal*>(self);
    ++portal->calls;
    GVariant* options = g_variant_get_child_value(parameters, 2);
    // Stays as it is when the caller sent no handle_token. The "&s" format borrows the text from
    // the options, so the path is built before they are released.
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string name = sender + 1;  // ":1.5" -> "1_5"
    for (char& c : name)
      if (c == '.') c = '_';
    // Sender ":1.5" with token "abc" gives /org/freedesktop/portal/desktop/request/1_5/abc.
    const std::string request = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
    g_variant_unref(options);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    GVariantBuilder results;
    // Stays an empty dictionary when the response is not 0, as there is no file to name.
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    if (portal->response_ == 0) {
      const gchar* uris[] = {portal->uri_.c_str(), nullptr};
      g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
    }
    // Sent to the caller alone, after the reply on the same connection, so the two arrive in that
    // order. Building the tuple also uses up the results builder.
    g_dbus_connection_emit_signal(connection, sender, request.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", portal->response_, &results), nullptr);
  }
  static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                            gpointer) {
    return g_variant_new_uint32(3);
  }

  std::string uri_;
  guint32 response_;
  GDBusConnection* connection_ = nullptr;
  guint object_ = 0;
  bool ready_ = false;
};

TEST_F(ImagePickerTest, ThePortalAnswersWithTheChosenFileOrNothingWhenCancelled) {
  if (PrivateBus::address().empty()) GTEST_SKIP() << "dbus-daemon could not start a session bus";
  // A different file from the portal's, so an answer that came from zenity would show.
  zenity("echo /pictures/from-zenity.png");
  {
    // The URI has to come back as a plain path: the scheme dropped and %20 turned into a space.
    // The block ends this portal before the next one asks for the same name.
    FakePortal portal("file:///pictures/cat%20one.png", 0);
    ASSERT_TRUE(portal.ready());
    EXPECT_EQ(pick(), "/pictures/cat one.png");
    EXPECT_EQ(portal.calls, 1);
  }
  {
    FakePortal portal("", 1);
    ASSERT_TRUE(portal.ready());
    EXPECT_EQ(pick(), "") << "cancelled in the portal: zenity is not asked";
    EXPECT_EQ(portal.calls, 1);
  }
}

TEST_F(ImagePickerTest, WhenNoPortalAnswersZenityIsAsked) {
  if (PrivateBus::address().empty()) GTEST_SKIP() << "dbus-daemon could not start a session bus";
  // The bus is running here but nobody owns the portal's name, so the request fails and the script
  // has to supply the answer.
  zenity("echo /pictures/from-zenity.png");
  EXPECT_EQ(pick(), "/pictures/from-zenity.png");
}

}  // namespace
