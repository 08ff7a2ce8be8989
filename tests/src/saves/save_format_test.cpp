// The slot format: slot numbers and the counter, rewrites, the records' shapes, colour and
// number texts (whatever the locale), and a save interrupted by kill -9.

#include "tests/src/saves/save_fixture.h"

#include "engine/ui/image.h"
#include "tests/support/run_program.h"

#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <sys/wait.h>

using engine::Prefs;

namespace {

TEST_F(SaveFixture, NewSavesFillTheFirstFreeSlotAndRaiseTheCounterOnlyPastIt) {
  // Slots 0 and 2 are named and the counter is 3, so the first save fills the gap at 1 and the
  // counter stays. The second finds 0 to 2 taken, goes to 3 and raises the counter to 4.
  Prefs::setInt("SAVEn", 3);
  Prefs::setString("SAVE0", "a");
  Prefs::setString("SAVE2", "c");
  EXPECT_EQ(SaveManager::getNext(), 1);
  save("Mia");
  EXPECT_EQ(text("SAVE1"), "Mia");
  EXPECT_EQ(Prefs::getInt("SAVEn"), 3);
  EXPECT_FALSE(text("1ir").empty());
  save("Bo");
  EXPECT_EQ(text("SAVE3"), "Bo");
  EXPECT_EQ(Prefs::getInt("SAVEn"), 4);
  // Two saves started in the same frame take two slots.
  sm->Save("x", 0, -1);
  // The fixture's save() would finish the first save before the second began, so both are started
  // directly.
  sm->Save("y", 0, -1);
  frames(10);
  EXPECT_EQ(text("SAVE4"), "x");
  EXPECT_EQ(text("SAVE5"), "y");
  EXPECT_EQ(Prefs::getInt("SAVEn"), 6);
}

TEST_F(SaveFixture, RewriteKeepsNameAndNotesReplacesRecordsAndDropsKindsTakenOff) {
  fm->faceSet(pic("clothes", "glasses_circle"), itemType::glasses);
  save("Mia");
  // The record must exist first, or its absence after the rewrite would prove nothing.
  ASSERT_FALSE(text("0gl").empty());
  Prefs::setString("0NOTES", "blue eyes");
  fm->Remove("gl");
  fm->leftE[1]->setColor({1, 0, 0, 1});
  sm->rewrite(0);
  for (int i = 0; i < 20 && sm->saving(); ++i) frame();
  EXPECT_EQ(text("SAVE0"), "Mia");
  EXPECT_EQ(text("0NOTES"), "blue eyes");
  EXPECT_FALSE(Prefs::hasKey("0gl"));
  EXPECT_EQ(text("0lI"), "255,0,0");
  // The iris record opens with the picture's name, so the seven characters after the first bar are
  // the left colour.
  EXPECT_EQ(text("0ir").substr(text("0ir").find('|') + 1, 7), "255,0,0");
}

TEST_F(SaveFixture, RecordShapes) {
  // Eyelid: alpha, position y, turn; never its colour.
  fm->skin[5]->setColor({0.3f, 0.2f, 0.1f, 0.5f});
  fm->skin[5]->transform().setAnchoredPosition({3, 12.5f});
  fm->skin[5]->transform().setLocalEulerAngles({0, 0, -10});
  // A turn of -10 degrees is written as 350.
  EXPECT_EQ(SaveManager::getSaveValue(itemType::eyelid, "ey"), "0.5|12.5|350");
  // A picture without a resource still starts its record with a field.
  fm->faceSet(pic("clothes", "glasses_circle"), itemType::glasses);
  fm->getImage("gl")->setSprite(nullptr);
  // Half of 255 is 127.5, cut to 127; the alpha of 0.5 does not enter the record.
  fm->getImage("gl")->setColor({1, 0.5f, 0, 0.5f});
  EXPECT_EQ(SaveManager::getSaveValue(itemType::glasses, "gl"), " |255,127,0");
  // The iris: both colours and the size while the right iris exists, else NAME|C.
  fm->leftE[1]->setColor({0, 0, 1, 1});
  const std::string iris = SaveManager::getSaveValue(itemType::iris, "ir");
  // Bars and commas both separate fields: one name, two colours of three numbers, a width and a
  // height make 9. Without the right iris, one name and one colour make 4.
  EXPECT_EQ(SaveManager::fields(iris).size(), 9u) << iris;
  engine::destroy(fm->rightE[1]->gameObject());
  frame();
  EXPECT_EQ(SaveManager::fields(SaveManager::getSaveValue(itemType::iris, "ir")).size(), 4u);
  // Kinds not worn write nothing.
  EXPECT_EQ(SaveManager::getSaveValue(itemType::Halo, "Ha"), "");
}

TEST(SaveFormatTest, ColourTexts) {
  // Channels are held to 0..1, scaled to 255 and cut, not rounded: 0.999 gives 254.7 and so 254,
  // 1.5 gives 255, -0.2 gives 0. Alpha is left out. The 214 / 255 case checks that a byte turned
  // into a float comes back as the same byte.
  struct Case {
    engine::Color c;
    const char* text;
  } cases[] = {{{1, 214 / 255.0f, 196 / 255.0f, 1}, "255,214,196"},
               {{0.999f, 0, 0, 0.5f}, "254,0,0"},
               {{1.5f, -0.2f, 0.5f, 0}, "255,0,127"}};
  for (const Case& c : cases) EXPECT_EQ(SaveManager::ColorToString(c.c), c.text);
}

TEST(SaveFormatTest, NumbersHaveSevenDigitsAndAFullStopEvenUnderACommaLocale) {
  const std::string locales = (std::filesystem::temp_directory_path() / "vellory_locales").string();
  std::filesystem::create_directories(locales);
  const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  // The locale is built in a temporary folder, so it need not be installed; LOCPATH tells the C
  // library to look there.
  if (std::system(make.c_str()) == 0) ::setenv("LOCPATH", locales.c_str(), 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (localedef failed)";
  char check[16];
  std::snprintf(check, sizeof check, "%.1f", 0.5);
  ASSERT_STREQ(check, "0,5") << "the locale does not use a comma";
  // 1234567.8 rounds to seven digits as 1234568, and negative zero loses its sign.
  struct Case {
    float v;
    const char* text;
  } cases[] = {{120, "120"}, {-35.5f, "-35.5"}, {0.8f, "0.8"}, {1e-05f, "1E-05"}, {1234567.8f, "1234568"},
               {12.5f, "12.5"}, {-0.0f, "0"}};
  for (const Case& c : cases) EXPECT_EQ(SaveManager::NumberToString(c.v), c.text);
  EXPECT_EQ(SaveManager::convertAt(SaveManager::fields("x|1|2|3"), 1, {}), engine::Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1));
  // The locale belongs to the whole process, so later tests would inherit the comma.
  std::setlocale(LC_ALL, "C");
}

// Runs the program saving and rewriting slots, kills it at random moments, and opens the
// store each time: every slot is either absent or whole.
TEST(SaveCrashTest, KillDuringSavesLeavesEverySlotWhole) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("vellory_save_kill_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  {
    std::ofstream script(work / "run.vs");
    script << "pref int intro 1\nframes 1\nwear iris ir1 #c0587e\ndoubletap 270 480\nwait 1\n";
    // Of the 30 commands, those at i = 2, 5, 8 and so on rewrite slot 0; the other 20 save new
    // names.
    for (int i = 0; i < 30; ++i) script << (i % 3 == 2 ? "update 0\n" : "save s" + std::to_string(i) + "\n");
  }
  std::mt19937 random(7);
  for (int run = 0; run < 6; ++run) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string data = (work / "data").string(), script = (work / "run.vs").string();
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
      ::execl(VELLORY_BINARY, VELLORY_BINARY, "--headless", "--size", "270x480", "--data-dir", data.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::usleep(300'000 + random() % 900'000);
    ::kill(pid, SIGKILL);
    // The killed child is reaped before the store is opened, so by then it can neither write nor
    // hold a lock.
    int status = 0;
    ::waitpid(pid, &status, 0);

    vellory::test::resetEngine();
    const fs::path store = work / "data" / "settings.sqlite";
    // A kill before the store was created leaves nothing to check. The folder is kept between
    // runs, so the next child goes on from the slots already there.
    if (!fs::exists(store)) continue;
    ASSERT_TRUE(Prefs::open(store.string())) << "run " << run;
    const int count = Prefs::getInt("SAVEn");
    for (int n = 0; n < count; ++n) {
      if (!SaveManager::occupied(n)) continue;
      const std::string p = std::to_string(n);
      for (const char* face : SaveManager::kFaceEntries) EXPECT_TRUE(Prefs::hasKey(p + face)) << "run " << run << " slot " << n << face;
      for (const char* key : {"ir", "w_", "bg", "t_"}) EXPECT_TRUE(Prefs::hasKey(p + key)) << "run " << run << " slot " << n << key;
    }
    // No records without a name above the counter either.
    EXPECT_FALSE(Prefs::hasKey(std::to_string(count) + "ir"));
    // The connection is closed before the next fork, so no child inherits it.
    Prefs::close();
  }
  vellory::test::resetEngine();
  fs::remove_all(work);
}

}  // namespace
