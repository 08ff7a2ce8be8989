/*
 * Lays out text, measures it, maps points to characters and back, and builds its mesh. Work runs
 * in stages held in a cache: markup, shaping, layout and mesh. Setters mark the affected stages
 * stale, and layout() redoes the first three as needed when a query or populateMesh asks, so
 * queries must go through it before reading the results. Callers give positions as byte offsets
 * into the source text, while the layout counts UTF-16 units of the visible text; the markup's
 * sourceOffset table joins the two.
 */
#include "engine/ui/label.h"

#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/detail/label_mesh.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// ---- Font effects ----------------------------------------------------------------------

FontEffects FontEffects::fromMaterial(const Material* m) {
  FontEffects fx;
  // Without a material the effects keep their defaults.
  if (!m) return fx;
  // Values are limited on reading, so the mesh code sees bounded numbers whatever the material
  // holds: an outline width of 0.4 becomes 0.25.
  fx.outlineWidth = std::clamp(m->getFloat("_OutlineWidth", fx.outlineWidth), 0.0f, 0.25f);
  fx.outlineColor = m->getColor("_OutlineColor", fx.outlineColor);
  fx.faceDilate = std::clamp(m->getFloat("_FaceDilate", fx.faceDilate), -1.0f, 1.0f);
  fx.underlayColor = m->getColor("_UnderlayColor", fx.underlayColor);
  fx.underlayOffset = {std::clamp(m->getFloat("_UnderlayOffsetX", 0.0f), -1.0f, 1.0f),
                       std::clamp(m->getFloat("_UnderlayOffsetY", 0.0f), -1.0f, 1.0f)};
  fx.underlaySoftness = std::clamp(m->getFloat("_UnderlaySoftness", fx.underlaySoftness), 0.0f, 1.0f);
  return fx;
}

// Writes the same property names that fromMaterial reads, so a change to one must be made in both.
// Values are written as they are; the limits apply on reading.
void FontEffects::applyTo(Material& m) const {
  m.setFloat("_OutlineWidth", outlineWidth);
  m.setColor("_OutlineColor", outlineColor);
  m.setFloat("_FaceDilate", faceDilate);
  m.setColor("_UnderlayColor", underlayColor);
  m.setFloat("_UnderlayOffsetX", underlayOffset.x);
  m.setFloat("_UnderlayOffsetY", underlayOffset.y);
  m.setFloat("_UnderlaySoftness", underlaySoftness);
}

MaterialPtr Label::createFontMaterial(const FontEffects& effects) {
  // No shader is given: the material carries the effects as named values, which populateMesh reads
  // back through fromMaterial.
  MaterialPtr m = Material::create(nullptr);
  effects.applyTo(*m);
  return m;
}

// ---- Caches ----------------------------------------------------------------------------

// Each stage is redone only when what it depends on changed: markup on the text, shaping on
// the weight and language, layout on the size settings and the rectangle, the mesh on the
// layout, the scale on screen and the font material.
struct Label::Cache {
  std::shared_ptr<const MarkupText> markup;
  bool shaped = false;
  ShapedText shapedText;
  bool laidOut = false;
  Rect layoutRect;
  TextLayout layout;
  // Counts layouts made. The mesh remembers the count it was built from, so it also notices a
  // layout redone for a new rectangle, which changed() is not told about.
  std::uint64_t layoutGeneration = 0;
  bool measured = false;
  // The width the preferred size was measured for; wrapping makes the height depend on it.
  float measuredWidth = 0;
  Vec2 preferred{0.0f};
  bool meshed = false;
  std::uint64_t meshGeneration = 0;
  float meshScale = 0;
  FontEffects meshEffects;
  detail::LabelMesh mesh;
};

Label::Label() : cache_(std::make_unique<Cache>()) {}

