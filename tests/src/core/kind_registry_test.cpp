// The kind registry against the reference tables (tests/support/kind_tables.h) and the rules
// written out here: placement, removal, the built-in lookup and the flags of every kind. Never
// against a copy of the registry.

#include "src/core/kind_registry.h"

#include "tests/support/kind_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using kinds::at;
using kinds::Layer;
using kinds::LayerRule;
using kinds::LayerStep;
using kinds::Part;
using kinds::Pictures;
using kinds::Point;
using vellory::test::tableRows;

// ---- reading the tables' wording -----------------------------------------------------------

using vellory::test::ascii;
using vellory::test::unquote;

itemType kindNamed(const std::string& cell) {
  const auto kind = parseItemType(unquote(cell));
  EXPECT_TRUE(kind) << cell;
  return kind.value_or(itemType::w_hites);
}

// A portrait part as the tables name it.
Part partNamed(const std::string& text) {
  static const std::map<std::string, Part> kNames = [] {
    std::map<std::string, Part> out = {
        {"none", Part::none},
        {"`clothes`", Part::clothes},
        {"`hair`", Part::hair},
        {"`bangs`", Part::bangs},
        {"`lips`", Part::lips},
        {"mouth group (parent of `lips`)", Part::mouth},
        {"the portrait object", Part::portrait},
        {"`skin`[6]'s parent", Part::blushParent},
        {"`clothes`'s parent", Part::clothesParent},
        {"the first hand picture", Part::firstPicture},
    };
    const Part skin[] = {Part::nose,    Part::head,     Part::leftEye, Part::rightEye, Part::body,   Part::leftLid,
                         Part::blush,   Part::rightLid, Part::chin,    Part::leftEar,  Part::rightEar};
    for (int i = 0; i < 11; ++i) out["`skin`[" + std::to_string(i) + "]"] = skin[i];
    const Part left[] = {Part::leftWhite, Part::leftIris, Part::leftBrow};
    const Part right[] = {Part::rightWhite, Part::rightIris, Part::rightBrow};
    for (int i = 0; i < 3; ++i) {
      out["`leftE`[" + std::to_string(i) + "]"] = left[i];
      out["`rightE`[" + std::to_string(i) + "]"] = right[i];
    }
    return out;
  }();
  const auto it = kNames.find(text);
  EXPECT_NE(it, kNames.end()) << "no part is called \"" << text << "\"";
  return it == kNames.end() ? Part::none : it->second;
}

// "(x, y)" and "(x, y), (x2, y2)" and "(x, y) both".
std::pair<Point, Point> positions(const std::string& cell) {
  const std::string text = ascii(cell);
  static const std::regex kPoint(R"re(\(([-0-9.]+), ([-0-9.]+)\))re");
  std::vector<Point> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPoint); it != std::sregex_iterator(); ++it)
    found.push_back({std::stof((*it)[1]), std::stof((*it)[2])});
  EXPECT_FALSE(found.empty()) << cell;
  if (found.empty()) return {};
  return {found[0], found.size() > 1 ? found[1] : found[0]};
}

// Two parents "a, b", "a, and b", "x, both", or one.
std::pair<Part, Part> parents(const std::string& cell) {
  if (cell.ends_with(", both")) {
    const Part p = partNamed(cell.substr(0, cell.size() - 6));
    return {p, p};
  }
  for (const char* comma : {", and ", ", "}) {
    const std::size_t at = cell.find(comma);
    if (at != std::string::npos && cell.find('(') == std::string::npos)
      return {partNamed(cell.substr(0, at)), partNamed(cell.substr(at + std::string(comma).size()))};
  }
  const Part p = partNamed(cell);
  return {p, Part::none};
}

// A key the layer rules name, as a view that lives as long as the test.
std::string_view keyNamed(const std::string& key) {
  static const std::set<std::string> kKeys = {"ha", "fl", "he", "ct", "hd", "ve", "un", "wf",
                                              "BO", "ch", "chsf", "el", "EL", "cy"};
  const auto it = kKeys.find(key);
  EXPECT_NE(it, kKeys.end()) << key;
  return it == kKeys.end() ? std::string_view{} : std::string_view(*it);
}

