// Atlas pages of both sizes: a glyph that fits only a full-size page makes a small page count
// as full (so its label moves to a full page), and one too big for any page is drawn as
// nothing on either.
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GlyphAtlasPages, AGlyphTooBigForTheSmallPageSendsItsLabelToAFullOne) {
  Result<const FontFace*> face = FontLibrary::shared().primary(false);
  ASSERT_TRUE(face.ok()) << face.error();
  const std::uint32_t glyph = (*face)->glyphFor(U'W');
  ASSERT_NE(glyph, 0u);
  struct Case {
    float pixelSize;
    bool onSmall, onFull;  // whether each page draws it
  };
  for (const Case c : {Case{40, true, true}, Case{400, false, true}, Case{3000, false, false}}) {
    SCOPED_TRACE(c.pixelSize);
    GlyphVariant variant;
    variant.pixelSize = c.pixelSize;
    AtlasPage small(GlyphAtlas::kFirstPageSize), full(GlyphAtlas::kPageSize);
    const std::optional<AtlasRegion> onSmall = small.glyph(**face, glyph, variant);
    const std::optional<AtlasRegion> onFull = full.glyph(**face, glyph, variant);
    ASSERT_TRUE(onFull.has_value());
    EXPECT_EQ(!onFull->empty(), c.onFull);
    // Left out of the small page: full (nullopt) when a full page takes it, else empty.
    EXPECT_EQ(onSmall.has_value() && !onSmall->empty(), c.onSmall);
    EXPECT_EQ(onSmall.has_value(), c.onSmall || !c.onFull);
  }
}

}  // namespace
}  // namespace engine
