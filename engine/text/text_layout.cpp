/*
 * Breaks shaped text into lines at a given font size and places the glyphs, carets, decorations
 * and link boxes in a rectangle whose y axis points up. Glyph advances are multiplied by the font
 * size here, so one shaping result serves different sizes. For each size tried, width tables are
 * built first, then line ranges, then line boxes with their distances. Measuring stops there; full
 * layout may repeat those steps to search for a fitting size before it walks the lines from top to
 * bottom and emits positions.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Absorbs rounding in summed advances, so text exactly as wide as its rectangle does not wrap or
// count as too big.
constexpr float kEpsilon = 1e-3f;

bool isTrailingSpace(char16_t u) {
  return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\u3000' || u == u'\u2028' ||
         u == u'\u2029';
}

struct Range {
  std::uint32_t begin, end;
};

// Widths and sizes of one shaped text at one font size.
class Measure {
 public:
  // Keeps a reference to the shaped text, which must outlive this object and must have markup. The
  // tables hold for this one font size.
  Measure(const ShapedText& shaped, float fontSize) : shaped_(shaped), fontSize_(fontSize) {
    const MarkupText& m = *shaped.markup;
    n_ = m.text.size();
    unitSize_.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) unitSize_[i] = m.styleAt(i).sizeFor(fontSize);
    const auto& glyphs = shaped.glyphs;
    prefix_.resize(glyphs.size() + 1, 0.0f);
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      // prefix_[g] is the pen position before glyph g, counted from the start of the whole text,
      // so a width is the difference of two entries.
      prefix_[g + 1] = prefix_[g] + glyphs[g].advance * sizeAt(glyphs[g].cluster);
    }
    firstGlyph_.resize(n_ + 1);
    std::size_t g = 0;
    for (std::size_t u = 0; u <= n_; ++u) {
      while (g < glyphs.size() && glyphs[g].cluster < u) ++g;
      // First glyph whose cluster is at or after the unit; this needs clusters in ascending order.
      // With clusters 0, 2, 3 and four units, the entries are 0, 1, 1, 2, 3, so a glyph covering
      // units 0 and 1 counts wholly for unit 0.
      firstGlyph_[u] = g;
    }
  }

  std::size_t size() const { return n_; }
  float fontSize() const { return fontSize_; }
  float sizeAt(std::size_t unit) const {
    if (unit < n_) return unitSize_[unit];
    // A position at the end takes the size of the last unit, so a caret or empty line there
    // matches the text before it.
    return n_ > 0 ? unitSize_[n_ - 1] : fontSize_;
  }
  std::size_t firstGlyph(std::size_t unit) const { return firstGlyph_[unit]; }
  float penAt(std::size_t glyph) const { return prefix_[glyph]; }
  float width(std::size_t a, std::size_t b) const { return prefix_[firstGlyph_[b]] - prefix_[firstGlyph_[a]]; }
  std::size_t visibleEnd(std::size_t a, std::size_t b) const {
    const std::u16string& t = shaped_.markup->text;
    while (b > a && isTrailingSpace(t[b - 1])) --b;
    return b;
  }
  float visibleWidth(std::size_t a, std::size_t b) const { return width(a, visibleEnd(a, b)); }

  // Greedy line breaking at the allowed places; a word wider than maxWidth breaks between
  // characters, a single character wider than it stays whole.
  std::vector<Range> breakLines(float maxWidth) const {
    const std::vector<BreakKind>& brk = shaped_.breaks.line;
    const std::vector<std::uint8_t>& grapheme = shaped_.breaks.grapheme;
    std::vector<Range> lines;
    std::size_t s = 0;
    std::size_t lastBreak = 0;  // 0: none on this line yet
    auto push = [&](std::size_t a, std::size_t b) {
      lines.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)});
    };
    for (std::size_t b = 1; b <= n_; ++b) {
      // The end of the text is measured even without a break there, as the last segment may be too
      // wide too.
      if (b != n_ && brk[b] == BreakKind::None) continue;
      // Trailing spaces are left out of the width, so they hang over the edge instead of forcing a
      // wrap.
      if (visibleWidth(s, b) > maxWidth + kEpsilon) {
        if (lastBreak > s) {
          push(s, lastBreak);
          s = lastBreak;
          lastBreak = 0;
          --b;  // measure this segment again on the new line
          continue;
        }
        std::size_t cut = 0, firstInside = 0;
        // Looks for the last character start that still fits. If even the first character is too
        // wide, firstInside puts it alone on the line, so s moves forward and the loop ends.
        for (std::size_t e = s + 1; e < b; ++e) {
          if (!grapheme[e]) continue;
          if (!firstInside) firstInside = e;
          if (visibleWidth(s, e) <= maxWidth + kEpsilon) cut = e;
          else break;
        }
        if (!cut) cut = firstInside;
        if (cut) {
          push(s, cut);
          s = cut;
          --b;
          continue;
        }
        // One character wider than the line: it stays whole and overflows.
      }
      if (b == n_) break;
      if (brk[b] == BreakKind::Hard) {
        push(s, b);
        s = b;
        lastBreak = 0;
        continue;
      }
      lastBreak = b;
    }
    if (s < n_) push(s, n_);
    // Empty text, or text whose end is marked Hard, gets an empty last line, which gives the caret
    // a place after a final line break.
    if (n_ == 0 || brk[n_] == BreakKind::Hard) push(n_, n_);
    avoidLoneLastCharacters(lines, maxWidth);
    return lines;
  }

  // A wrapped paragraph never ends on a line of one character (a lone kana under a full line
  // reads as a mistake): the break before it moves back to the previous allowed place when
  // the last line still fits.
  void avoidLoneLastCharacters(std::vector<Range>& lines, float maxWidth) const {
    const std::vector<BreakKind>& brk = shaped_.breaks.line;
    const std::vector<std::uint8_t>& grapheme = shaped_.breaks.grapheme;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      Range& prev = lines[i - 1];
      Range& last = lines[i];
      // A line begun by a typed line break is left alone; only breaks made by wrapping may move.
      const bool wrapped = prev.end == last.begin && last.begin < n_ && brk[last.begin] != BreakKind::Hard;
      const bool endsParagraph = last.end == n_ || brk[last.end] == BreakKind::Hard;
      if (!wrapped || !endsParagraph) continue;
      const std::size_t end = visibleEnd(last.begin, last.end);
      std::size_t characters = 0;
      for (std::size_t u = last.begin; u < end; ++u) characters += grapheme[u] ? 1 : 0;
      if (characters != 1) continue;
      // The bound leaves at least two units on the upper line. The nearest allowed place is the
      // one candidate: if the text from there is too wide, both lines stay as they were.
      for (std::size_t p = last.begin - 1; p > prev.begin + 1; --p) {
        if (brk[p] == BreakKind::None || !grapheme[p]) continue;
        if (visibleWidth(p, last.end) <= maxWidth + kEpsilon) {
          prev.end = static_cast<std::uint32_t>(p);
          last.begin = static_cast<std::uint32_t>(p);
        }
        break;
      }
    }
  }

 private:
  const ShapedText& shaped_;
  float fontSize_;
  std::size_t n_ = 0;
  std::vector<float> unitSize_;
  std::vector<float> prefix_;
  std::vector<std::size_t> firstGlyph_;
};

struct LineBox {
  Range range;
  float ascent = 0, descent = 0, width = 0;
  float maxSize = 0;
  float distanceToNext = 0;  // baseline to the next line's baseline
};

struct Block {
  std::vector<LineBox> lines;
  float height = 0;
  float width = 0;  // widest line
};

Block blockOf(const ShapedText& shaped, const Measure& m, const std::vector<Range>& ranges, float lineSpacing) {
  const FontMetrics& fm = shaped.primary->metrics();
  const MarkupText& markup = *shaped.markup;
  Block block;
  block.lines.reserve(ranges.size());
  for (const Range& r : ranges) {
    LineBox box;
    box.range = r;
    float maxSize = 0;
    if (r.begin == r.end) {
      // An empty line has no units to measure, so it takes the size of the unit before it, or of
      // the one after it if there is one.
      maxSize = m.sizeAt(r.begin == 0 ? 0 : r.begin - 1);
      if (r.begin < m.size()) maxSize = m.sizeAt(r.begin);
    }
    for (std::uint32_t u = r.begin; u < r.end; ++u) maxSize = std::max(maxSize, m.sizeAt(u));
    box.ascent = fm.ascender * maxSize;
    // The descender is used as a positive distance below the baseline.
    box.descent = fm.descender * maxSize;
    box.maxSize = maxSize;
    box.width = m.visibleWidth(r.begin, r.end);
    block.lines.push_back(box);
    block.width = std::max(block.width, box.width);
  }
  // A separate pass, because a distance needs the ascent of the following line.
  for (std::size_t k = 0; k + 1 < block.lines.size(); ++k) {
    LineBox& a = block.lines[k];
    const LineBox& b = block.lines[k + 1];
    // The line height in effect where the upper line ends sets the distance.
    const Range& r = a.range;
    const std::size_t last = r.end > r.begin ? r.end - 1 : (r.begin > 0 ? r.begin - 1 : 0);
    const TextStyle& endStyle = m.size() > 0 ? markup.styleAt(std::min(last, m.size() - 1)) : markup.styles[0];
    float d = a.descent + b.ascent + fm.lineGap * a.maxSize;
    if (endStyle.lineHeightUnits > 0) d = endStyle.lineHeightUnits;
    else d *= endStyle.lineHeightScale;
    // Line spacing counts in hundredths of the label's font size and is added after any
    // line-height tag: 10 at size 20 adds 2 units, also to an absolute line height.
    a.distanceToNext = d + lineSpacing * 0.01f * m.fontSize();
  }
  if (!block.lines.empty()) {
    block.lines.back().distanceToNext = 0;
    // From the top of the first line to the bottom of the last, with the baseline distances
    // between them; the last line's distance is zero, so no spacing hangs below.
    block.height = block.lines.front().ascent + block.lines.back().descent;
    for (std::size_t k = 0; k + 1 < block.lines.size(); ++k) block.height += block.lines[k].distanceToNext;
  }
  return block;
}

bool isEmptyText(const ShapedText& shaped) { return !shaped.markup || shaped.markup->text.empty(); }

}  // namespace

// Empty text measures as zero here, while layoutText() still gives it a line and a caret. The wrap
// width is used as given, so an infinite one means no wrapping.
Vec2 measureText(const ShapedText& shaped, float fontSize, float lineSpacing, float wrapWidth) {
  if (isEmptyText(shaped) || !shaped.primary) return {0.0f, 0.0f};
  const Measure m(shaped, fontSize);
  const Block block = blockOf(shaped, m, m.breakLines(wrapWidth), lineSpacing);
  return {block.width, block.height};
}

TextLayout layoutText(const ShapedText& shaped, const TextLayoutSettings& s) {
  TextLayout out;
  out.markup = shaped.markup;
  out.error = shaped.error;
  out.fontSize = s.fontSize;
  const Rect& rect = s.rect;
  // Until a line is placed, the bounds are an empty box at the rectangle's top left corner.
  out.bounds = {rect.x, rect.y + rect.height, 0, 0};
  if (!shaped.primary || !shaped.markup) return out;

  const bool wrap = s.wordWrap && rect.width > 0;
  // No width exceeds infinity, so without wrapping lines end at Hard breaks alone.
  const float wrapWidth = wrap ? rect.width : std::numeric_limits<float>::infinity();
  // Breaks the lines anew for each size, since a smaller font may wrap into fewer lines.
  auto fitsAt = [&](float size) {
    const Measure m(shaped, size);
    const Block b = blockOf(shaped, m, m.breakLines(wrapWidth), s.lineSpacing);
    return b.width <= rect.width + kEpsilon && b.height <= rect.height + kEpsilon;
  };
  float size = s.fontSize;
  if (s.autoSize) {
    const float lo = std::min(s.minSize, s.maxSize), hi = std::max(s.minSize, s.maxSize);
    size = lo;
    if (fitsAt(hi)) {
      size = hi;
    } else {
      // Quarter-unit steps: the largest that fits, lo when none does.
      long left = static_cast<long>(std::ceil(lo * 4.0f)), right = static_cast<long>(std::floor(hi * 4.0f)) - 1;
      while (left <= right) {
        const long mid = (left + right) / 2;
        if (fitsAt(static_cast<float>(mid) / 4.0f)) {
          size = static_cast<float>(mid) / 4.0f;
          left = mid + 1;
        } else {
          right = mid - 1;
        }
      }
    }
  }
  out.fontSize = size;

  const Measure m(shaped, size);
  const Block block = blockOf(shaped, m, m.breakLines(wrapWidth), s.lineSpacing);
  out.fits = block.width <= rect.width + kEpsilon && block.height <= rect.height + kEpsilon;
  if (block.lines.empty()) return out;

  const float top = rect.y + rect.height;
  float baseline = 0;
  switch (verticalPart(s.alignment)) {
    case 0: baseline = top - block.lines.front().ascent; break;
    // Centres the block: in a rectangle from 0 to 100, a block 40 high with a first ascent of 16
    // gets its baseline at 54 and spans 70 down to 30.
    case 1: baseline = rect.y + rect.height * 0.5f + block.height * 0.5f - block.lines.front().ascent; break;
    default: baseline = rect.y + block.height - block.lines.front().ascent; break;
  }

  const MarkupText& markup = *shaped.markup;
  const FontMetrics& fm = shaped.primary->metrics();
  bool haveBounds = false;
  for (std::size_t k = 0; k < block.lines.size(); ++k) {
    const LineBox& box = block.lines[k];
    const float lineBaseline = baseline;
    // Moved on before the truncation test, so a dropped line still takes up its space and the
    // others stay in place.
    baseline -= box.distanceToNext;
    if (s.overflow == TextOverflow::Truncate &&
        (lineBaseline - box.descent < rect.y - kEpsilon || lineBaseline + box.ascent > top + kEpsilon)) {
      continue;
    }
    float left = rect.x;
    if (horizontalPart(s.alignment) == 1) left = rect.x + (rect.width - box.width) * 0.5f;
    else if (horizontalPart(s.alignment) == 2) left = rect.x + rect.width - box.width;

    // Counts kept lines, so carets refer to positions in out.lines even after lines were dropped.
    const int lineIndex = static_cast<int>(out.lines.size());
    LaidLine line;
    line.begin = box.range.begin;
    line.end = box.range.end;
    line.baseline = lineBaseline;
    line.ascent = box.ascent;
    line.descent = box.descent;
    line.left = left;
    line.width = box.width;
    out.lines.push_back(line);

    const Rect lineRect{left, lineBaseline - box.descent, box.width, box.ascent + box.descent};
    // The first kept line replaces the placeholder; merging with it would stretch the bounds to
    // the corner.
    if (!haveBounds) {
      out.bounds = lineRect;
      haveBounds = true;
    } else {
      const float x0 = std::min(out.bounds.x, lineRect.x), y0 = std::min(out.bounds.y, lineRect.y);
      const float x1 = std::max(out.bounds.x + out.bounds.width, lineRect.x + lineRect.width);
      const float y1 = std::max(out.bounds.y + out.bounds.height, lineRect.y + lineRect.height);
      out.bounds = {x0, y0, x1 - x0, y1 - y0};
    }

    // Caret stops at every character start of the line (the end belongs to the next line,
    // except on the last one).
    const float lineStartPen = m.penAt(m.firstGlyph(box.range.begin));
    for (std::uint32_t u = box.range.begin; u < box.range.end; ++u) {
      if (!shaped.breaks.grapheme[u]) continue;
      out.carets.push_back({u, left + m.penAt(m.firstGlyph(u)) - lineStartPen, lineIndex});
    }
    if (k + 1 == block.lines.size()) {
      const std::uint32_t end = box.range.end;
      const std::size_t visible = m.visibleEnd(box.range.begin, end);
      // Trailing spaces count here though box.width leaves them out, so the caret moves on after a
      // typed space.
      const float x = left + (end == visible ? box.width : m.penAt(m.firstGlyph(end)) - lineStartPen);
      out.carets.push_back({end, x, lineIndex});
    }

    // Glyphs, decorations and link boxes of the visible part of the line.
    const std::size_t visibleEnd = m.visibleEnd(box.range.begin, box.range.end);
    const std::size_t g0 = m.firstGlyph(box.range.begin), g1 = m.firstGlyph(box.range.end);
    const std::size_t gVisible = m.firstGlyph(visibleEnd);
    struct Span {
      bool open = false;
      float x0 = 0, x1 = 0;
      std::uint32_t style = 0;
      float size = 0;
      int link = -1;
    };
    Span underline, strike, link;
    // Does nothing when no run is open, so callers need not check first. Thickness and offset
    // scale with the run's font size.
    auto closeDecoration = [&](Span& sp, bool under) {
      if (!sp.open) return;
      sp.open = false;
      const float thickness = (under ? fm.underlineThickness : fm.strikeoutThickness) * sp.size;
      const float centre = lineBaseline + (under ? fm.underlinePosition : fm.strikeoutPosition) * sp.size;
      out.decorations.push_back({{sp.x0, centre - thickness * 0.5f, sp.x1 - sp.x0, thickness}, sp.style});
    };
    auto closeLink = [&]() {
      if (!link.open) return;
      link.open = false;
      // The box has the full line height, and a link that wraps gets a box on each line it
      // touches.
      out.links.push_back({link.link, {link.x0, lineBaseline - box.descent, link.x1 - link.x0, box.ascent + box.descent}});
    };
    for (std::size_t g = g0; g < g1; ++g) {
      const ShapedGlyph& sg = shaped.glyphs[g];
      const float glyphSize = m.sizeAt(sg.cluster);
      const float penX = left + m.penAt(g) - lineStartPen;
      const float nextX = left + m.penAt(g + 1) - lineStartPen;
      const std::uint32_t styleIndex = markup.styleIndex[sg.cluster];
      const TextStyle& style = markup.styles[styleIndex];
      // A glyph with neither face nor sprite is not drawn, but its advance still counts and
      // decorations run across it.
      if (g < gVisible && (sg.face || sg.sprite)) {
        LaidGlyph lg;
        lg.face = sg.face;
        lg.glyph = sg.glyph;
        lg.origin = {penX + sg.offset.x * glyphSize, lineBaseline + sg.offset.y * glyphSize};
        lg.size = glyphSize;
        lg.style = styleIndex;
        lg.syntheticBold = sg.syntheticBold;
        out.glyphs.push_back(lg);
      }
      const bool visibleGlyph = g < gVisible;
      auto extend = [&](Span& sp, bool on, bool under) {
        // One rectangle has one thickness and one colour, so a change in size or colour ends the
        // run and starts another; a change to bold alone does not.
        const bool same = sp.open && sp.size == glyphSize && markup.styles[sp.style].hasColor == style.hasColor &&
                          markup.styles[sp.style].color == style.color;
        if (!on || !visibleGlyph || !same) closeDecoration(sp, under);
        if (on && visibleGlyph) {
          if (!sp.open) {
            sp = {true, penX, nextX, styleIndex, glyphSize, -1};
          } else {
            sp.x1 = nextX;
          }
        }
      };
      extend(underline, style.underline, true);
      extend(strike, style.strike, false);
      // Compares link indices, not ids, and ignores size and colour, so a link with mixed styles
      // stays one box per line.
      if (link.open && (style.link != link.link || !visibleGlyph)) closeLink();
      if (style.link >= 0 && visibleGlyph) {
        if (!link.open) link = {true, penX, nextX, styleIndex, glyphSize, style.link};
        else link.x1 = nextX;
      }
    }
    // Runs end with the line, because their rectangles use this line's baseline.
    closeDecoration(underline, true);
    closeDecoration(strike, false);
    closeLink();
  }
  return out;
}

}  // namespace engine
