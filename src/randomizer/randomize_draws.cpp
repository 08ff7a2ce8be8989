// What the randomizer draws: the kinds to put on, the clashing kinds thinned out, and the
// palettes.

#include "src/randomizer/randomize.h"

#include "engine/base/random.h"

#include <array>
#include <cstdint>

using engine::Color;

namespace {

// Whole-number division by 5 in getRandomItems turns this into 16, the upper bound given to the
// draw of how many extras to try.
constexpr int kKindCount = 84;
// The small extras that the draw picks among: xe (5) to msk (25).
constexpr int kFirstExtra = 5, kExtraEnd = 26;

// Clashing kinds; the first of each group is its pivot.
const std::array<std::vector<itemType>, 4> kBadMatches = {{
    {itemType::msk, itemType::b0odnos, itemType::bood, itemType::JBandage, itemType::lippiercing, itemType::bubble},
    {itemType::BOW, itemType::chneckwear},
    {itemType::harts, itemType::flower},
    {itemType::hesidehorn, itemType::unicorn, itemType::eear, itemType::flower},
}};

// One colour in bytes, 0 to 255 a channel; palette() turns it into an engine Color. Rows of these
// are vectors because their lengths differ: the first palette has six colours, the sixth has
// seven.
struct Rgb {
  std::uint8_t r, g, b;
};
using Palette = std::vector<Rgb>;

// Order within a palette matters: the first two are skin candidates, the first half iris
// candidates.
const std::array<Palette, randomize::kPaletteCount> kPalettes = {{
    {{228, 240, 245}, {158, 153, 153}, {70, 62, 74}, {193, 212, 227}, {131, 153, 181}, {68, 79, 107}},
    {{176, 128, 106}, {241, 233, 216}, {208, 211, 170}, {176, 186, 141}, {238, 209, 121}, {108, 88, 91}},
    {{245, 234, 234}, {236, 217, 229}, {219, 236, 222}, {205, 233, 218}, {228, 210, 226}, {239, 249, 229}},
    {{191, 173, 154}, {215, 213, 216}, {165, 192, 170}, {104, 146, 128}, {59, 114, 104}, {28, 56, 52}},
    {{237, 234, 229}, {244, 226, 182}, {192, 223, 223}, {219, 99, 116}, {137, 151, 163}, {159, 203, 214}},
    {{235, 219, 181}, {197, 176, 151}, {224, 180, 128}, {65, 166, 210}, {183, 227, 240}, {219, 228, 227}, {65, 84, 89}},
    {{254, 219, 203}, {206, 190, 195}, {205, 195, 230}, {134, 185, 198}, {29, 77, 171}, {164, 88, 151}, {57, 44, 90}},
    {{253, 239, 239}, {210, 188, 171}, {229, 206, 214}, {250, 230, 235}, {154, 172, 130}, {85, 114, 86}, {43, 64, 61}},
    {{240, 216, 187}, {102, 76, 62}, {217, 143, 94}, {55, 55, 55}, {110, 182, 190}, {56, 114, 119}},
    {{219, 206, 205}, {236, 214, 220}, {206, 207, 220}, {174, 190, 209}, {106, 125, 122}, {207, 108, 87}, {75, 69, 70}},
    {{242, 230, 225}, {247, 243, 239}, {78, 163, 163}, {55, 120, 150}, {182, 176, 189}, {43, 92, 122}},
    {{216, 198, 159}, {245, 245, 245}, {242, 235, 167}, {227, 227, 227}, {227, 181, 29}, {105, 105, 86}, {199, 199, 201}},
    {{254, 230, 225}, {206, 158, 163}, {254, 183, 207}, {224, 109, 137}, {35, 43, 57}, {108, 252, 253}, {185, 238, 244}},
    {{208, 167, 146}, {229, 203, 188}, {206, 203, 206}, {236, 225, 218}, {230, 232, 228}, {127, 125, 126}},
    {{238, 246, 235}, {203, 183, 142}, {221, 212, 155}, {238, 238, 206}, {226, 112, 131}, {216, 177, 214}, {185, 225, 238}},
    {{234, 229, 219}, {208, 167, 146}, {175, 205, 199}, {99, 153, 152}, {43, 62, 55}, {100, 40, 48}, {237, 73, 90}},
    {{201, 178, 154}, {128, 98, 86}, {235, 228, 221}, {69, 52, 63}, {86, 96, 112}, {188, 203, 209}},
    {{255, 255, 255}, {233, 233, 233}, {26, 25, 26}, {76, 92, 106}, {149, 167, 176}, {206, 206, 206}, {222, 223, 223}},
    {{209, 192, 175}, {97, 87, 83}, {227, 223, 218}, {120, 104, 120}, {170, 191, 188}, {211, 216, 232}},
    {{182, 168, 155}, {244, 243, 241}, {236, 227, 227}, {212, 193, 196}, {42, 43, 44}, {225, 223, 211}},
    {{186, 181, 181}, {231, 227, 222}, {208, 206, 199}, {249, 249, 245}, {242, 242, 235}, {233, 234, 238}},
    {{168, 151, 143}, {102, 76, 77}, {37, 31, 48}, {202, 202, 204}, {227, 227, 232}, {125, 44, 56}},
    {{230, 222, 214}, {117, 84, 95}, {174, 186, 160}, {74, 67, 64}, {79, 88, 120}, {155, 163, 181}},
    {{168, 151, 143}, {100, 73, 71}, {178, 172, 226}, {138, 116, 182}, {83, 58, 90}, {47, 47, 47}},
    {{235, 231, 211}, {222, 196, 171}, {194, 108, 127}, {130, 62, 86}, {56, 49, 84}, {149, 180, 207}},
    {{236, 230, 209}, {108, 96, 112}, {240, 244, 241}, {225, 182, 204}, {39, 33, 60}, {71, 47, 113}},
    {{170, 107, 103}, {237, 224, 213}, {117, 149, 157}, {96, 109, 113}, {221, 175, 150}, {240, 234, 245}},
    {{247, 193, 164}, {251, 238, 226}, {205, 119, 95}, {250, 220, 234}, {230, 229, 244}, {222, 230, 255}},
    {{151, 134, 129}, {194, 181, 168}, {229, 223, 215}, {239, 239, 238}, {60, 86, 108}, {136, 175, 197}},
    {{247, 232, 228}, {113, 107, 110}, {253, 254, 240}, {130, 144, 157}, {181, 193, 204}, {226, 229, 234}},
}};

// The palette row of a draw: 12 and 13 share a palette, and so do 30 and 31.
std::size_t rowOf(int d) {
  // A negative draw is held at row 0, and draws up to 12 are their own row.
  if (d <= 12) return static_cast<std::size_t>(d < 0 ? 0 : d);
  // From 13 on, the row is one less than the draw, which makes the first shared pair: 12 gives row
  // 12, 13 gives row 12 again, 14 gives row 13 and 30 gives row 29.
  if (d <= 30) return static_cast<std::size_t>(d - 1);
  // Draws above 30 all end at the last row, so that whatever number comes in, the index stays
  // inside kPalettes.
  return kPalettes.size() - 1;
}

}  // namespace