// Written by hand because the cache's unique_ptr cannot be copied. The copy starts with an empty
// cache and works everything out again on first use. A new setting must be added to this list, or
// copies will not carry it.
Label::Label(const Label& other)
    : ComponentT<Label, Graphic>(other),
      text_(other.text_),
      richText_(other.richText_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      underline_(other.underline_),
      language_(other.language_),
      autoSize_(other.autoSize_),
      fontSizeMin_(other.fontSizeMin_),
      fontSizeMax_(other.fontSizeMax_),
      alignment_(other.alignment_),
      wordWrap_(other.wordWrap_),
      lineSpacing_(other.lineSpacing_),
      overflow_(other.overflow_),
      cache_(std::make_unique<Cache>()) {}

// Defined here, where Cache is a complete type, as unique_ptr needs that to destroy it.
Label::~Label() = default;

// Leaves markup and shaping valid. A setter that affects those must reset them itself before
// calling this, as setText and setFontStyle do.
void Label::changed() {
  cache_->laidOut = false;
  cache_->measured = false;
  cache_->meshed = false;
  Redraw::request();
}

#define VL_LABEL_SETTER(fn, field, type)  \
  void Label::fn(type v) {                \
    if (field == v) return;               \
    field = v;                            \
    changed();                            \
  }
VL_LABEL_SETTER(setAutoSize, autoSize_, bool)
VL_LABEL_SETTER(setAlignment, alignment_, TextAlignment)
VL_LABEL_SETTER(setWordWrap, wordWrap_, bool)
VL_LABEL_SETTER(setLineSpacing, lineSpacing_, float)
VL_LABEL_SETTER(setOverflow, overflow_, TextOverflow)
#undef VL_LABEL_SETTER

void Label::setText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  cache_->markup.reset();
  // The shaped text is made from the markup, so dropping one without the other would keep the old
  // glyphs.
  cache_->shaped = false;
  changed();
}

void Label::setRichText(bool on) {
  if (richText_ == on) return;
  richText_ = on;
  cache_->markup.reset();
  cache_->shaped = false;
  changed();
}

void Label::setFontStyle(FontStyle style) {
  if (fontStyle_ == style) return;
  fontStyle_ = style;
  // Weight affects shaping but not parsing, so the markup is kept.
  cache_->shaped = false;
  changed();
}

void Label::setUnderline(bool on) {
  if (underline_ == on) return;
  underline_ = on;
  // The underline is written into the markup's styles during parsing, so toggling it means parsing
  // again.
  cache_->markup.reset();
  cache_->shaped = false;
  changed();
}

void Label::setLanguage(std::string language) {
  if (language_ == language) return;
  language_ = std::move(language);
  cache_->shaped = false;
  changed();
}

namespace {
// Infinity and NaN become 0, -5 becomes 0 and 5000 becomes 2000. A stored NaN would never equal
// itself, so the setters would see a change each time.
float sanitisedSize(float size) { return std::isfinite(size) ? std::clamp(size, 0.0f, 2000.0f) : 0.0f; }
}  // namespace

void Label::setFontSize(float size) {
  size = sanitisedSize(size);
  if (fontSize_ == size) return;
  fontSize_ = size;
  changed();
}

void Label::setFontSizeMin(float size) {
  size = sanitisedSize(size);
  if (fontSizeMin_ == size) return;
  fontSizeMin_ = size;
  changed();
}

void Label::setFontSizeMax(float size) {
  size = sanitisedSize(size);
  if (fontSizeMax_ == size) return;
  fontSizeMax_ = size;
  changed();
}

// Brings markup, shaping and layout up to date in that order, each stage invalidating the next. It
// is const yet updates the cache, so the reference it returns holds only until a later call lays
// the text out again.
const TextLayout& Label::layout() const {
  Cache& c = *cache_;
  if (!c.markup) {
    MarkupText markup = parseMarkup(text_, richText_ ? MarkupMode::Rich : MarkupMode::Plain);
    if (underline_)
      for (TextStyle& style : markup.styles) style.underline = true;
    c.markup = std::make_shared<MarkupText>(std::move(markup));
  }
  if (!c.shaped) {
    c.shapedText = TextShaper::shape(c.markup, fontStyle_ == FontStyle::Bold, language_);
    c.shaped = true;
    c.laidOut = false;
    c.measured = false;
  }
  // A label not yet on an object is laid out in an empty rectangle.
  const Rect rect = gameObject() ? transform().rect() : Rect{};
  // The rectangle can change without any setter of the label running, so it is compared on each
  // call.
  if (!c.laidOut || !(c.layoutRect == rect)) {
    TextLayoutSettings s;
    s.fontSize = fontSize_;
    s.rect = rect;
    s.alignment = alignment_;
    s.wordWrap = wordWrap_;
    s.autoSize = autoSize_;
    s.minSize = fontSizeMin_;
    s.maxSize = fontSizeMax_;
    s.lineSpacing = lineSpacing_;
    s.overflow = overflow_;
    c.layout = layoutText(c.shapedText, s);
    // Layout may be redone often, so a failure is logged once rather than each time.
    if (!c.layout.error.empty()) log::warnOnce("label.font", c.layout.error);
    c.layoutRect = rect;
    c.laidOut = true;
    ++c.layoutGeneration;
  }
  return c.layout;
}

// ---- Measuring -------------------------------------------------------------------------

