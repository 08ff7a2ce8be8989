// Without any installed font, text reports a readable error and lays out as nothing. Its own
// process: fontconfig reads its configuration once, at the first font lookup.
#include "engine/text/font_library.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_shaper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

TEST(FontMissing, TextSaysWhichFontsToInstall) {
  // A fontconfig configuration that lists no font folders.
  const auto dir = std::filesystem::temp_directory_path() / ("vellory_nofont_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (dir / "cache").string()
                                    << "</cachedir></fontconfig>\n";
  setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);

  auto primary = FontLibrary::shared().primary(false);
  ASSERT_FALSE(primary);
  EXPECT_NE(primary.error().find("Noto Sans"), std::string::npos) << primary.error();
  EXPECT_NE(primary.error().find("fonts-noto-core"), std::string::npos) << primary.error();

  const ShapedText shaped = TextShaper::shape(std::make_shared<MarkupText>(parseMarkup("hello")), false, "");
  EXPECT_EQ(shaped.error, primary.error());
  TextLayoutSettings s;
  s.rect = {0, 0, 500, 100};
  const TextLayout layout = layoutText(shaped, s);
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_EQ(layout.error, primary.error());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
