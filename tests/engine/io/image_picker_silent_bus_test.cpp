// A session bus that takes the connection and never answers (a hung desktop session): the
// pick asks it without waiting on it, so the frames go on and a file dropped on the window
// answers the pick meanwhile. Its own program: the session bus is one per process.

#include "engine/io/image_picker.h"
#include "engine/io/web_request.h"
#include "engine/platform/dropped_files.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

using engine::ImagePicker;

TEST(ImagePickerSilentBusTest, ASilentSessionBusLeavesTheFramesGoingAndADroppedFileAnswers) {
  engine::test::TempDir dir;
  const std::string socketPath = dir.file("bus");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the backlog, never answered
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socketPath).c_str(), 1);

  ImagePicker::setChooser(ImagePicker::Chooser::Desktop);
  std::optional<std::string> answer;
  ImagePicker::pick("", [&answer](const std::string& path) { answer = path; });
  for (int frame = 0; frame < 48; ++frame) engine::WebRequest::poll();
  EXPECT_TRUE(ImagePicker::waiting());
  EXPECT_FALSE(answer);
  engine::DroppedFiles::push("/pictures/dropped.png");
  engine::WebRequest::poll();
  EXPECT_EQ(answer, "/pictures/dropped.png");
  ImagePicker::reset();
  ::close(listener);
}