Vec2 Label::preferredSize() const {
  layout();  // shapes the text and records the rectangle
  Cache& c = *cache_;
  const float width = c.layoutRect.width;
  if (!c.measured || c.measuredWidth != width) {
    // Auto-sized text asks for the room it needs at its largest allowed size, not at the size
    // currently fitted.
    const float size = autoSize_ ? std::max(fontSizeMin_, fontSizeMax_) : fontSize_;
    const float inf = std::numeric_limits<float>::infinity();
    // The width is measured without wrapping and the height with it: text 300 wide in a rectangle
    // 200 wide reports a width of 300 but the height of its wrapped lines.
    const float x = measureText(c.shapedText, size, lineSpacing_, inf).x;
    const float y = measureText(c.shapedText, size, lineSpacing_, wordWrap_ && width > 0 ? width : inf).y;
    c.preferred = {x, y};
    c.measuredWidth = width;
    c.measured = true;
  }
  return c.preferred;
}

float Label::fittedFontSize() const { return layout().fontSize; }
Rect Label::textBounds() const { return layout().bounds; }
int Label::lineCount() const { return static_cast<int>(layout().lines.size()); }

// ---- Hit testing -----------------------------------------------------------------------

std::optional<Vec2> Label::screenToLocal(Vec2 p) const {
  if (!gameObject()) return std::nullopt;
  const Mat4 m = transform().worldMatrix();
  // The matrix is indexed by column, then row, so a and b give the world x of a local point and c
  // and d its world y. Subtracting the translation and applying the inverse of this 2 by 2 part
  // leads back to local space.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // A label scaled to nothing has no inverse, so no local point exists.
  if (std::abs(det) < 1e-6f) return std::nullopt;
  const float px = p.x - m[3][0], py = p.y - m[3][1];
  return Vec2{(d * px - b * py) / det, (-c * px + a * py) / det};
}

std::optional<std::string> Label::linkAt(Vec2 screenPoint) const {
  if (!isActiveAndEnabled()) return std::nullopt;
  const auto local = screenToLocal(screenPoint);
  if (!local) return std::nullopt;
  const TextLayout& l = layout();
  for (const LinkBox& box : l.links) {
    // The index is checked against the table because a box may carry a negative one.
    if (box.rect.contains(*local) && box.link >= 0 && static_cast<std::size_t>(box.link) < l.markup->links.size()) {
      return l.markup->links[static_cast<std::size_t>(box.link)];
    }
  }
  return std::nullopt;
}

namespace {

// The UTF-16 index of the first visible character at or after a byte offset of the source.
std::uint32_t unitOfByte(const MarkupText& m, std::size_t byte) {
  // Relies on sourceOffset being in ascending order. An offset inside a tag finds the next visible
  // character, and one past the last gives the end of the text.
  const auto it = std::lower_bound(m.sourceOffset.begin(), m.sourceOffset.end(), static_cast<std::uint32_t>(byte));
  return static_cast<std::uint32_t>(std::min<std::size_t>(static_cast<std::size_t>(it - m.sourceOffset.begin()), m.text.size()));
}

// The caret x of a unit on a line: the first stop at or after it there, else the line's end.
float caretX(const TextLayout& l, int line, std::uint32_t unit) {
  for (const CaretStop& s : l.carets) {
    if (s.line == line && s.index >= unit) return s.x;
  }
  const LaidLine& ln = l.lines[static_cast<std::size_t>(line)];
  return ln.left + ln.width;
}

Rect lineBand(const LaidLine& ln, float x, float width) {
  return {x, ln.baseline - ln.descent, width, ln.ascent + ln.descent};
}

}  // namespace

std::size_t Label::characterIndexAt(Vec2 p) const {
  const TextLayout& l = layout();
  if (l.lines.empty() || l.carets.empty()) return text_.size();
  // The line whose band holds the point, or the nearest one.
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < l.lines.size(); ++k) {
    const LaidLine& ln = l.lines[k];
    const float lo = ln.baseline - ln.descent, hi = ln.baseline + ln.ascent;
    // Zero inside the band, otherwise the gap to its nearer edge: for a band from 10 to 30, a
    // point at 36 is 6 away. Points above or below the text thus still find a line, and on a tie
    // the earlier line stays.
    const float d = p.y < lo ? lo - p.y : p.y > hi ? p.y - hi : 0.0f;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(k);
    }
  }
  const CaretStop* nearest = nullptr;
  for (const CaretStop& s : l.carets) {
    if (s.line != best) continue;
    if (!nearest || std::abs(s.x - p.x) < std::abs(nearest->x - p.x)) nearest = &s;
  }
  if (!nearest) return text_.size();
  // Turns the stop's index back into a byte offset; the limit keeps a stop at the very end on the
  // table's last entry.
  return l.markup->sourceOffset[std::min<std::size_t>(nearest->index, l.markup->sourceOffset.size() - 1)];
}

