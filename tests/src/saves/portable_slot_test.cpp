// Portable portrait files: a slot exported and imported as a new slot (its pattern picture
// inside), from the command line too, and damaged or hostile files refused without a change.

#include "tests/src/saves/save_fixture.h"

#include "engine/io/image_codec.h"
#include "src/saves/portable_slot.h"
#include "src/saves/slot_transfer.h"
#include "tests/support/run_program.h"

#include <fstream>

using engine::Prefs;

namespace {

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Fills slot 0 with one value of each form the file must carry: plain text, text with a line
// break, a float, lists of numbers and the path of a picture.
class PortableSlotTest : public SaveFixture {
 protected:
  // A slot wearing a clothes pattern from a picture file.
  void slotWithPattern() {
    ASSERT_TRUE(Prefs::open((dir / "settings.sqlite").string()));
    // 64 bytes are 4 x 4 pixels with four channels each.
    engine::ImageData pixels{4, 4, std::vector<std::uint8_t>(64, 200)};
    pattern = (dir / "mine.png").string();
    ASSERT_TRUE(engine::writePngFile(pattern, pixels));
    // SAVEn is the number of slots, and the keys of a slot carry its index, so with one slot
    // stored the next import becomes slot 1.
    Prefs::setInt("SAVEn", 1);
    Prefs::setString("SAVE0", "Mia");
    Prefs::setString("0NOTES", "line one\nline two");
    Prefs::setString("0t_", "t_b|255,255,255|" + pattern);
    Prefs::setString("0ir", "ir1|1,2,3|4,5,6|70,71");
    Prefs::setFloat("0HE", 2.5f);
    Prefs::setString("0S", "255,214,196");
  }
  std::string pattern;
};

TEST_F(PortableSlotTest, AnExportedSlotComesBackAsANewSlotWithItsPattern) {
  slotWithPattern();
  const std::string file = (dir / "mia.vellory").string();
  ASSERT_TRUE(SlotTransfer::exportSlot(0, file));
  std::filesystem::remove(pattern);  // the picture travels inside the file
  auto imported = SlotTransfer::importSlot(file);
  ASSERT_TRUE(imported) << imported.error();
  EXPECT_EQ(*imported, 1);
  EXPECT_EQ(Prefs::getInt("SAVEn"), 2);
  EXPECT_EQ(Prefs::getString("SAVE1"), "Mia");
  EXPECT_EQ(Prefs::getString("1NOTES"), "line one\nline two");
  EXPECT_EQ(Prefs::getString("1ir"), "ir1|1,2,3|4,5,6|70,71");
  EXPECT_EQ(Prefs::getFloat("1HE"), 2.5f);
  // The value is split at commas as well as bars: the name, three colour numbers and the path make
  // five fields, with the path last.
  const auto f = SaveManager::fields(Prefs::getString("1t_"));
  ASSERT_EQ(f.size(), 5u);
  // The original picture is gone by now, so the slot must name a different file, and that file
  // must load with the width of the original.
  EXPECT_NE(f.back(), pattern);
  auto picture = engine::loadImageFile(f.back());
  ASSERT_TRUE(picture) << f.back();
  EXPECT_EQ(picture->width, 4);
}

// Most cases are a good export with a single edit, so the refusal can be traced to that edit. Each
// must fail with its own reason in the message, which shows that the intended check stopped it and
// not an earlier one.
TEST_F(PortableSlotTest, DamagedAndHostileFilesAreRefusedAndChangeNothing) {
  slotWithPattern();
  const std::string good = (dir / "good.vellory").string();
  ASSERT_TRUE(SlotTransfer::exportSlot(0, good));
  const std::string text = readAll(good);
  // Changes the first match only. The check on the position fails the test if the export no longer
  // contains the text, since the case would otherwise try an undamaged file.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The two data cases reach different checks: "!!" is outside the base64 alphabet, while "AAAA"
  // is valid and decodes to three zero bytes, which push the picture's signature away from the
  // start.
  struct Case {
    std::string bytes, why;
  } cases[] = {
      {text.substr(0, text.size() / 2), "does not read as JSON"},
      {"[1,2]", "does not read as JSON"},
      {replaced("vellory-portrait", "something-else"), "not a portrait file"},
      {replaced("\"vellory-portrait\"", "1"), "not a portrait file"},
      {replaced("\"version\": 1", "\"version\": 9"), "version"},
      {replaced("\"name\": \"Mia\"", "\"name\": \"\""), "name"},
      {replaced("\"name\": \"Mia\"", "\"name\": \"" + std::string(1000, 'x') + "\""), "name"},
      {replaced("\"HE\": 2.5", "\"HE\": 1e300"), "out of range"},
      {replaced("\"HE\": 2.5", "\"HE\": \"x\""), "not a number"},
      {replaced("\"ir\":", "\"SAVEn\":"), "is not one a portrait holds"},
      {replaced("\"ir\": \"ir1", "\"ir\": \"\\u0001ir1"), "control characters"},
      {replaced("\"data\": \"", "\"data\": \"!!"), "not base64"},
      {replaced("\"data\": \"", "\"data\": \"AAAA"), "not a PNG or JPEG"},
      {replaced("\"path\": \"" + pattern, "\"path\": \"/etc/passwd"), "no entry names"},
      {replaced("\"format\"", "\"extra\": 1, \"format\""), "unknown field"},
      {std::string(PortableSlot::kMaxFileBytes + 1, ' '), "larger than the limit"},
  };
  // An import that stopped halfway would leave new keys behind, so the number of keys is compared
  // after every case.
  const auto before = Prefs::all().size();
  for (const Case& c : cases) {
    const std::string file = (dir / "bad.vellory").string();
    std::ofstream(file, std::ios::binary) << c.bytes;
    auto imported = SlotTransfer::importSlot(file);
    ASSERT_FALSE(imported) << c.why;
    EXPECT_NE(imported.error().find(c.why), std::string::npos) << imported.error();
    EXPECT_EQ(Prefs::all().size(), before) << c.why;
  }
  // Refused files must not leave pictures on disk either.
  EXPECT_FALSE(std::filesystem::exists(dir / "imported"));
  // /dev/zero opens but never ends, so it has to be refused without being read to its end; the
  // other path does not exist.
  for (const char* notAFile : {"/dev/zero", "/nonexistent.vellory"}) EXPECT_FALSE(SlotTransfer::importSlot(notAFile));
}

// Runs the built program as separate processes with two data folders: a saves and exports the
// portrait, and b, which starts empty, imports it. Only the file passes between them.
TEST(SlotFileCommandTest, ExportAndImportFromTheCommandLine) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("vellory_slot_cli_" + std::to_string(::getpid()));
  // Takes the arguments by value because it puts the program's path in front of them.
  auto run = [&work](std::vector<std::string> args) {
    args.insert(args.begin(), VELLORY_BINARY);
    return vellory::test::runProgram(args, work.string());
  };
  fs::remove_all(work);
  fs::create_directories(work / "a");
  fs::create_directories(work / "b");
  {
    std::ofstream(work / "save.vs") << "pref int intro 1\nframes 1\nwear iris ir1 #c0587e\ndoubletap 270 480\nwait 1\nsave Mia\n";
    const auto saved = run({"--headless", "--size", "270x480", "--data-dir",
                            (work / "a").string(), "--script", (work / "save.vs").string()});
    ASSERT_EQ(saved.status, 0) << saved.output;
  }
  const std::string file = (work / "mia.vellory").string();
  auto exported = run({"export", "0", file, "--data-dir", (work / "a").string()});
  ASSERT_EQ(exported.status, 0) << exported.output;
  EXPECT_NE(exported.output.find("exported slot 0 (Mia)"), std::string::npos) << exported.output;
  auto imported = run({"import", file, "--data-dir", (work / "b").string()});
  ASSERT_EQ(imported.status, 0) << imported.output;
  // Slot numbers belong to the receiving folder: b had no slots, so the import becomes slot 0
  // there.
  EXPECT_NE(imported.output.find("as slot 0 (Mia)"), std::string::npos) << imported.output;
  // A file that exists but holds a script, not a portrait, must give exit status 1 and say that
  // nothing was changed.
  auto refused = run({"import", (work / "save.vs").string(), "--data-dir", (work / "b").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("nothing was changed"), std::string::npos) << refused.output;
  // Folder a holds slot 0 only, so asking for slot 7 tests an index past the end.
  auto missing = run({"export", "7", file, "--data-dir", (work / "a").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("slot 7 holds no portrait"), std::string::npos) << missing.output;
  fs::remove_all(work);
}

}  // namespace
