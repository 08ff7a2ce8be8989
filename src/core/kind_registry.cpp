/*
 * Holds a constant table with one row per kind, saying how the kind is looked up, placed, layered
 * and removed, and the functions that read it. The small tables by picture name and the one_,
 * pair_ and particles builders feed the rows. rowsInOrder proves at compile time that each row
 * stands at its kind's number, which lets of() index the table directly; ofKey, removalOf and
 * partOfKey go by the two-character key instead. Layer rules name other kinds by key as well, so a
 * changed key or picture name can alter how unrelated rows stack.
 */
#include "src/core/kind_registry.h"

#include <algorithm>
#include <map>
#include <string>

namespace kinds {
namespace {

using enum itemType;
using P = Part;
using enum Pictures;

// Placements by picture name. "" is the row for any other name.

constexpr LayerRule kTopOfHead{{ifWornAt("un"), ifWornAt("ve")}, countOf(P::blushParent)};
// The two pictures of a pair mirror each other across x = 0, so both offsets have to change
// together. There is no "" row: placementFor gives null for any picture but these two.
constexpr Placement kTopBand[] = {
    {.picture = "ctcr", .pictures = pair, .at = {-101, 614.2f}, .at2 = {101, 614.2f}, .layer = kTopOfHead},
    {.picture = "ctband", .pictures = pair, .at = {-201, 600.2f}, .at2 = {201, 600.2f}, .layer = kTopOfHead},
};

// Any sticker other than StDVA is a single picture at the spot where the StDVA pair has its second
// one, x = 215.1. That row sets dropsSecond, as the pair uses a second picture and the single one
// does not.
constexpr Placement kSticker[] = {
    {.picture = "StDVA", .pictures = pair, .at = {-215.1f, -156}, .at2 = {215.1f, -156}, .layer = after(P::nose)},
    {.picture = "", .pictures = one, .at = {215.1f, -156}, .layer = after(P::nose), .dropsSecond = true},
};

// Neckwear and bows refer to each other by key: this rule asks for "BO", the key of BOW, and
// kBowLayer asks for "ch", the key of chneckwear. Four of the six neckwear rows share it; choker
// and chsf have layers of their own.
constexpr LayerRule kAtBow{{ifWornAt("BO")}, at(0)};
constexpr Placement kNeckwear[] = {
    {.picture = "choker", .templ = P::clothes, .at = {10.37823f, 531}, .layer = at(-1)},
    {.picture = "chokerbow", .templ = P::clothes, .at = {10.37823f, 12.9f}, .layer = kAtBow},
    {.picture = "chsf", .templ = P::clothes, .at = {-26.94f, 3.26f}, .layer = countOf(P::clothesParent)},
    {.picture = "chokerbell", .templ = P::clothes, .at = {6, 384}, .layer = kAtBow},
    {.picture = "chokerheart", .templ = P::clothes, .at = {2.7f, 507}, .layer = kAtBow},
    {.picture = "chokerthrone", .templ = P::clothes, .at = {8.8f, 438.51f}, .layer = kAtBow},
};

// The condition names the picture chsf as well as the key "ch", because chsf is the one neckwear
// picture layered by the count of the clothes' parent. The other neckwear rows use at(-1) or take
// their place from the bow through kAtBow, so asking for their position in turn would make the two
// rules circular.
constexpr LayerRule kBowLayer{{{.ifWorn = "ch", .layer = positionOfWorn("ch"), .showing = "chsf"}},
                              countOf(P::clothesParent)};
// The picture BOW has an offset of its own; the "" row places any other bow at 0, 0. Both take the
// same layer rule, so a new bow picture needs a row here just for its position.
constexpr Placement kBow[] = {
    {.picture = "BOW", .templ = P::clothes, .at = {10.378f, 453}, .layer = kBowLayer},
    {.picture = "", .templ = P::clothes, .at = {0, 0}, .layer = kBowLayer},
};

// HAmilk and HApaw are pairs whose second picture has the first as its parent, so at2 is an offset
// from the first picture and moving .at carries both along. The other four rows use moveSet and
// give no layer. A hand picture not listed here gets null from placementFor; the HANDS row holds a
// general place beside this table.
constexpr Placement kHands[] = {
    {.picture = "HAheart", .pictures = moveSet, .at = {0, -882}, .dropsSecond = true},
    {.picture = "HAmiddle", .pictures = moveSet, .at = {-53.6f, -678.4f}, .dropsSecond = true},
    {.picture = "HApeace", .pictures = moveSet, .at = {-304.2f, -289.1f}, .dropsSecond = true},
    {.picture = "HAswipe", .pictures = moveSet, .at = {389.8f, -163.1f}, .dropsSecond = true},
    {.picture = "HAmilk", .pictures = pair, .parent = P::head, .parent2 = P::firstPicture,
     .at = {-178.7f, -483.1f}, .at2 = {-156.2f, 187.2f}, .layer = at(4)},
    {.picture = "HApaw", .pictures = pair, .parent = P::head, .parent2 = P::firstPicture,
     .at = {10.2f, -490.3f}, .at2 = {-29.5f, 456.2f}, .layer = at(4)},
};

// The "" row covers any wing picture other than WIangel, so placementFor finds a row for every
// name. The offsets are not mirror images, -110 against 124.5, so neither can be derived from the
// other.
constexpr Placement kWings[] = {
    {.picture = "WIangel", .pictures = pair, .parent = P::portrait, .parent2 = P::portrait,
     .at = {-110, -522}, .at2 = {124.5f, -522}, .layer = at(1), .wingLimit = 1},
    {.picture = "", .pictures = pair, .parent = P::portrait, .parent2 = P::portrait,
     .at = {-110, -400}, .at2 = {124.5f, -400}, .layer = at(1), .wingLimit = 7},
};

// The bangs hang lower for one picture.
constexpr Placement kBangsHeight[] = {
    {.picture = "b_92", .pictures = moveSetY, .at = {0, 588.1f}},
    {.picture = "", .pictures = moveSetY, .at = {0, 465.0f}},
};

// Size ranges of the sliders.
constexpr SizeRange kBangSizes[] = {
    {"b_1", 72, 200},       {"b_2", 30, 200},          {"b_3", 150, 150},        {"b_4", 50, 278},
    {"b_5", 50, 200},       {"b_6", 60, 200},          {"b_7", 70, 308},         {"b_8", 50, 190},
    {"b_9", 62, 200},       {"b_91", 90, 200},         {"b_92", 65, 200},        {"b_curl", 100, 150},
    {"b_elf", 60, 250},     {"b_floof", 40, 170},      {"b_hallucineon", 70, 280}, {"b_infront", 70, 250},
    {"b_pulledback", 40, 150}, {"b_toopoor", 72, 220},
};
// Hair rows fill four numbers where the bangs rows fill two and leave the rest at their defaults.
// Each row is tied to a picture by its exact name, so a renamed hair picture no longer matches its
// range.
constexpr SizeRange kHairSizes[] = {
    {"bh1", 72, 348, 1080, 1229},      {"bh2", 41, 311, 1125, 1228},     {"bh3", 42, 492, 1085, 1509},
    {"bh4", 52, 435, 1064, 1554},      {"bh5", 80, 431, 1146, 1418},     {"bh6", 35, 243, 1105, 1908},
    {"bh7", 49, 148, 1227, 1930},      {"bh8", 37, 177, 1080, 1045},     {"bh9", 62, 126, 1059, 967},
    {"bh99", 65, 249, 1051, 1861},     {"bhgab", 65, 358, 1248, 1473},   {"bhpig", 49, 300, 1240, 1300},
    {"bhselena", 88, 233, 1189, 1796}, {"bhside", 123, 300, 1228, 1478}, {"bhtoopoor", 101, 350, 1092, 1581},
};

// The flag tells a whole collection from a lookup row that also has the numbers 0, 0, such as
// iris. rowsInOrder relies on it: kinds from 48 up must not count as having a row. In the rows
// that do have numbers, neighbours in a collection follow on from each other: se has 4, 4 and xe
// starts at 8; eear has 6, 4 and EPatch starts at 10. Changing one means checking the next.
constexpr Lookup whole(std::string_view collection) { return {collection, 0, 0, true}; }

// A created picture: one or a pair, template skin[6] unless
// stated, parents none (the template's parent) unless stated.
constexpr Placement one_(Point at, LayerRule layer, Part parent = P::none, Part templ = P::blush) {
  // The parent comes before the template in the arguments, so a row that changes just the template
  // passes P::none first: EPatch gives P::none, P::rightBrow and stays under the right brow's
  // parent. The designators have to keep the order in which Placement declares its members.
  return {.pictures = one, .templ = templ, .parent = parent, .at = at, .layer = layer};
}
// Both pictures share one layer rule but each has its own parent, and the two parents default
// separately. cyborg passes P::none, P::body: its first picture goes under the template's parent
// and its second under the body. A row that names a single parent therefore leaves the second
// picture with the template's.
constexpr Placement pair_(Point at, Point at2, LayerRule layer, Part parent = P::none, Part parent2 = P::none,
                          Part templ = P::blush) {
  return {.pictures = pair, .templ = templ, .parent = parent, .parent2 = parent2, .at = at, .at2 = at2, .layer = layer};
}

// Bronzer: after placing, one picture at each edge of the face.
constexpr Placement bronzerPlace() {
  // Starts as an ordinary pair at 0, 0, just after the blush; the anchored positions set below
  // replace those offsets once the pictures are placed.
  Placement p = pair_({0, 0}, {0, 0}, after(P::blush));
  p.reanchor = true;
  // Anchor x 0 and 1 are the two side edges and 0.5 is half the height. The offsets point inwards
  // from them, 127 from one side and -127 from the other, so under a parent 1000 wide the pictures
  // sit at x 127 and 873. Keep the signs opposite if the distance changes.
  p.anchor = {0, 0.5f};
  p.anchoredAt = {127, 117};
  p.anchor2 = {1, 0.5f};
  p.anchoredAt2 = {-127, 117};
  return p;
}

// elashes uses this rule as it is; ELiner and EShadow fall back to its otherwise part when no
// lashes are worn. With lashes on, they step down from the same count so that they end up beneath
// them: for a count of 5, ELiner takes 4, and EShadow takes 3 if the liner is worn too, or 4 if it
// is not. EShadow lists the condition with both keys first, because the one for "el" alone holds
// in that case as well.
constexpr LayerRule kEyeLayer = countOf(P::rightWhite);

// A particle effect: a marker that keeps its picture; Remove destroys the particle object.
constexpr Kind particles(itemType kind, std::string_view name, Lookup lookup = {}) {
  // P0 to P2 pass a lookup because their numbers, 26 to 28, lie in the range that must have a
  // table row. P3 to P8 are numbers 78 to 83 and have to keep the empty default, or rowsInOrder
  // fails. No placement is given, as these rows are markers.
  return {.kind = kind, .name = name, .folder = "effects", .lookup = lookup, .rule = Rule::marker,
          .keepsPicture = true, .removal = Removal::particles};
}

// One row per kind, in enumeration order.
constexpr Kind kRows[] = {
    // 0 to 5: the eye collection.
    {.kind = w_hites, .name = "w_hites", .lookup = {"eye", 1, 0}, .rule = Rule::fixed,
     .set = P::leftWhite, .set2 = P::rightWhite, .keepBefore = true, .alwaysWorn = true, .namesPart = true},
    {.kind = eyelid, .name = "eyelid", .lookup = {"eye", 2, 0}, .rule = Rule::fixed,
     .set = P::leftLid, .set2 = P::rightLid, .alwaysWorn = true, .namesPart = true},
    {.kind = iris, .name = "iris", .folder = "eye", .lookup = {"eye", 0, 0}, .rule = Rule::fixed,
     .set = P::leftIris, .set2 = P::rightIris, .keepBefore = true, .nativeSize = false, .nativeSizeOnUndo = false,
     .extraLookupEntry = true, .alwaysWorn = true, .namesPart = true},
    {.kind = se, .name = "se", .folder = "eye", .lookup = {"eye", 4, 4},
     .place = pair_({-3, 7.783465f}, {-3, 7.783465f}, at(1), P::leftWhite, P::rightWhite, P::leftBrow)},
    {.kind = Se, .name = "Se", .lookup = {"eye", 3, 0},
     .place = pair_({20, 0.5f}, {-28.2f, 0.5f}, at(1), P::leftWhite, P::rightWhite, P::leftBrow)},
    {.kind = xe, .name = "xe", .lookup = {"eye", 8, 2},
     .place = pair_({-4.5f, -5.4f}, {-4.5f, -5.4f}, at(-1), P::leftIris, P::rightIris, P::leftBrow),
     .material = Material::additive},
    // 6 to 10: the clothes collection.
    {.kind = t_clothes, .name = "t_clothes", .folder = "clothes", .lookup = {"clothes", 9, 8}, .rule = Rule::fixed,
     .set = P::clothes, .keepBefore = true, .registers = true, .alwaysWorn = true, .namesPart = true},
    {.kind = BOW, .name = "BOW", .lookup = {"clothes", 0, 2}, .rule = Rule::named, .byName = kBow,
     .positionSensitive = true},
    {.kind = chneckwear, .name = "chneckwear", .folder = "clothes", .lookup = {"clothes", 2, 3}, .rule = Rule::named,
     .byName = kNeckwear, .positionSensitive = true},
    {.kind = glasses, .name = "glasses", .lookup = {"clothes", 5, 3}, .place = one_({-7.5f, 72.5f}, at(0))},
    {.kind = overalls, .name = "overalls", .lookup = {"clothes", 8, 0},
     .place = one_({0, 0}, after(P::clothes), P::none, P::clothes)},
    // 11 to 34: the xtra collection.
    {.kind = b0odnos, .name = "b0odnos", .lookup = {"xtra", 0, 0},
     .place = one_({24.1f, -30.4f}, countOf(P::blushParent), P::nose)},
    {.kind = bDaid, .name = "bDaid", .lookup = {"xtra", 1, 0},
     .place = pair_({-67.8f, 24.8f}, {67.8f, 24.8f}, at(0), P::nose, P::nose)},
    {.kind = bood, .name = "bood", .lookup = {"xtra", 2, 0}, .place = one_({34, -156.3f}, at(0))},
    {.kind = bubble, .name = "bubble", .lookup = {"xtra", 3, 0}, .place = one_({-6.151662f, -283.03f}, at(0))},
    {.kind = ctetopband, .name = "ctetopband", .lookup = {"xtra", 4, 2}, .rule = Rule::named, .byName = kTopBand,
     .positionSensitive = true},
    {.kind = eear, .name = "eear", .lookup = {"xtra", 6, 4},
     .place = pair_({-328.1f, 505.5f}, {329.3f, 505.5f}, {{ifWornAt("ha"), ifWornAt("fl"), ifWornAt("he")}, at(0)})},
    {.kind = EPatch, .name = "EPatch", .lookup = {"xtra", 10, 0},
     .place = one_({-225.1f, 52.7f}, at(0), P::none, P::rightBrow)},
    {.kind = flower, .name = "flower", .lookup = {"xtra", 11, 0},
     .place = one_({0, 422.9f}, {{ifWornAt("ha"), ifWornAt("ct", 1)}, at(0)})},
    {.kind = harts, .name = "harts", .lookup = {"xtra", 13, 0}, .place = one_({6, 524.4f}, at(0)),
     .effectObject = "hartic"},
    {.kind = hdphones, .name = "hdphones", .lookup = {"xtra", 15, 0},
     .place = pair_({-238.808f, 468.9f}, {231, 468.9f}, positionOf(P::bangs))},
    {.kind = hesidehorn, .name = "hesidehorn", .lookup = {"xtra", 16, 3},
     .place = pair_({-328.1f, 566.2f}, {329.3012f, 566.2f}, {{ifWornAt("ha"), ifWornAt("fl")}, at(0)})},
    {.kind = hrclip, .name = "hrclip", .folder = "clothes", .lookup = {"xtra", 19, 2},
     .place = one_({354.7f, 197.8f}, after(P::bangs))},
    {.kind = hwrstrand, .name = "hwrstrand", .lookup = {"xtra", 21, 0}, .place = one_({15, 543}, at(1))},
    {.kind = JBandage, .name = "JBandage", .lookup = {"xtra", 22, 0},
     .place = one_({-199.7f, -287}, positionOf(P::bangs))},
    {.kind = msk, .name = "msk", .lookup = {"xtra", 23, 0},
     .place = pair_({-173.0009f, -192.2f}, {162.4f, -192.2f}, {{ifWornAt("hd")}, positionOf(P::bangs)})},
    particles(P0, "P0", {"xtra", 24, 0}),
    particles(P1, "P1", {"xtra", 25, 0}),
    particles(P2, "P2", {"xtra", 26, 0}),
    {.kind = sl1, .name = "sl1", .lookup = {"xtra", 27, 0}, .place = one_({0.55f, 11.1f}, at(0), P::lips),
     .material = Material::additive},
    {.kind = Sticker, .name = "Sticker", .lookup = {"xtra", 28, 3}, .rule = Rule::named, .byName = kSticker,
     .positionSensitive = true},
    {.kind = starfreckles, .name = "starfreckles", .lookup = {"xtra", 31, 0},
     .place = one_({0, -102}, positionOf(P::blush))},
    {.kind = sx_tears, .name = "sx_tears", .lookup = {"xtra", 32, 0},
     .place = one_({29.7f, -39.86f}, countOf(P::rightWhite), P::none, P::rightBrow)},
    {.kind = unicorn, .name = "unicorn", .lookup = {"xtra", 33, 0},
     .place = one_({44.5f, 607.314f}, {{ifWornAt("ve")}, at(0)})},
    {.kind = GXlitch, .name = "GXlitch", .lookup = {"xtra", 12, 0}, .rule = Rule::marker, .special = Special::glitch,
     .keepsPicture = true, .removal = Removal::cameraEffect, .cameraEffect = CameraEffect::glitch},
    // 35 to 47: the body collection.
    {.kind = blush, .name = "blush", .lookup = {"body", 0, 0}, .rule = Rule::fixed, .set = P::blush,
     .keepBefore = true, .registers = true, .removal = Removal::hide, .namesPart = true},
    {.kind = bronzer, .name = "bronzer", .folder = "body", .lookup = {"body", 1, 0}, .place = bronzerPlace()},
    {.kind = BRpierce, .name = "BRpierce", .lookup = {"body", 2, 0}, .place = one_({0, -81.5f}, after(P::nose))},
    {.kind = ear, .name = "ear", .folder = "body", .lookup = {"body", 3, 0}, .rule = Rule::fixed,
     .set = P::leftEar, .set2 = P::rightEar, .keepBefore = true, .nativeSize = false, .nativeSizeOnUndo = false,
     .extraLookupEntry = true, .alwaysWorn = true, .namesPart = true},
    {.kind = escar, .name = "escar", .lookup = {"body", 4, 0},
     .place = one_({34.4f, 133.8f}, at(0), P::none, P::rightBrow)},
    {.kind = FGliter, .name = "FGliter", .lookup = {"body", 5, 0},
     .place = pair_({-122, -62.6f}, {122, -62.6f}, at(2)), .material = Material::additive},
    {.kind = freckles, .name = "freckles", .lookup = {"body", 6, 0}, .place = one_({0, -92.4f}, after(P::nose))},
    {.kind = lippiercing, .name = "lippiercing", .lookup = {"body", 7, 0},
     .place = one_({0, 32.9f}, at(4), P::lips)},
    {.kind = mole, .name = "mole", .lookup = {"body", 8, 0},
     .place = one_({173.8f, -165.7f}, positionOf(P::blush)), .special = Special::moleAtOnce,
     .nativeSize = false, .nativeSizeOnUndo = false},
    {.kind = nosepiercing, .name = "nosepiercing", .lookup = {"body", 9, 0},
     .place = one_({-50.9f, -51}, countOf(P::blushParent), P::nose)},
    {.kind = nysepierce, .name = "nysepierce", .lookup = {"body", 10, 0},
     .place = one_({-1.8f, -100.6f}, countOf(P::blushParent), P::nose)},
    {.kind = scar, .name = "scar", .lookup = {"body", 11, 0},
     .place = one_({-7.828147f, 16.29871f}, at(0), P::none, P::rightBrow)},
    {.kind = UEye, .name = "UEye", .lookup = {"body", 12, 0},
     .place = pair_({-190, 19.2f}, {190, 19.2f}, after(P::blush))},
    // 48 to 53: fixed parts with whole collections of their own.
    {.kind = ebrow, .name = "ebrow", .folder = "brow", .lookup = whole("brows"), .rule = Rule::fixed,
     .set = P::leftBrow, .set2 = P::rightBrow, .keepBefore = true, .alwaysWorn = true, .namesPart = true},
    {.kind = bh_air, .name = "bh_air", .folder = "hair", .lookup = whole("hair"), .rule = Rule::fixed,
     .set = P::hair, .keepBefore = true, .special = Special::hairSize, .nativeSizeOnUndo = false,
     .alwaysWorn = true, .namesPart = true, .sizes = kHairSizes},
    {.kind = b_ngs, .name = "b_ngs", .folder = "bangs", .lookup = whole("bangs"), .rule = Rule::fixed,
     .set = P::bangs, .keepBefore = true, .byName = kBangsHeight, .alwaysWorn = true, .namesPart = true,
     .sizes = kBangSizes},
    {.kind = e_ye, .name = "e_ye", .folder = "lash", .lookup = whole("eyes"), .rule = Rule::fixed,
     .set = P::leftEye, .set2 = P::rightEye, .keepBefore = true, .nativeSize = false, .nativeSizeOnUndo = false,
     .alwaysWorn = true, .namesPart = true},
    {.kind = l_p, .name = "l_p", .folder = "lips", .lookup = whole("lips"), .rule = Rule::fixed, .set = P::lips,
     .keepBefore = true, .alwaysWorn = true, .namesPart = true},
    {.kind = n_se, .name = "n_se", .lookup = whole("nose"), .rule = Rule::fixed, .set = P::nose, .keepBefore = true,
     .nativeSize = false, .nativeSizeOnUndo = false, .alwaysWorn = true, .namesPart = true},
    // 54 to 65: water, screen effects, the background and the head, chin and body.
    // Water and waterfall lie over the background and under the portrait (the background
    // shares its parent with the portrait), the water under the waterfall.
    {.kind = wdEluxeScript, .name = "wdEluxeScript", .rule = Rule::water,
     .place = one_({0, 0}, {{ifWornAt("wf")}, after(P::background)}, P::backgroundParent, P::background),
     .special = Special::water},
    {.kind = wfFallScript, .name = "wfFallScript", .rule = Rule::water,
     .place = one_({0, 0}, {{ifWornAt("wd", 1)}, after(P::background)}, P::backgroundParent, P::background),
     .special = Special::waterfall, .keepsColour = false},
    {.kind = FRGradient, .name = "FRGradient", .rule = Rule::marker, .removal = Removal::gradient},
    // The background is worn under "bg" whatever its picture is called: an upload ("P!…") or
    // the plain-colour background's clear picture " ".
    {.kind = bg, .name = "bg", .lookup = whole("bg"), .rule = Rule::background, .removal = Removal::never,
     .keepsColour = false, .nativeSize = false, .nativeSizeOnUndo = false, .alwaysWorn = true,
     .keyOfKind = true, .takesUploads = true},
    {.kind = BNry, .name = "BNry", .rule = Rule::marker, .removal = Removal::cameraEffect,
     .cameraEffect = CameraEffect::threshold},
    {.kind = BMlm, .name = "BMlm", .rule = Rule::marker, .removal = Removal::cameraEffect,
     .cameraEffect = CameraEffect::bloom, .keyOfKind = true},
    {.kind = RPamp, .name = "RPamp", .rule = Rule::marker, .removal = Removal::cameraEffect,
     .cameraEffect = CameraEffect::ramp},
    {.kind = CXolor, .name = "CXolor", .rule = Rule::marker, .removal = Removal::cameraEffect,
     .cameraEffect = CameraEffect::colour},
    {.kind = skin, .name = "skin", .rule = Rule::fixed, .set = P::head, .keepBefore = true,
     .special = Special::lipsColour},
    {.kind = CHIN, .name = "CHIN", .rule = Rule::fixed, .set = P::chin, .nativeSize = false,
     .nativeSizeOnUndo = false, .alwaysWorn = true, .namesPart = true},
    {.kind = HD, .name = "HD", .rule = Rule::fixed, .set = P::head, .alwaysWorn = true, .namesPart = true},
    {.kind = BY_ODY, .name = "BY_ODY", .rule = Rule::fixed, .set = P::body, .alwaysWorn = true, .namesPart = true},
    // 66 to 83: kinds without a built-in collection.
    {.kind = cyborg, .name = "cyborg", .folder = "body",
     .place = pair_({0, -190}, {0, 438.97f}, at(-1), P::none, P::body), .special = Special::cyborg},
    {.kind = braces, .name = "braces", .folder = "body", .place = one_({0, 33.4f}, at(-1), P::mouth)},
    {.kind = maid, .name = "maid", .folder = "clothes",
     .place = one_({-8.3f, 556.6f}, {{ifWornAt("ct"), ifWornAt("un")}, countOf(P::blushParent)}, P::head)},
    {.kind = veil, .name = "veil", .folder = "clothes", .place = one_({2, 1410}, countOf(P::body), P::body)},
    {.kind = Zt, .name = "Zt", .folder = "clothes",
     .place = one_({0, 0}, {{{.ifWorn = "cy", .layer = at(1)}}, at(-1)}, P::body, P::clothes),
     .special = Special::removePattern},
    {.kind = HANDS, .name = "HANDS", .folder = "hands", .place = one_({0, 0}, countOf(P::head), P::head),
     .byName = kHands, .special = Special::hands, .positionSensitive = true},
    {.kind = Halo, .name = "Halo", .place = one_({-8, 648.9f}, after(P::bangs), P::head)},
    {.kind = WINGS, .name = "WINGS", .rule = Rule::named, .byName = kWings, .special = Special::wings,
     .positionSensitive = true},
    {.kind = Moon, .name = "Moon", .place = one_({-11.3f, 129.9f}, after(P::nose))},
    {.kind = elashes, .name = "elashes", .folder = "lash",
     .place = pair_({27.36f, 39.7f}, {27.36f, 39.7f}, kEyeLayer, P::leftWhite, P::rightWhite, P::leftBrow)},
    {.kind = ELiner, .name = "ELiner", .folder = "lash",
     .place = pair_({30, -0.4f}, {30, -0.4f},
                    {{{.ifWorn = "el", .layer = countOf(P::rightWhite, -1)}}, kEyeLayer.otherwise},
                    P::leftWhite, P::rightWhite, P::leftBrow)},
    {.kind = EShadow, .name = "EShadow", .folder = "lash",
     .place = pair_({17.72f, 10.78f}, {17.72f, 10.78f},
                    {{{.ifWorn = "el", .layer = countOf(P::rightWhite, -2), .andWorn = "EL"},
                      {.ifWorn = "el", .layer = countOf(P::rightWhite, -1)}},
                     kEyeLayer.otherwise},
                    P::leftWhite, P::rightWhite, P::leftBrow)},
    particles(P3, "P3"),
    particles(P4, "P4"),
    particles(P5, "P5"),
    particles(P6, "P6"),
    particles(P7, "P7"),
    particles(P8, "P8"),
};

// Evaluated by the compiler through the static_assert below, so a misplaced row stops the build
// instead of making of() return another kind's data.
constexpr bool rowsInOrder() {
  // The size is compared first because the loop reads itemTypeCount rows and would run past the
  // end of a shorter table.
  if (std::size(kRows) != static_cast<std::size_t>(itemTypeCount)) return false;
  for (int i = 0; i < itemTypeCount; ++i) {
    const Kind& k = kRows[static_cast<std::size_t>(i)];
    // If braces and maid changed places, the check would fail at i = 67, where the row would say
    // 68. The name needs two characters because a kind's key is cut from its start.
    if (static_cast<int>(k.kind) != i || k.name.size() < 2) return false;
    // The built-in lookup table has a row for kinds 0 to 47 only (ResourcesManager::ItemLookup).
    if (k.lookup.hasRow() != (i < 48)) return false;
  }
  return true;
}
static_assert(rowsInOrder(),
              "one row per kind at its number, each with a name of two or more characters, lookup rows for 0 to 47");

// What of() returns for a number outside the enumeration, so callers get a row with an empty name
// and not a null pointer. The folder is emptied by hand; otherwise this row would take the same
// default as the rows that name no folder.
constexpr Kind kNone{.kind = static_cast<itemType>(-1), .name = "", .folder = ""};

}  // namespace

// An exact name wins wherever it stands in the table, and the "" row is used when no name matches.
// For WINGS, "WIangel" gives the first row and any other name the second. Null means that the kind
// has no table by name, or that its table has neither the name nor a "" row, so callers have to
// check for it.
const Placement* Kind::placementFor(std::string_view pictureName) const {
  const Placement* anyOther = nullptr;
  for (const Placement& p : byName) {
    if (p.picture == pictureName) return &p;
    // Remembered rather than returned, since a row with the exact name may still follow.
    if (p.picture.empty()) anyOther = &p;
  }
  return anyOther;
}

// The index of a row is its kind's number; allItemTypes() depends on that. The span views constant
// static data, so it and pointers into it stay valid for the whole run.
std::span<const Kind> all() { return kRows; }

const Kind& of(itemType it) {
  const auto index = static_cast<std::int32_t>(it);
  // itemType can hold any 32-bit number through a cast, such as the -1 of kNone. The comparison is
  // made on the signed value, before the conversion to size_t would turn a negative number into a
  // huge index.
  if (index < 0 || index >= itemTypeCount) return kNone;
  return kRows[static_cast<std::size_t>(index)];
}

// The first row with the key wins. That matters for "br", which bronzer (36) and braces (67)
// share: the answer is bronzer, so code that must tell the two apart needs the kind and not the
// key. The comparison is case-sensitive, which keeps se and Se separate.
const Kind* ofKey(std::string_view key) {
  // Keys of second pictures, such as "ir2", are three characters long and belong to no row;
  // partOfKey is the one that knows them.
  if (key.size() != 2) return nullptr;
  for (const Kind& k : kRows)
    if (k.key() == key) return &k;
  return nullptr;
}

// A known key takes the removal of its row, so "bg" gives never and "bl" gives hide. The shared
// key "br" does no harm here, because neither bronzer nor braces sets a removal of its own.
Removal removalOf(std::string_view key) {
  if (const Kind* k = ofKey(key)) return k->removal;
  // For keys without a row the first letter decides: "P9" gives particles, "ir2" gives destroy.
  // The test for an empty key has to come first, as key[0] must not be read from an empty view; an
  // empty key gives destroy.
  return !key.empty() && key[0] == 'P' ? Removal::particles : Removal::destroy;
}

// Maps a key to the fixed part it stands for, with second pictures under the key plus "2": "ir"
// gives leftIris and "ir2" gives rightIris. Keys of created pictures, effects and unknown names
// give Part::none.
Part partOfKey(std::string_view key) {
  // Built on first use and kept: 21 keys.
  static const std::map<std::string, Part, std::less<>> kParts = [] {
    std::map<std::string, Part, std::less<>> out;
    for (const Kind& k : kRows) {
      // skin is fixed to P::head as HD is, but leaves namesPart unset, so the head is found under
      // "HD" and not under "sk". A new fixed kind has to set the flag to be found here.
      if (!k.namesPart) continue;
      out.emplace(std::string(k.key()), k.set);
      // Kinds with a single part leave set2 at none and get no second entry: "t_" is in the map,
      // "t_2" is not.
      if (k.set2 != Part::none) out.emplace(secondName(k.key()), k.set2);
    }
    return out;
  }();
  // The map's std::less<> allows a search with the string_view itself, so no temporary string is
  // made for each call.
  const auto it = kParts.find(key);
  return it == kParts.end() ? Part::none : it->second;
}

}  // namespace kinds