// One layer value: a number, "after P", "count of P", "position of P" (or "of P" after an
// "else").
Layer layerValue(const std::string& text) {
  if (text.starts_with("after ")) return kinds::after(partNamed(text.substr(6)));
  if (text.starts_with("count of ")) return kinds::countOf(partNamed(text.substr(9)));
  if (text.starts_with("position of ")) return kinds::positionOf(partNamed(text.substr(12)));
  if (text.starts_with("of ")) return kinds::positionOf(partNamed(text.substr(3)));
  return at(std::stoi(text));
}

// A layer as the tables write it; `note` gets what follows a ";".
LayerRule layerRule(const std::string& cell, std::string* note = nullptr) {
  const std::string text = ascii(cell);
  std::smatch m;
  // "if "el" is worn: count of `rightE`[0] - 2, plus 1 if "EL" is not worn; else count of `rightE`[0]"
  static const std::regex kTwoWorn(R"re(^if "(\w+)" is worn: (.+) - 2, plus 1 if "(\w+)" is not worn; else (.+)$)re");
  if (std::regex_match(text, m, kTwoWorn)) {
    EXPECT_EQ(m.str(2), m.str(4)) << cell;
    Layer minusTwo = layerValue(m.str(2)), minusOne = layerValue(m.str(2));
    minusTwo.add -= 2;
    minusOne.add -= 1;
    const std::string_view first = keyNamed(m.str(1)), second = keyNamed(m.str(3));
    return {{{.ifWorn = first, .layer = minusTwo, .andWorn = second}, {.ifWorn = first, .layer = minusOne}},
            layerValue(m.str(4))};
  }
  std::string rule = text;
  if (const std::size_t semi = rule.find("; "); semi != std::string::npos) {
    if (note) *note = rule.substr(semi + 2);
    rule = rule.substr(0, semi);
  }
  // "count of `rightE`[0], minus 1 if "el" is worn"
  static const std::regex kMinusOne(R"re(^(.+), minus 1 if "(\w+)" is worn$)re");
  if (std::regex_match(rule, m, kMinusOne)) {
    Layer less = layerValue(m.str(1));
    less.add -= 1;
    return {{{.ifWorn = keyNamed(m.str(2)), .layer = less}}, layerValue(m.str(1))};
  }
  // "1 if "cy" is worn, else -1"
  static const std::regex kValueIfWorn(R"re(^(-?\d+) if "(\w+)" is worn, else (.+)$)re");
  if (std::regex_match(rule, m, kValueIfWorn)) {
    return {{{.ifWorn = keyNamed(m.str(2)), .layer = at(std::stoi(m.str(1)))}}, layerValue(m.str(3))};
  }
  // Alternatives: "position of "K" if worn", "of "K" if worn", "after "K" if worn",
  // "position of "K" if "K" is worn and shows "S"", ..., then the value otherwise.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = rule.find(", else ", start);
    parts.push_back(rule.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 7;
  }
  static const std::regex kWornStep(R"re(^(position of|of|after) "(\w+)" if worn$)re");
  static const std::regex kShowingStep(R"re(^position of "(\w+)" if "(\w+)" is worn and shows "(\w+)"$)re");
  LayerRule out = layerValue(parts.back());
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (std::regex_match(parts[i], m, kWornStep)) {
      out.steps[i] = kinds::ifWornAt(keyNamed(m.str(2)), m.str(1) == "after" ? 1 : 0);
    } else if (std::regex_match(parts[i], m, kShowingStep)) {
      EXPECT_EQ(m.str(1), m.str(2)) << cell;
      const std::string_view key = keyNamed(m.str(1));
      out.steps[i] = {.ifWorn = key, .layer = kinds::positionOfWorn(key), .showing = keyNamed(m.str(3))};
    } else {
      ADD_FAILURE() << "cannot read the layer \"" << cell << "\"";
    }
  }
  return out;
}

