/*
 * Tests the script language at the level of Script itself, without starting the app. Script::parse
 * turns a text into commands with their line numbers, or into one error message, and the tests
 * here compare both outcomes. One test registers a command of its own to follow it from parsing
 * through Script::run, and the last checks the table that is generated from the registered
 * commands.
 */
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
  // Arguments are counted without the command's name: 0 is the type, 1 the key and 2 the value,
  // here with its outer quotes removed and the inner ones unescaped.
  EXPECT_EQ((*parsed)[1].args[2], "two words \"quoted\"");
  EXPECT_EQ((*parsed)[2].line, 5);
}

TEST(ScriptTest, ErrorsNameTheLineAndTheArgument) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Several values are picked to expose careless conversion: 4294967297 is 2^32 + 1 and would
  // become 1 if cut to 32 bits, 4294967296 would become 0, the twenty-digit number does not fit 64
  // bits, and 1e39 is beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {"tap 1 2\nfly 3\n", "line 2: unknown command \"fly\""},
      {"drag 1 2 3 4\n", "line 1: drag takes 5 arguments, got 4"},
      {"tap x 2\n", "line 1: tap: X must be a number from -100000 to 100000, not \"x\""},
      {"pref string k \"open\n", "line 1: unclosed quote"},
      {"pref bool k 1\n", "line 1: pref: argument 1 must be int, float or string, not \"bool\""},
      {"toggle a/b maybe\n", "line 1: toggle: argument 2 must be on or off, not \"maybe\""},
      // Numbers out of range fail by name instead of wrapping or converting undefinedly.
      {"frames 1\n\nframes 4294967297\n", "line 3: frames: N must be a whole number from 0 to 2073600, not \"4294967297\""},
      {"frames 3000000000\n", "frames: N must be a whole number from 0 to 2073600, not \"3000000000\""},
      {"frames 99999999999999999999\n", "frames: N must be a whole number from 0 to 2073600"},
      {"frames -3\n", "frames: N must be a whole number from 0 to 2073600, not \"-3\""},
      {"frames 1.5\n", "frames: N must be a whole number"},
      {"wait 1e30\n", "line 1: wait: SECONDS must be a number from 0 to 86400, not \"1e30\""},
      {"wait -1\n", "wait: SECONDS must be a number from 0 to 86400"},
      {"wait nan\n", "wait: SECONDS must be a number from 0 to 86400"},
      {"wait inf\n", "wait: SECONDS must be a number from 0 to 86400"},
      {"drag 0 0 10 10 1e30\n", "drag: SECONDS must be a number from 0 to 86400"},
      {"drag 0 0 1e30 10 1\n", "drag: X2 must be a number from -100000 to 100000"},
      {"doubletap 5 -1e9\n", "doubletap: Y must be a number from -100000 to 100000"},
      {"scroll 1 1 1e9\n", "scroll: DELTA must be a number from -1000 to 1000"},
      {"pref int n 1.5\n", "pref: VALUE must be a whole number from -2147483648 to 2147483647, not \"1.5\""},
      {"pref int n 2147483648\n", "pref: VALUE must be a whole number from -2147483648 to 2147483647"},
      {"pref float f 1e39\n", "pref: VALUE must be a number, not \"1e39\""},
      {"slider a/b inf\n", "slider: VALUE must be a number, not \"inf\""},
      {"select a/b -1\n", "select: INDEX must be a whole number from 0 to 2147483647, not \"-1\""},
      {"select a/b 4294967296\n", "select: INDEX must be a whole number from 0 to 2147483647"},
  };
  for (const Case& c : cases) {
    auto parsed = Script::parse(c.text);
    ASSERT_FALSE(parsed) << c.text;
    // A substring is enough, so a case may leave out the line number or the end of the message.
    EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
  }
}

// The ranges include both their ends; a single value refused here would fail the whole parse.
TEST(ScriptTest, NumbersAtTheEndsOfTheirRangesParse) {
  EXPECT_TRUE(Script::parse("frames 0\nframes 2073600\nwait 0\nwait 86400\ntap -100000 100000\n"
                            "drag 0 0 1 1 0\nscroll 0 0 -1000\npref int n -2147483648\nselect a/b 0\n"));
}

TEST(ScriptTest, CommandsParseIntoTheirValueBeforeAnyRuns) {
  struct Move {
    float amount;
    std::string name;
  };
  // Filled only by the command's run step, so an empty list proves that nothing has run.
  std::vector<std::string> ran;
  // The first function checks the arguments and builds a Move while parsing; the second gets that
  // finished value when the script runs. An arity of {1, 2} makes NAME optional.
  Script::addCommand(
      {.name = "nudge", .usage = "AMOUNT [NAME]", .doc = "a test command", .frames = "0", .arity = {1, 2}},
      [](ScriptArgs& a) {
        // Argument 0 must lie between 0 and 10. The size is checked first because argument 1 may
        // be absent.
        Move m{a.number(0, 0, 10), a.size() > 1 ? a.text(1) : "unnamed"};
        // A rule the number and text readers cannot express; the parse then fails with this text
        // after the line and the command's name.
        if (m.name == "nobody") a.fail("NAME must name somebody");
        return m;
      },
      [&](const Move& m) {
        // The cast makes 3 print as "3" and not "3.000000". The empty string returned below stands
        // for success.
        ran.push_back(m.name + "=" + std::to_string(static_cast<int>(m.amount)));
        return std::string();
      });
  auto parsed = Script::parse("nudge 3\nnudge 4 left\n");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_TRUE(ran.empty()) << "parsing runs nothing";
  ASSERT_TRUE(Script::run(*parsed));
  EXPECT_EQ(ran, (std::vector<std::string>{"unnamed=3", "left=4"}));

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"nudge\n", "line 1: nudge takes 1 or 2 arguments, got 0"},
      {"nudge 1 a b\n", "line 1: nudge takes 1 or 2 arguments, got 3"},
      {"nudge 3\nnudge 11\n", "line 2: nudge: AMOUNT must be a number from 0 to 10, not \"11\""},
      {"nudge 3 nobody\n", "line 1: nudge: NAME must name somebody"},
  };
  for (const Case& c : cases) {
    ran.clear();
    auto bad = Script::parse(c.text);
    ASSERT_FALSE(bad) << c.text;
    // The whole message is compared here. In the third case the valid first line must not have run
    // either, which the empty list confirms.
    EXPECT_EQ(bad.error(), c.message);
    EXPECT_TRUE(ran.empty());
  }
}

TEST(ScriptTest, TheCommandTableListsEveryCommandWithItsDoc) {
  const std::string table = Script::commandTable();
  // rfind with position 0 can match only at the start, so the table has to begin with this header.
  EXPECT_EQ(table.rfind("| Command | What it does | Frames |\n|---|---|---|\n", 0), 0u);
  EXPECT_NE(table.find("| `frames N` | run N frames | N |\n"), std::string::npos) << table;
  EXPECT_NE(table.find("| `pref int\\|float\\|string KEY VALUE` |"), std::string::npos) << "a | in a cell is escaped";
  // Goes through the registry itself, so a newly added command without a doc fails here by name.
  for (const ScriptCommandInfo& c : Script::commands()) EXPECT_FALSE(c.doc.empty()) << c.name << " has no doc";
}

}  // namespace
}  // namespace engine
