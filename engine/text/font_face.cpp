/*
 * Opens the same face of a font file in FreeType, for outlines and metrics, and in HarfBuzz, for
 * shaping and character lookup. Metrics are divided by the units per em, and the destructor frees
 * both handles.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <atomic>

namespace engine {

Result<std::unique_ptr<FontFace>> FontFace::open(FT_LibraryRec_* library, const std::string& path,
                                                 int index, std::string family, bool bold) {
  std::unique_ptr<FontFace> face(new FontFace());
  static std::atomic<std::uint32_t> nextId{1};
  // The counter is atomic, so concurrent opens get different ids; a failed open still uses one up.
  face->id_ = nextId.fetch_add(1);
  face->path_ = path;
  face->index_ = index;
  face->family_ = std::move(family);
  face->bold_ = bold;

  FT_Face ft = nullptr;
  if (const FT_Error err = FT_New_Face(library, path.c_str(), index, &ft); err != 0) {
    return makeError("cannot open font '" + path + "' (face " + std::to_string(index) +
                     "): FreeType error " + std::to_string(err));
  }
  // Stored at once, so the error returns below release it through the destructor.
  face->ftFace_ = ft;
  if (!FT_IS_SCALABLE(ft)) return makeError("font '" + path + "' has no outlines");

  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) return makeError("cannot read font '" + path + "' for shaping");
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so the local
  // references can go.
  hb_blob_destroy(blob);
  face->hbFont_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);

  const float upem = ft->units_per_EM > 0 ? static_cast<float>(ft->units_per_EM) : 1000.0f;
  face->unitsPerEm_ = static_cast<int>(upem);
  // Makes one shaping unit equal one font unit.
  hb_font_set_scale(face->hbFont_, face->unitsPerEm_, face->unitsPerEm_);
  FontMetrics& m = face->metrics_;
  m.ascender = static_cast<float>(ft->ascender) / upem;
  m.descender = -static_cast<float>(ft->descender) / upem;
  // ft->descender is normally negative: height 1200, ascender 800 and descender -200 leave 200, or
  // 0.2 em at 1000 units.
  m.lineGap = std::max(0.0f, static_cast<float>(ft->height - ft->ascender + ft->descender) / upem);
  if (ft->underline_thickness > 0) {
    m.underlineThickness = static_cast<float>(ft->underline_thickness) / upem;
    m.underlinePosition = static_cast<float>(ft->underline_position) / upem;
  }
  // FreeType marks a missing OS/2 table with version 0xFFFF; the default strikeout metrics then
  // stay.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    m.strikeoutThickness = static_cast<float>(os2->yStrikeoutSize) / upem;
    m.strikeoutPosition = static_cast<float>(os2->yStrikeoutPosition) / upem + m.strikeoutThickness * 0.5f;
  }
  return face;
}

FontFace::~FontFace() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (ftFace_) FT_Done_Face(ftFace_);
}

std::uint32_t FontFace::glyphFor(char32_t c) const {
  hb_codepoint_t glyph = 0;
  if (!hb_font_get_nominal_glyph(hbFont_, c, &glyph)) return 0;
  return glyph;
}

}  // namespace engine
