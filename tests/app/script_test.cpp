#include "engine/app/script.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ScriptTest, ParsesCommandsQuotesAndComments) {
  auto parsed = Script::parse("# a comment\n\ntap 10 20\npref string title \"two words \\\"quoted\\\"\"\n  wait 0.5\n");
  ASSERT_TRUE(parsed) << parsed.error();
  ASSERT_EQ(parsed->size(), 3u);
  EXPECT_EQ((*parsed)[0].name, "tap");
  EXPECT_EQ((*parsed)[0].line, 3);
  EXPECT_EQ((*parsed)[1].args[2], "two words \"quoted\"");
  EXPECT_EQ((*parsed)[2].line, 5);
}

TEST(ScriptTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tap 1 2\nfly 3\n", "line 2: unknown command \"fly\""},
      {"drag 1 2 3 4\n", "line 1: drag takes 5 arguments, got 4"},
      {"frames -3\n", "line 1: frames needs a whole number of 0 or more"},
      {"wait -1\n", "line 1: wait needs a time of 0 seconds or more"},
      {"tap x 2\n", "line 1: argument 1 of tap must be a number"},
      {"pref int n 1.5\n", "line 1: pref int needs a whole number"},
      {"pref string k \"open\n", "line 1: unclosed quote"},
  };
  for (const Case& c : cases) {
    auto parsed = Script::parse(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
  }
}

TEST(ScriptTest, ExtraCommandsParseWithTheirArity) {
  Script::addCommand("wear", 2, [](const ScriptCommand&) { return std::string(); });
  EXPECT_TRUE(Script::parse("wear eye e_hpy\n"));
  EXPECT_FALSE(Script::parse("wear eye\n"));
}

}  // namespace
}  // namespace engine
