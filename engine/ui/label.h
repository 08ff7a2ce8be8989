#pragma once
// Label: a rich-text interface label.
//
//   Text and markup    setText / text, richText
//   Font settings      fontSize, fontStyle, language, autoSize between fontSizeMin and fontSizeMax
//   Paragraph          alignment (nine anchors), wordWrap, lineSpacing, overflow
//   Font material      fontMaterial, FontEffects (outline, face dilate, underlay)
//   Measuring          preferredSize, fittedFontSize, textBounds, lineCount
//   Hit testing        linkAt, characterIndexAt, caretRect, selectionRects (input fields)
//   Drawing            mainTexture, populateMesh
//
// Markup (when richText is on; tag names are case-insensitive, values may be quoted):
//   <b>..</b> bold, <u>..</u> underline, <s>..</s> strike-through,
//   <size=N%>..</size> (N percent of the label's size; <size=N> is N units),
//   <line-height=N%>..</line-height> (distance from the line where the tag is in effect at
//   its end to the next line, in percent of the normal distance),
//   <color=#rrggbb>..</color> (also #rgb and #rrggbbaa), <sprite=0> (the star icon),
//   <link="id">..</link> (a region that linkAt reports).
// Every kind of tag keeps its own stack, so "</b></size></color>" closes in any order; an
// unclosed tag lasts to the end of the text; a closing tag with nothing open is dropped.
// Unknown or malformed tags stay in the text as typed.
//
// The colour of the Graphic tints text without a colour tag; colour tags set the glyph colour
// and keep the label's alpha. The star icon is drawn in its own colours times the label's
// alpha. All glyphs, decorations and the star share one atlas texture, so a label is one
// draw.
//
// Layout is cached: it is redone only when the text, a setting, the rectangle's size or the
// font material changes. The drawn glyphs are rasterised at the label's size on screen, so
// scaled canvases stay sharp.

#include "engine/base/math.h"
#include "engine/text/text_options.h"  // FontStyle, TextAlignment, TextOverflow
#include "engine/ui/graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TextLayout;

// The effects a font material carries, as named material parameters, so that copying the
// material from one label to another copies the look. Distances are fractions of the font
// size, so one material fits labels of any size.
//   _OutlineWidth    float, 0 to 0.25: outline drawn around every glyph (0 = none)
//   _OutlineColor    colour of the outline
//   _FaceDilate      float, -1 to 1: thins (negative) or thickens (positive) the glyphs by up
//                    to 0.04 of the font size
//   _UnderlayColor   colour of a shadow drawn below the glyphs (alpha 0 = none)
//   _UnderlayOffsetX, _UnderlayOffsetY  float, -1 to 1: the shadow's offset, in tenths of
//                    the font size (positive y moves it up)
//   _UnderlaySoftness float, 0 to 1: blur of the shadow, up to 0.1 of the font size
struct FontEffects {
  float outlineWidth = 0.0f;
  Color outlineColor = Color::black();
  float faceDilate = 0.0f;
  Color underlayColor = Color::clear();
  Vec2 underlayOffset{0.0f, 0.0f};
  float underlaySoftness = 0.0f;

  // Reads the parameters of a material (missing ones keep the defaults above; nullptr gives
  // the defaults).
  static FontEffects fromMaterial(const Material* material);
  // Writes these effects as parameters of `material`.
  void applyTo(Material& material) const;
  bool operator==(const FontEffects&) const = default;
};

class Label : public ComponentT<Label, Graphic> {
 public:
  static constexpr const char* kTypeName = "Label";

  Label();
  // Copies every setting and the text; the copy lays out on its own.
  Label(const Label& other);
  ~Label() override;

  // ---- Text and markup ----
  // UTF-8, with markup tags when richText is on. Invalid UTF-8 shows as U+FFFD.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Off: every character is shown as typed, tags included (input fields use this).
  bool richText() const { return richText_; }
  void setRichText(bool on);

  // ---- Font settings ----
  // The size in canvas units (the em size; 60 gives a line of about 82 units).
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  FontStyle fontStyle() const { return fontStyle_; }
  void setFontStyle(FontStyle style);
  // Underlines the whole text, whatever its tags (a <u> tag underlines a part).
  bool underline() const { return underline_; }
  void setUnderline(bool on);
  // A BCP 47 language hint ("ja", "ko", "zh", "th", ...). It picks the Chinese, Japanese or
  // Korean form of shared ideographs and the line-breaking rules. Empty: guessed from the
  // text (kana: Japanese, hangul: Korean, else simplified Chinese).
  const std::string& language() const { return language_; }
  void setLanguage(std::string language);