std::string describe(const LayerRule& r) {
  const auto one = [](const Layer& l) {
    return "{of " + std::to_string(static_cast<int>(l.of)) + " add " + std::to_string(l.add) + " part " +
           std::to_string(static_cast<int>(l.part)) + " key " + std::string(l.key) + "}";
  };
  std::string out;
  for (const LayerStep& s : r.steps)
    if (!s.ifWorn.empty())
      out += "if " + std::string(s.ifWorn) + "&" + std::string(s.andWorn) + " shows " + std::string(s.showing) + ": " +
             one(s.layer) + "; ";
  return out + "else " + one(r.otherwise);
}

// Runs `check` on each row of a table whose first column is a kind, and returns those kinds.
template <class Check>
std::set<itemType> forEachKindRow(std::string_view table, std::size_t rowCount, Check check) {
  const auto rows = tableRows(table);
  EXPECT_EQ(rows.size(), rowCount);
  std::set<itemType> listed;
  for (const auto& row : rows) {
    const itemType it = kindNamed(row[0]);
    listed.insert(it);
    SCOPED_TRACE(row[0]);
    check(kinds::of(it), row);
  }
  return listed;
}

// Exactly the listed kinds follow `rule`.
void expectRuleOfExactly(kinds::Rule rule, const std::set<itemType>& listed) {
  for (const kinds::Kind& k : kinds::all()) EXPECT_EQ(k.rule == rule, listed.contains(k.kind)) << k.name;
}

// ---- fixed parts ----------------------------------------------------------------------------

TEST(KindRegistryPlacement, FixedPartsShowTheirPictures) {
  const auto listed = forEachKindRow(vellory::test::kFixedPartsTable, 16, [](const kinds::Kind& k, const auto& row) {
    EXPECT_EQ(k.set, partNamed(row[1]));
    EXPECT_EQ(k.set2, row[2].empty() ? Part::none : partNamed(row[2]));
    EXPECT_EQ(k.keepBefore, row[3].find("`before`") != std::string::npos);
    EXPECT_EQ(k.registers, row[3].find("registered under the key") != std::string::npos);
  });
  expectRuleOfExactly(kinds::Rule::fixed, listed);

  // What the record also keeps: the back-hair size and the lips' colour. The bangs sit at
  // y 588.1 for "b_92", else at 465.
  EXPECT_EQ(kinds::of(itemType::bh_air).special, kinds::Special::hairSize);
  EXPECT_EQ(kinds::of(itemType::skin).special, kinds::Special::lipsColour);
  const kinds::Kind& bangs = kinds::of(itemType::b_ngs);
  ASSERT_NE(bangs.placementFor("b_92"), nullptr);
  ASSERT_NE(bangs.placementFor("b_3"), nullptr);
  EXPECT_EQ(bangs.placementFor("b_92")->pictures, Pictures::moveSetY);
  EXPECT_FLOAT_EQ(bangs.placementFor("b_92")->at.y, 588.1f);
  EXPECT_EQ(bangs.placementFor("b_3")->pictures, Pictures::moveSetY);
  EXPECT_FLOAT_EQ(bangs.placementFor("b_3")->at.y, 465.0f);
}

// ---- created pictures -----------------------------------------------------------------------

