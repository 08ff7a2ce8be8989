/*
 * Opens the C library, binds functions into typed pointers and reads the outcome from bound(),
 * which reports for all binds so far. A failed bind leaves its pointer null, and a failed open
 * carries its own error.
 */
#include "engine/base/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::SharedLibrary;

TEST(SharedLibraryTest, BindsFunctionsAndNamesWhatIsMissing) {
  auto libc = SharedLibrary::open("libc.so.6");
  ASSERT_TRUE(libc.ok()) << libc.error();
  decltype(&std::strlen) length = nullptr;
  libc->bind("strlen", length);
  ASSERT_TRUE(libc->bound().ok());
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);

  // The first missing function is the one named; those after it do not hide it.
  void (*absent)() = nullptr;
  void (*alsoAbsent)() = nullptr;
  libc->bind("no_such_function_here", absent);
  libc->bind("nor_this_one", alsoAbsent);
  EXPECT_EQ(absent, nullptr);
  // The earlier strlen success does not mask the failure: one absent name turns the whole
  // library's result into an error.
  ASSERT_FALSE(libc->bound().ok());
  EXPECT_EQ(libc->bound().error(), "libc.so.6 has no function no_such_function_here");

  auto missing = SharedLibrary::open("libno-such-library.so.9");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("cannot load libno-such-library.so.9: "), std::string::npos) << missing.error();
}

}  // namespace