  // Auto-size: the label uses the largest size between fontSizeMin and fontSizeMax (to a
  // quarter unit) at which the text fits the rectangle; at fontSizeMin it stops and
  // overflows. fontSize is ignored meanwhile.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  float fontSizeMin() const { return fontSizeMin_; }
  void setFontSizeMin(float size);
  float fontSizeMax() const { return fontSizeMax_; }
  void setFontSizeMax(float size);

  // ---- Paragraph ----
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);
  // On: lines break at word boundaries (Thai at dictionary boundaries, Chinese and Japanese
  // between characters) to fit the rectangle's width; a word wider than the rectangle
  // breaks between characters. Off: only line breaks in the text start new lines.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  // Extra distance between lines in hundredths of the font size (0 = the font's own line
  // height, 50 = half a size more, negative values tighten).
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  TextOverflow overflow() const { return overflow_; }
  void setOverflow(TextOverflow overflow);

  // ---- Font material ----
  // The font material is the Graphic's material; its parameters are the FontEffects above.
  // Labels may share one material (copy the pointer) or own a copy (Material's copy
  // constructor). nullptr: plain glyphs with the default interface material.
  const MaterialPtr& fontMaterial() const { return material(); }
  void setFontMaterial(MaterialPtr material) { setMaterial(std::move(material)); }
  // A new material (default interface shader) carrying `effects`.
  static MaterialPtr createFontMaterial(const FontEffects& effects);

  // ---- Measuring (each lays out first when something changed) ----
  // The size the text wants at fontSize (or fontSizeMax with auto-size): x is the widest
  // line without wrapping, y the height of the text wrapped at the current width (unwrapped
  // when wordWrap is off). Layouts use it.
  Vec2 preferredSize() const;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }
  // The size in use: fontSize, or the auto-size result.
  float fittedFontSize() const;
  // The laid-out text's bounds in the rectangle's local space (a zero rectangle at the
  // aligned origin when the text is empty).
  Rect textBounds() const;
  int lineCount() const;

  // ---- Hit testing ----
  // The id of the link under a screen point, or none (also when the point misses every
  // link, the label is inactive or it has no links).
  std::optional<std::string> linkAt(Vec2 screenPoint) const;
  // Local space (the rectangle's space) from a screen point; none when the label is seen
  // edge-on.
  std::optional<Vec2> screenToLocal(Vec2 screenPoint) const;

  // Caret support for input fields. Positions are byte offsets into text(), at character
  // boundaries (with richText on, offsets inside a tag count as the next visible character).
  // The caret position nearest to a local point.
  std::size_t characterIndexAt(Vec2 localPoint) const;
  // The caret before the character at `index` (text().size() = after the last one): x is
  // the caret's x, the rectangle spans its line's height. Local space.
  Rect caretRect(std::size_t index) const;
  // One rectangle per line covering the characters from `begin` to `end`. Local space.
  std::vector<Rect> selectionRects(std::size_t begin, std::size_t end) const;

  // ---- Drawing ----
  // The shared glyph atlas (glyphs, star icon and a white block in one texture).
  const Texture* mainTexture() const override;
  void populateMesh(MeshOut& out, const Mat4& world, Color tint) const override;
  // Adds "text" and the font settings.
  void dump(nlohmann::json& out) const override;

 private:
  struct Cache;
  void changed();
  const TextLayout& layout() const;

  std::string text_;
  bool richText_ = true;
  float fontSize_ = 36.0f;
  FontStyle fontStyle_ = FontStyle::Normal;
  bool underline_ = false;
  std::string language_;
  bool autoSize_ = false;
  float fontSizeMin_ = 18.0f;
  float fontSizeMax_ = 72.0f;
  TextAlignment alignment_ = TextAlignment::TopLeft;
  bool wordWrap_ = true;
  float lineSpacing_ = 0.0f;
  TextOverflow overflow_ = TextOverflow::Overflow;
  std::unique_ptr<Cache> cache_;
};

}  // namespace engine