TEST(KindRegistryPlacement, CreatedPicturesHaveTheirTemplateParentsPositionsAndLayers) {
  auto listed = forEachKindRow(vellory::test::kCreatedPicturesTable, 43, [](const kinds::Kind& k, const auto& row) {
    const kinds::Placement& p = k.place;
    EXPECT_EQ(p.pictures, row[1] == "pair" ? Pictures::pair : Pictures::one);
    EXPECT_EQ(p.templ, row[2].empty() ? Part::blush : partNamed(row[2]));
    const auto [parent, parent2] = parents(row[3]);
    EXPECT_EQ(p.parent, parent);
    EXPECT_EQ(p.parent2, parent2);
    const auto [a, b] = positions(row[4]);
    EXPECT_EQ(p.at, a);
    if (p.pictures == Pictures::pair) {
      EXPECT_EQ(p.at2, b);
    }
    std::string note;
    const LayerRule layer = layerRule(row[5], &note);
    EXPECT_EQ(p.layer, layer) << "registry: " << describe(p.layer) << "\nPart: " << describe(layer);
    EXPECT_EQ(k.material == kinds::Material::additive, note.find("\"Additive\"") != std::string::npos) << note;
    EXPECT_EQ(k.special == kinds::Special::removePattern, note.find("pattern effect") != std::string::npos) << note;
    EXPECT_FALSE(p.dropsSecond);
    EXPECT_EQ(p.reanchor, k.kind == itemType::bronzer);
  });
  // Created too, with steps of their own: the first picture of hands and the cyborg pair.
  listed.insert(itemType::HANDS);
  listed.insert(itemType::cyborg);
  expectRuleOfExactly(kinds::Rule::created, listed);

  // Bronzer: one picture at each edge of the face. A new mole shows at once.
  const kinds::Placement& bronzer = kinds::of(itemType::bronzer).place;
  EXPECT_EQ(bronzer.anchor2, (Point{1, 0.5f}));
  EXPECT_EQ(bronzer.anchoredAt2, (Point{-127, 117}));
  EXPECT_EQ(bronzer.anchor, (Point{0, 0.5f}));
  EXPECT_EQ(bronzer.anchoredAt, (Point{127, 117}));
  EXPECT_EQ(kinds::of(itemType::mole).special, kinds::Special::moleAtOnce);

  // Hands: one picture, template skin[6], parent the head, at (0, 0), in front of the head's children.
  const kinds::Kind& hands = kinds::of(itemType::HANDS);
  EXPECT_EQ(hands.special, kinds::Special::hands);
  EXPECT_EQ(hands.place.pictures, Pictures::one);
  EXPECT_EQ(hands.place.templ, Part::blush);
  EXPECT_EQ(hands.place.parent, Part::head);
  EXPECT_EQ(hands.place.at, (Point{0, 0}));
  EXPECT_EQ(hands.place.layer, layerRule("count of `skin`[1]"));
  // Cyborg: a pair, template skin[6], parents none and the body, at (0, -190) and (0, 438.97),
  // behind their siblings.
  const kinds::Kind& cyborg = kinds::of(itemType::cyborg);
  EXPECT_EQ(cyborg.special, kinds::Special::cyborg);
  EXPECT_EQ(cyborg.place.pictures, Pictures::pair);
  EXPECT_EQ(cyborg.place.templ, Part::blush);
  EXPECT_EQ(cyborg.place.parent, Part::none);
  EXPECT_EQ(cyborg.place.parent2, Part::body);
  EXPECT_EQ(cyborg.place.at, (Point{0, -190}));
  EXPECT_EQ(cyborg.place.at2, (Point{0, 438.97f}));
  EXPECT_EQ(cyborg.place.layer, LayerRule(at(-1)));
}

// ---- placement by picture name --------------------------------------------------------------