// Starts from seven fixed kinds, adds a random handful of extras and then thins out the clashes,
// so the result holds at least those seven.
std::set<itemType> randomize::getRandomItems() {
  const int n = engine::Random::range(0, kKindCount / 5);
  // None of these seven stands in kBadMatches, so RemoveBadMatches cannot take them away again. A
  // kind added to both places would lose that guarantee.
  std::set<itemType> items = {itemType::ebrow, itemType::bh_air, itemType::b_ngs, itemType::e_ye,
                              itemType::bg,    itemType::t_clothes, itemType::skin};
  // The set swallows repeats, so n is the most that can be added, not the exact number: with n = 3
  // and the draws 7, 7 and 25, two extras go in at most.
  for (int i = 0; i < n; ++i) items.insert(static_cast<itemType>(engine::Random::range(kFirstExtra, kExtraEnd)));
  RemoveBadMatches(items);
  return items;
}

// Edits the set in place. Within a group only the pivot is weighed against the others, which may
// stay together. Afterwards no pivot shares the set with a member of its group; later groups
// cannot undo this, since kinds are only erased. Group order counts: flower may already have lost
// to harts when hesidehorn is checked.
void randomize::RemoveBadMatches(std::set<itemType>& RandomItems) {
  for (const auto& group : kBadMatches) {
    const itemType pivot = group.front();
    for (std::size_t i = 1; i < group.size(); ++i) {
      // Checked on each pass because the pass before may have erased the pivot. With msk, bood and
      // bubble in the set, losing msk to bood ends the group and keeps bubble; if bood goes
      // instead, msk still has to meet bubble.
      if (!RandomItems.count(pivot)) break;
      if (!RandomItems.count(group[i])) continue;
      // A random value is used up only for a pair that is really present, so the number of values
      // taken depends on the set. The pivot has to win against each rival in turn, so the more
      // rivals are present, the less likely it is to stay.
      if (engine::Random::value() > 0.5f)
        RandomItems.erase(pivot);
      else
        RandomItems.erase(group[i]);
    }
  }
}

// Accepts any number, since rowOf brings it into range, and keeps the order of the row, on which
// the choice of skin and iris candidates rests.
std::vector<Color> randomize::palette(int d) {
  std::vector<Color> out;
  for (const Rgb& c : kPalettes[rowOf(d)]) out.push_back(Color::fromBytes(c.r, c.g, c.b));
  return out;
}

// Draws a draw number, not a row, so a palette that two numbers share, such as row 12 by way of 12
// and 13, has two chances to come up.
std::vector<Color> randomize::getRandColor() { return palette(engine::Random::range(0, kPaletteDraws)); }