Rect Label::caretRect(std::size_t index) const {
  const TextLayout& l = layout();
  // With no lines there is no height to take, so the rectangle has no size.
  if (l.lines.empty()) return {l.bounds.x, l.bounds.y, 0, 0};
  const std::uint32_t unit = unitOfByte(*l.markup, index);
  for (const CaretStop& s : l.carets) {
    if (s.index >= unit) return lineBand(l.lines[static_cast<std::size_t>(s.line)], s.x, 0.0f);
  }
  // Reached when no stop lies at or after the index; the caret then goes to the end of the last
  // line.
  const LaidLine& last = l.lines.back();
  return lineBand(last, last.left + last.width, 0.0f);
}

std::vector<Rect> Label::selectionRects(std::size_t begin, std::size_t end) const {
  const TextLayout& l = layout();
  std::vector<Rect> out;
  if (l.lines.empty()) return out;
  if (begin > end) std::swap(begin, end);
  const std::uint32_t a = unitOfByte(*l.markup, begin), b = unitOfByte(*l.markup, end);
  // A range that covers only markup has no visible characters, so nothing is highlighted.
  if (a >= b) return out;
  for (std::size_t k = 0; k < l.lines.size(); ++k) {
    const LaidLine& ln = l.lines[k];
    // The part of the selection on this line: with units 3 to 12 selected, a line of units 0 to 8
    // gives 3 to 8, and the next line goes on from its own beginning.
    const std::uint32_t lo = std::max(a, ln.begin), hi = std::min(b, ln.end);
    if (lo >= hi) continue;
    const float x0 = caretX(l, static_cast<int>(k), lo);
    // A selection running to the line's end takes the line's full width; max keeps the band from
    // having a negative width.
    const float x1 = hi >= ln.end ? std::max(ln.left + ln.width, x0) : caretX(l, static_cast<int>(k), hi);
    out.push_back(lineBand(ln, x0, x1 - x0));
  }
  return out;
}

// ---- Drawing ---------------------------------------------------------------------------

const Texture* Label::mainTexture() const {
  Cache& c = *cache_;
  // Glyph coordinates belong to the page the mesh was built from, so that page is preferred to the
  // atlas's current one. This reads the mesh of the last populateMesh and builds nothing itself.
  if (c.mesh.page) return c.mesh.page->texture().get();
  return GlyphAtlas::shared().currentPage()->texture().get();
}

void Label::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  const TextLayout& l = layout();
  if (l.glyphs.empty() && l.decorations.empty()) return;
  Cache& c = *cache_;
  const float scale = detail::pixelsPerUnitOf(world);
  const FontEffects effects = FontEffects::fromMaterial(material().get());
  // Position, colour and tint are not compared here, because they are applied while appending:
  // moving or fading a label reuses its mesh, while a change of scale on screen rebuilds it.
  if (!c.meshed || c.meshGeneration != c.layoutGeneration || c.meshScale != scale || !(c.meshEffects == effects)) {
    c.mesh = detail::buildLabelMesh(l, effects, scale);
    c.meshGeneration = c.layoutGeneration;
    c.meshScale = scale;
    c.meshEffects = effects;
    c.meshed = true;
  }
  detail::appendLabelMesh(c.mesh, world, color(), tint, out);
}

void Label::dump(nlohmann::json& out) const {
  Graphic::dump(out);
  out["text"] = text_;
  out["fontSize"] = fontSize_;
  if (fontStyle_ == FontStyle::Bold) out["fontStyle"] = "bold";
  if (underline_) out["underline"] = true;
  // Indexed by the alignment's value, so the order must follow the enum.
  static const char* const kAlignments[] = {"topLeft", "top", "topRight", "left", "center",
                                            "right", "bottomLeft", "bottom", "bottomRight"};
  out["alignment"] = kAlignments[static_cast<int>(alignment_)];
  if (autoSize_) {
    out["autoSize"] = {fontSizeMin_, fontSizeMax_};
    // Goes through layout(), so the size reported matches the current text and rectangle.
    out["fittedFontSize"] = fittedFontSize();
  }
  if (!wordWrap_) out["wordWrap"] = false;
  if (lineSpacing_ != 0.0f) out["lineSpacing"] = lineSpacing_;
  if (!richText_) out["richText"] = false;
  if (!language_.empty()) out["language"] = language_;
}

}  // namespace engine