TEST(KindRegistryPlacement, NamedPlacementsFollowThePictureName) {
  const auto rows = tableRows(vellory::test::kNamedPlacementTable);
  ASSERT_EQ(rows.size(), 20u);
  std::map<std::string, int> rowsOfKey;
  LayerRule above;
  for (const auto& row : rows) {
    const std::string key = unquote(row[0]);
    const std::string picture = row[1] == "any other" ? "" : unquote(row[1]);
    SCOPED_TRACE(key + " " + row[1]);
    const kinds::Kind* k = kinds::ofKey(key);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->positionSensitive);
    ++rowsOfKey[key];
    const kinds::Placement* p = k->placementFor(picture.empty() ? "no such picture" : picture);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->picture, picture);
    const bool setOnly = row[2] == "`set` only";
    EXPECT_EQ(p->pictures, setOnly ? Pictures::moveSet : row[2] == "pair" ? Pictures::pair : Pictures::one);
    EXPECT_EQ(p->templ, row[2] == "one, template `clothes`" ? Part::clothes : Part::blush);
    const auto [a, b] = positions(row[3]);
    EXPECT_EQ(p->at, a);
    if (p->pictures == Pictures::pair) {
      EXPECT_EQ(p->at2, b);
    }
    if (!setOnly) {
      const auto [parent, parent2] = parents(row[4]);
      EXPECT_EQ(p->parent, parent);
      EXPECT_EQ(p->parent2, parent2);
      std::string note;
      const LayerRule layer = row[5] == "as above" ? above : layerRule(row[5], &note);
      above = layer;
      EXPECT_EQ(p->layer, layer) << "registry: " << describe(p->layer) << "\nPart: " << describe(layer);
      // A one-picture sticker drops the second sticker picture.
      EXPECT_EQ(p->dropsSecond, note.find("second sticker picture is dropped") != std::string::npos);
    } else {
      // A one-picture hand drops the second hand picture ("HA2").
      EXPECT_TRUE(p->dropsSecond);
    }
    // Wings: the wing component's upper limit is 1 for "WIangel", 7 for any other.
    EXPECT_EQ(p->wingLimit, key != "WI" ? 0.0f : picture == "WIangel" ? 1.0f : 7.0f);
  }
  // Every row of a key is in the table, and a name not listed places nothing unless the key
  // has an "any other" row.
  for (const auto& [key, count] : rowsOfKey) {
    const kinds::Kind* k = kinds::ofKey(key);
    EXPECT_EQ(static_cast<int>(k->byName.size()), count) << key;
  }
  EXPECT_EQ(kinds::ofKey("ch")->placementFor("chfoo"), nullptr);
  EXPECT_EQ(kinds::ofKey("ct")->placementFor("ctfoo"), nullptr);
  EXPECT_EQ(kinds::ofKey("HA")->placementFor("HAfoo"), nullptr);

  // Used for BOW, chneckwear, ctetopband, Sticker, HANDS and WINGS.
  std::set<itemType> sensitive;
  for (const kinds::Kind& k : kinds::all())
    if (k.positionSensitive) sensitive.insert(k.kind);
  EXPECT_EQ(sensitive, (std::set<itemType>{itemType::BOW, itemType::chneckwear, itemType::ctetopband,
                                           itemType::Sticker, itemType::HANDS, itemType::WINGS}));
  EXPECT_EQ(kinds::of(itemType::WINGS).special, kinds::Special::wings);
}

// ---- water, background, effect markers -----------------------------------------------------

TEST(KindRegistryPlacement, WaterBackgroundAndMarkers) {
  // Water and waterfall: one picture under the kind's key, a copy of the background beside it
  // at (0, 0); the water goes where the waterfall is, when there is one.
  for (const itemType it : {itemType::wdEluxeScript, itemType::wfFallScript}) {
    const kinds::Kind& k = kinds::of(it);
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.rule, kinds::Rule::water);
    EXPECT_EQ(k.place.pictures, Pictures::one);
    EXPECT_EQ(k.place.templ, Part::background);
    EXPECT_EQ(k.place.parent, Part::backgroundParent);
    EXPECT_EQ(k.place.at, (Point{0, 0}));
  }
  // The background shares its parent with the portrait: both go right over the background
  // (not last, over the face), the water under the waterfall.
  EXPECT_EQ(kinds::of(itemType::wdEluxeScript).place.layer,
            LayerRule({kinds::ifWornAt("wf")}, kinds::after(Part::background)));
  EXPECT_EQ(kinds::of(itemType::wfFallScript).place.layer,
            LayerRule({kinds::ifWornAt("wd", 1)}, kinds::after(Part::background)));
  EXPECT_EQ(kinds::of(itemType::wdEluxeScript).special, kinds::Special::water);
  EXPECT_EQ(kinds::of(itemType::wfFallScript).special, kinds::Special::waterfall);
  EXPECT_EQ(kinds::of(itemType::bg).rule, kinds::Rule::background);

  // The record keeps the colour of `set`, except for the waterfall and the background, whose
  // rules keep a colour of their own.
  for (const kinds::Kind& k : kinds::all())
    EXPECT_EQ(k.keepsColour, k.kind != itemType::wfFallScript && k.kind != itemType::bg) << k.name;

  // Markers: the particles and the glitch keep their picture in `before`; the gradient and the
  // threshold, bloom, ramp and colour effects only register their key.
  const std::set<itemType> keepPicture = {itemType::P0, itemType::P1, itemType::P2, itemType::P3, itemType::P4,
                                          itemType::P5, itemType::P6, itemType::P7, itemType::P8, itemType::GXlitch};
  const std::set<itemType> noPicture = {itemType::FRGradient, itemType::BNry, itemType::BMlm, itemType::RPamp,
                                        itemType::CXolor};
  for (const kinds::Kind& k : kinds::all()) {
    const bool marker = keepPicture.contains(k.kind) || noPicture.contains(k.kind);
    EXPECT_EQ(k.rule == kinds::Rule::marker, marker) << k.name;
    EXPECT_EQ(k.keepsPicture, keepPicture.contains(k.kind)) << k.name;
    EXPECT_EQ(k.special == kinds::Special::glitch, k.kind == itemType::GXlitch) << k.name;
    // A bloom is worn under "BM" and the background under "bg", whatever their picture is
    // called (the plain-colour background's is " ").
    EXPECT_EQ(k.keyOfKind, k.kind == itemType::BMlm || k.kind == itemType::bg) << k.name;
    // Only the background takes an uploaded picture.
    EXPECT_EQ(k.takesUploads, k.kind == itemType::bg) << k.name;
  }
}

// ---- Remove and getImage --------------------------------------------------------------------

TEST(KindRegistryRemoval, EachKeyComesOffItsWay) {
  using kinds::Removal;
  EXPECT_EQ(kinds::removalOf("bg"), Removal::never);  // the background stays
  EXPECT_EQ(kinds::removalOf("bl"), Removal::hide);   // the blush is only hidden
  // The screen effects of "GX", "BM", "CX", "BN" and "RP" are switched off on the camera.
  const std::pair<const char*, kinds::CameraEffect> effects[] = {
      {"GX", kinds::CameraEffect::glitch}, {"BM", kinds::CameraEffect::bloom}, {"CX", kinds::CameraEffect::colour},
      {"BN", kinds::CameraEffect::threshold}, {"RP", kinds::CameraEffect::ramp}};
  std::set<std::string> special = {"bg", "bl", "FR"};
  for (const auto& [key, effect] : effects) {
    EXPECT_EQ(kinds::removalOf(key), Removal::cameraEffect) << key;
    EXPECT_EQ(kinds::ofKey(key)->cameraEffect, effect) << key;
    special.insert(key);
  }
  EXPECT_EQ(kinds::removalOf("FR"), Removal::gradient);
  // Any key beginning with "P" names particles.
  for (const char* key : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "Pz", "P!"})
    EXPECT_EQ(kinds::removalOf(key), Removal::particles) << key;
  // The hearts take their particles ("hartic") with them.
  for (const kinds::Kind& k : kinds::all()) {
    EXPECT_EQ(k.effectObject, k.kind == itemType::harts ? "hartic" : "") << k.name;
    const std::string key(k.key());
    if (!special.contains(key) && key[0] != 'P') {
      EXPECT_EQ(kinds::removalOf(key), Removal::destroy) << key;
      EXPECT_EQ(k.cameraEffect, kinds::CameraEffect::none) << key;
    }
  }
  for (const char* key : {"gl2", "ir2", "zz", "", "St2"}) EXPECT_EQ(kinds::removalOf(key), Removal::destroy) << key;
}

TEST(KindRegistryRemoval, GetImageKeysNameTheFixedParts) {
  const auto rows = tableRows(vellory::test::kGetImageTable);
  std::set<std::string> keys;
  for (const auto& row : rows)
    for (std::size_t c = 0; c + 1 < row.size(); c += 2) {
      if (row[c].empty()) continue;
      const std::string key = unquote(row[c]);
      keys.insert(key);
      EXPECT_EQ(kinds::partOfKey(key), partNamed(row[c + 1])) << key;
    }
  EXPECT_EQ(keys.size(), 21u);
  for (const char* other : {"sk", "gl", "bg", "b_2", "bl2", "HD2", "ir3", "", "IR"})
    EXPECT_EQ(kinds::partOfKey(other), Part::none) << other;
}

// ---- the built-in lookup --------------------------------------------------------------------

TEST(KindRegistryLookup, RowsOfKindsZeroToFortySeven) {
  const auto rows = tableRows(vellory::test::kItemLookupTable);
  ASSERT_EQ(rows.size(), 48u);
  for (const auto& row : rows) {
    // "0 `w_hites`": the number and the name.
    const std::size_t space = row[0].find(' ');
    const int number = std::stoi(row[0].substr(0, space));
    const itemType it = kindNamed(row[0].substr(space + 1));
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(static_cast<int>(it), number);
    EXPECT_EQ(kinds::of(it).lookup, (kinds::Lookup{row[1], std::stoi(row[2]), std::stoi(row[3]), false}));
  }
  for (const kinds::Kind& k : kinds::all()) EXPECT_EQ(k.lookup.hasRow(), static_cast<int>(k.kind) < 48) << k.name;
}

TEST(KindRegistryLookup, CollectionsHoldTheirKinds) {
  // The collections that hold one kind (`eyes` holds `e_ye`, ...) are searched whole; the
  // others hold ranges of kinds ("kinds 0 to 5").
  std::set<itemType> whole;
  static const std::regex kRange(R"re(^kinds (\d+) to (\d+)$)re");
  for (const auto& row : tableRows(vellory::test::kCollectionsTable)) {
    std::smatch m;
    if (std::regex_match(row[2], m, kRange)) {
      for (int i = std::stoi(m.str(1)); i <= std::stoi(m.str(2)); ++i)
        EXPECT_EQ(kinds::of(static_cast<itemType>(i)).lookup.collection, unquote(row[0])) << i;
      continue;
    }
    if (!row[2].starts_with('`')) continue;  // hands: not used by the lookup
    const itemType it = kindNamed(row[2]);
    whole.insert(it);
    EXPECT_EQ(kinds::of(it).lookup, (kinds::Lookup{unquote(row[0]), 0, 0, true})) << row[2];
  }
  EXPECT_EQ(whole.size(), 7u);
  for (const kinds::Kind& k : kinds::all()) EXPECT_EQ(k.lookup.whole, whole.contains(k.kind)) << k.name;
}

// ---- flags ----------------------------------------------------------------------------------

TEST(KindRegistryFlags, DefaultKeysAndExtraEntriesAndSizes) {
  // The 15 default keys; the kinds whose lookup searches one entry more.
  const std::set<std::string> defaults = {"ea", "b_", "ir", "w_", "ey", "bh", "e_", "eb",
                                          "l_", "n_", "bg", "BY", "CH", "HD", "t_"};
  for (const kinds::Kind& k : kinds::all()) {
    EXPECT_EQ(k.alwaysWorn, defaults.contains(std::string(k.key()))) << k.name;
    EXPECT_EQ(k.extraLookupEntry, k.kind == itemType::ear || k.kind == itemType::iris) << k.name;
    // Only bangs and back hair have size tables.
    EXPECT_EQ(!k.sizes.empty(), k.kind == itemType::b_ngs || k.kind == itemType::bh_air) << k.name;
  }
}

}  // namespace
