/*
 * Holds the tables as text and turns them into strings that a test can compare. A table goes
 * through tableRows, which cuts it into rows of cells; single cells then go through unquote for
 * names or ascii for numbers, because the reader leaves quotes and minus signs as written. The
 * header row is dropped, so callers find a column by its index alone, and moving or inserting a
 * column changes what they read. The functions keep no state between calls, and the cells they
 * return are copies that do not depend on the table text.
 */
#pragma once
// Reference tables of the item kinds, written out as Markdown independently of the code
// (minus signs as U+2212, names in quotes and backticks), and a reader for them. Tests compare
// the kind registry and what reads it with these, never with a copy of the registry: a change
// to what a kind is goes into these tables first, and the tests show what has to follow.

#include <string>
#include <string_view>
#include <vector>

namespace vellory::test {

// The cells of a Markdown table's body rows (the header row and the separator row are
// skipped), each trimmed of spaces.
inline std::vector<std::vector<std::string>> tableRows(std::string_view table) {
  // One inner vector per body row, in the order of the text. Rows are not checked against the
  // header's width, so a row with fewer or more cells keeps its own length, and a caller that
  // indexes a column relies on the table being regular. An empty table gives an empty result.
  std::vector<std::vector<std::string>> rows;
  // Stays true until the first line that starts with a bar, and is never set again. One call
  // therefore reads one table: with two tables in the same text, the second header would come back
  // as a body row.
  bool header = true;
  // Offset of the first character not yet read; it is at the start of a line each time the loop
  // comes round.
  std::size_t start = 0;
  // The tables end in a newline, so after their last row `start` equals the size and the loop
  // stops without seeing an extra empty line.
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    // A last line without a newline runs to the end of the text. `start` then becomes size + 1,
    // which also ends the loop, so that line is still read exactly once.
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(start, end - start);
    // Moves on before the checks below, because each of their `continue` statements would
    // otherwise come back to the same line forever.
    start = end + 1;
    // The emptiness test has to come first, since front() on an empty view is undefined. The raw
    // strings begin with a newline right after the opening parenthesis, so their first line is
    // empty and is dropped here. Prose between rows is passed over as well, and so is a row
    // indented by even one space, because the bar must be the very first character.
    if (line.empty() || line.front() != '|') continue;
    // Taken by position, not by content: whatever the first barred line says is dropped, so a
    // table written without a header would lose its first body row.
    if (header) {  // the header row; the separator row follows it
      header = false;
      continue;
    }
    // Finding nothing but bars, hyphens and spaces marks the separator. The test applies to every
    // later line too, so a body row made up only of blank or "-" cells would vanish. A single "-"
    // cell is kept when its row has other text, as in row 54 of the kinds, where the collection is
    // "-". Alignment colons are not in the set, so a separator written with them would be returned
    // as a body row.
    if (line.find_first_not_of("|- ") == std::string_view::npos) continue;
    std::vector<std::string> cells;
    // Starts behind the leading bar; starting at 0 would put an empty cell before the first column
    // and shift every index by one.
    std::size_t at = 1;
    // For the row | "b_1" | 72 | 200 | the bars are at 0, 8, 13 and 19. The cuts are 1 to 7, 9 to
    // 12 and 14 to 18, which trim to "b_1" with its quotes, 72 and 200. After the last bar `at` is
    // 20, the length of the line, and the loop ends.
    while (at < line.size()) {
      std::size_t bar = line.find('|', at);
      // A cell counts only when a bar closes it, so text after the last bar is dropped. A row must
      // therefore end in a bar, or its last column is missing.
      if (bar == std::string_view::npos) break;
      // Each bar is a column border and there is no escape for one inside a cell: it would split
      // the cell and shift the columns after it. The trimming below takes off plain spaces only,
      // so a tab or a carriage return would stay in the text.
      std::string_view cell = line.substr(at, bar - at);
      while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
      while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
      // Blank cells are stored as empty strings, which keeps the later columns at their index. The
      // `eyelid` row of the fixed parts gives four cells, the last of them empty, not three.
      // Quotes, backticks and U+2212 are stored unchanged.
      cells.emplace_back(cell);
      at = bar + 1;
    }
    // The vector is declared anew for each line, so moving it out leaves nothing behind for the
    // next row. A line that starts with a bar, holds text and has no second bar still adds a row,
    // with no cells in it.
    rows.push_back(std::move(cells));
  }
  // For the kinds this gives 84 rows of six cells in number order, so row 2 has `iris` in cell 1
  // and "ir" in cell 2, both still quoted. Keys do not identify a kind by themselves: `bronzer`
  // (36) and `braces` (67) both have "br", and others differ only in case, such as "ha", "HA" and
  // "Ha". A test that looks up rows should use the number or the enumerator.
  return rows;
}

// A cell's `name` or "name" -> name; other cells unchanged.
inline std::string unquote(const std::string& cell) {
  // The size test comes first because front() and back() need a character, and because a lone
  // quote would match itself at both ends and come out empty. The two ends must be the same mark.
  // Only these ends are looked at: `skin`[5] ends in a bracket and stays whole, while a cell
  // listing `a`, `b` would lose its first and last backtick and keep the inner ones.
  if (cell.size() >= 2 && (cell.front() == '`' || cell.front() == '"') && cell.back() == cell.front())
    return cell.substr(1, cell.size() - 2);
  // Numbers, blank cells and cells with text around a name come back as they are, for example the
  // lookup table's 0 `w_hites`, which starts with a digit. Callers can thus pass a cell without
  // checking first whether it is quoted.
  return cell;
}

// The tables write minus signs as U+2212; this gives them as "-".
inline std::string ascii(std::string text) {
  // U+2212 takes three bytes in UTF-8, hence the length of 3 in the replacement; a length of 1
  // would leave two stray bytes behind. Each replacement shortens the text by two bytes, and the
  // search goes on from the same offset, where the new "-" cannot match again. For (−110, −522)
  // the matches are at 1 and then at 7, counted in the already shortened text, and 16 bytes become
  // 12.
  for (std::size_t at = text.find("\u2212"); at != std::string::npos; at = text.find("\u2212", at))
    text.replace(at, 3, "-");
  // The text was taken by value, so the caller's cell keeps its original signs. Text without
  // U+2212, an empty cell included, comes back the same. Positions such as (-110, -522) are still
  // one string, with the brackets and the comma left for the caller to split.
  return text;
}

// The 84 kinds: number, enumerator, key, built-in collection, download folder.
inline constexpr std::string_view kKindsTable = R"md(
| Value | Enumerator | Key | Built-in collection | Download folder | What it is |
|---|---|---|---|---|---|
| 0 | `w_hites` | "w_" | eye | misc | eye whites, one picture per eye |
| 1 | `eyelid` | "ey" | eye | misc | eyelids, one per eye |
| 2 | `iris` | "ir" | eye | eye | irises, one per eye |
| 3 | `se` | "se" | eye | eye | overlay pair on the eye whites |
| 4 | `Se` | "Se" | eye | misc | second overlay pair on the eye whites |
| 5 | `xe` | "xe" | eye | misc | additive overlay pair on the irises |
| 6 | `t_clothes` | "t_" | clothes | clothes | clothes on the body |
| 7 | `BOW` | "BO" | clothes | misc | bow at the neck |
| 8 | `chneckwear` | "ch" | clothes | clothes | neckwear (chokers) |
| 9 | `glasses` | "gl" | clothes | misc | glasses |
| 10 | `overalls` | "ov" | clothes | misc | overalls over the clothes |
| 11 | `b0odnos` | "b0" | xtra | misc | picture on the nose |
| 12 | `bDaid` | "bD" | xtra | misc | mirrored pair on the nose |
| 13 | `bood` | "bo" | xtra | misc | face decoration |
| 14 | `bubble` | "bu" | xtra | misc | picture below the mouth |
| 15 | `ctetopband` | "ct" | xtra | misc | pair on top of the head |
| 16 | `eear` | "ee" | xtra | misc | pair of extra ears |
| 17 | `EPatch` | "EP" | xtra | misc | eye patch |
| 18 | `flower` | "fl" | xtra | misc | flower on the head |
| 19 | `harts` | "ha" | xtra | misc | hearts above the head, with a particle effect |
| 20 | `hdphones` | "hd" | xtra | misc | headphones (pair) |
| 21 | `hesidehorn` | "he" | xtra | misc | side horns (pair) |
| 22 | `hrclip` | "hr" | xtra | clothes | hair clip |
| 23 | `hwrstrand` | "hw" | xtra | misc | hair strand |
| 24 | `JBandage` | "JB" | xtra | misc | bandage on the jaw |
| 25 | `msk` | "ms" | xtra | misc | mask (pair) |
| 26 | `P0` | "P0" | xtra | effects | particle effect (snow) |
| 27 | `P1` | "P1" | xtra | effects | particle effect (sparkles) |
| 28 | `P2` | "P2" | xtra | effects | particle effect (petals) |
| 29 | `sl1` | "sl" | xtra | misc | additive shine on the lips |
| 30 | `Sticker` | "St" | xtra | misc | sticker (single or pair) |
| 31 | `starfreckles` | "st" | xtra | misc | star freckles |
| 32 | `sx_tears` | "sx" | xtra | misc | tears |
| 33 | `unicorn` | "un" | xtra | misc | unicorn horn |
| 34 | `GXlitch` | "GX" | xtra | misc | glitch screen effect |
| 35 | `blush` | "bl" | body | misc | blush |
| 36 | `bronzer` | "br" | body | body | bronzer (pair at the face edges) |
| 37 | `BRpierce` | "BR" | body | misc | piercing above the nose |
| 38 | `ear` | "ea" | body | body | ears, one per side |
| 39 | `escar` | "es" | body | misc | scar by the eye |
| 40 | `FGliter` | "FG" | body | misc | face glitter (additive pair) |
| 41 | `freckles` | "fr" | body | misc | freckles |
| 42 | `lippiercing` | "li" | body | misc | lip piercing |
| 43 | `mole` | "mo" | body | misc | mole |
| 44 | `nosepiercing` | "no" | body | misc | nose piercing |
| 45 | `nysepierce` | "ny" | body | misc | second nose piercing |
| 46 | `scar` | "sc" | body | misc | scar |
| 47 | `UEye` | "UE" | body | misc | under-eye pair |
| 48 | `ebrow` | "eb" | brows | brow | eyebrows, one per eye |
| 49 | `bh_air` | "bh" | hair | hair | back hair |
| 50 | `b_ngs` | "b_" | bangs | bangs | bangs |
| 51 | `e_ye` | "e_" | eyes | lash | eye shapes, one per eye |
| 52 | `l_p` | "l_" | lips | lips | lips |
| 53 | `n_se` | "n_" | nose | misc | nose |
| 54 | `wdEluxeScript` | "wd" | - | misc | animated water over the background |
| 55 | `wfFallScript` | "wf" | - | misc | animated waterfall over the background |
| 56 | `FRGradient` | "FR" | - | misc | four-colour gradient on hair and bangs |
| 57 | `bg` | "bg" | bg | misc | background |
| 58 | `BNry` | "BN" | - | misc | threshold screen effect |
| 59 | `BMlm` | "BM" | - | misc | bloom screen effect |
| 60 | `RPamp` | "RP" | - | misc | colour-ramp screen effect |
| 61 | `CXolor` | "CX" | - | misc | colour screen effect |
| 62 | `skin` | "sk" | - | misc | skin (head picture and skin colour) |
| 63 | `CHIN` | "CH" | - | misc | chin |
| 64 | `HD` | "HD" | - | misc | head |
| 65 | `BY_ODY` | "BY" | - | misc | body |
| 66 | `cyborg` | "cy" | - | body | cyborg parts (two pictures) |
| 67 | `braces` | "br" | - | body | braces |
| 68 | `maid` | "ma" | - | clothes | headpiece on the head |
| 69 | `veil` | "ve" | - | clothes | veil |
| 70 | `Zt` | "Zt" | - | clothes | overlay on the clothes |
| 71 | `HANDS` | "HA" | - | hands | hands (one or two pictures) |
| 72 | `Halo` | "Ha" | - | misc | halo |
| 73 | `WINGS` | "WI" | - | misc | wings (pair, animated) |
| 74 | `Moon` | "Mo" | - | misc | moon mark on the face |
| 75 | `elashes` | "el" | - | lash | eyelashes, one per eye |
| 76 | `ELiner` | "EL" | - | lash | eyeliner, one per eye |
| 77 | `EShadow` | "ES" | - | lash | eyeshadow, one per eye |
| 78 | `P3` | "P3" | - | effects | particle effect |
| 79 | `P4` | "P4" | - | effects | particle effect |
| 80 | `P5` | "P5" | - | effects | particle effect |
| 81 | `P6` | "P6" | - | effects | particle effect |
| 82 | `P7` | "P7" | - | effects | particle effect |
| 83 | `P8` | "P8" | - | effects | particle effect |
)md";

// faceSet, fixed parts: the pictures that show the kind, and what the record keeps.
inline constexpr std::string_view kFixedPartsTable = R"md(
| Kind | `set` | `set2` | Also |
|---|---|---|---|
| `w_hites` | `leftE`[0] | `rightE`[0] | `before` |
| `eyelid` | `skin`[5] | `skin`[7] | |
| `iris` | `leftE`[1] | `rightE`[1] | `before` |
| `ebrow` | `leftE`[2] | `rightE`[2] | `before` |
| `e_ye` | `skin`[2] | `skin`[3] | `before` |
| `ear` | `skin`[9] | `skin`[10] | `before`; `beforeC` = colour of `skin`[9] |
| `t_clothes` | `clothes` | | `before`; `clothes` is activated and registered under the key |
| `blush` | `skin`[6] | | `before`; `skin`[6] is activated and registered under the key |
| `bh_air` | `hair` | | `before`; `beforeC2` = (width of `hair` / 1500, height of `hair` / 2500, 0, 0): the back-hair size kept for undo |
| `b_ngs` | `bangs` | | `before`; the bangs move to anchored y = 588.1 when the picture is named "b_92", else to y = 465; x does not change |
| `l_p` | `lips` | | `before` |
| `n_se` | `skin`[0] | | `before` |
| `skin` | `skin`[1] | | `before`; `beforeC2` = colour of `lips` |
| `CHIN` | `skin`[8] | | |
| `HD` | `skin`[1] | | |
| `BY_ODY` | `skin`[4] | | |
)md";

// faceSet, created pictures: template (skin[6] unless stated), parents (none: the
// template's parent), positions, layer.
inline constexpr std::string_view kCreatedPicturesTable = R"md(
| Kind | Pictures | Template | Parent(s) | Position(s) | Layer |
|---|---|---|---|---|---|
| `se` | pair | `leftE`[2] | `leftE`[0], `rightE`[0] | (−3, 7.783465) both | 1 |
| `Se` | pair | `leftE`[2] | `leftE`[0], `rightE`[0] | (20, 0.5), (−28.2, 0.5) | 1 |
| `xe` | pair | `leftE`[2] | `leftE`[1], `rightE`[1] | (−4.5, −5.4) both | −1; both pictures get the built-in material "Additive" |
| `glasses` | one | | none | (−7.5, 72.5) | 0 |
| `overalls` | one | `clothes` | none | (0, 0) | after `clothes` |
| `b0odnos` | one | | `skin`[0] | (24.1, −30.4) | count of `skin`[6]'s parent |
| `bDaid` | pair | | `skin`[0], `skin`[0] | (−67.8, 24.8), (67.8, 24.8) | 0 |
| `bood` | one | | none | (34, −156.3) | 0 |
| `bubble` | one | | none | (−6.151662, −283.03) | 0 |
| `eear` | pair | | none, none | (−328.1, 505.5), (329.3, 505.5) | position of "ha" if worn, else of "fl" if worn, else of "he" if worn, else 0 |
| `EPatch` | one | `rightE`[2] | none | (−225.1, 52.7) | 0 |
| `flower` | one | | none | (0, 422.9) | position of "ha" if worn, else after "ct" if worn, else 0 |
| `harts` | one | | none | (6, 524.4) | 0 |
| `hdphones` | pair | | none, none | (−238.808, 468.9), (231, 468.9) | position of `bangs` |
| `hesidehorn` | pair | | none, none | (−328.1, 566.2), (329.3012, 566.2) | position of "ha" if worn, else of "fl" if worn, else 0 |
| `hrclip` | one | | none | (354.7, 197.8) | after `bangs` |
| `hwrstrand` | one | | none | (15, 543) | 1 |
| `JBandage` | one | | none | (−199.7, −287) | position of `bangs` |
| `msk` | pair | | none, none | (−173.0009, −192.2), (162.4, −192.2) | position of "hd" if worn, else of `bangs` |
| `sl1` | one | | `lips` | (0.55, 11.1) | 0; the picture gets the material "Additive" |
| `starfreckles` | one | | none | (0, −102) | position of `skin`[6] |
| `sx_tears` | one | `rightE`[2] | none | (29.7, −39.86) | count of `rightE`[0] |
| `unicorn` | one | | none | (44.5, 607.314) | position of "ve" if worn, else 0 |
| `bronzer` | pair | | none, none | (0, 0) both, then see below | after `skin`[6] |
| `BRpierce` | one | | none | (0, −81.5) | after `skin`[0] |
| `escar` | one | `rightE`[2] | none | (34.4, 133.8) | 0 |
| `FGliter` | pair | | none, none | (−122, −62.6), (122, −62.6) | 2; both get the material "Additive" |
| `freckles` | one | | none | (0, −92.4) | after `skin`[0] |
| `lippiercing` | one | | `lips` | (0, 32.9) | 4 |
| `mole` | one | | none | (173.8, −165.7) | position of `skin`[6]; see below |
| `nosepiercing` | one | | `skin`[0] | (−50.9, −51) | count of `skin`[6]'s parent |
| `nysepierce` | one | | `skin`[0] | (−1.8, −100.6) | count of `skin`[6]'s parent |
| `scar` | one | `rightE`[2] | none | (−7.828147, 16.29871) | 0 |
| `UEye` | pair | | none, none | (−190, 19.2), (190, 19.2) | after `skin`[6] |
| `braces` | one | | mouth group (parent of `lips`) | (0, 33.4) | −1 |
| `maid` | one | | `skin`[1] | (−8.3, 556.6) | position of "ct" if worn, else of "un" if worn, else count of `skin`[6]'s parent |
| `veil` | one | | `skin`[4] | (2, 1410) | count of `skin`[4] |
| `Zt` | one | `clothes` | `skin`[4] | (0, 0) | 1 if "cy" is worn, else −1; then the pattern effect is removed from the picture |
| `Halo` | one | | `skin`[1] | (−8, 648.9) | after `bangs` |
| `Moon` | one | | none | (−11.3, 129.9) | after `skin`[0] |
| `elashes` | pair | `leftE`[2] | `leftE`[0], `rightE`[0] | (27.36, 39.7) both | count of `rightE`[0] |
| `ELiner` | pair | `leftE`[2] | `leftE`[0], `rightE`[0] | (30, −0.4) both | count of `rightE`[0], minus 1 if "el" is worn |
| `EShadow` | pair | `leftE`[2] | `leftE`[0], `rightE`[0] | (17.72, 10.78) both | if "el" is worn: count of `rightE`[0] − 2, plus 1 if "EL" is not worn; else count of `rightE`[0] |
)md";

// SetPositionSensitiveItem: the placement by picture name (template skin[6] unless stated).
inline constexpr std::string_view kNamedPlacementTable = R"md(
| Key | Picture name | Pictures | Position(s) | Parent(s) | Layer |
|---|---|---|---|---|---|
| "WI" | "WIangel" | pair | (−110, −522), (124.5, −522) | the portrait object, both | 1 |
| "WI" | any other | pair | (−110, −400), (124.5, −400) | the portrait object, both | 1 |
| "ct" | "ctcr" | pair | (−101, 614.2), (101, 614.2) | none, none | position of "un" if worn, else of "ve" if worn, else count of `skin`[6]'s parent |
| "ct" | "ctband" | pair | (−201, 600.2), (201, 600.2) | none, none | as above |
| "St" | "StDVA" | pair | (−215.1, −156), (215.1, −156) | none, none | after `skin`[0] |
| "St" | any other | one | (215.1, −156) | none | after `skin`[0]; then the second sticker picture is dropped (below) |
| "ch" | "choker" | one, template `clothes` | (10.37823, 531) | none | −1 |
| "ch" | "chokerbow" | one, template `clothes` | (10.37823, 12.9) | none | position of "BO" if worn, else 0 |
| "ch" | "chsf" | one, template `clothes` | (−26.94, 3.26) | none | count of `clothes`'s parent |
| "ch" | "chokerbell" | one, template `clothes` | (6, 384) | none | position of "BO" if worn, else 0 |
| "ch" | "chokerheart" | one, template `clothes` | (2.7, 507) | none | position of "BO" if worn, else 0 |
| "ch" | "chokerthrone" | one, template `clothes` | (8.8, 438.51) | none | position of "BO" if worn, else 0 |
| "BO" | "BOW" | one, template `clothes` | (10.378, 453) | none | position of "ch" if "ch" is worn and shows "chsf", else count of `clothes`'s parent |
| "BO" | any other | one, template `clothes` | (0, 0) | none | as above |
| "HA" | "HAheart" | `set` only | (0, −882) | | |
| "HA" | "HAmiddle" | `set` only | (−53.6, −678.4) | | |
| "HA" | "HApeace" | `set` only | (−304.2, −289.1) | | |
| "HA" | "HAswipe" | `set` only | (389.8, −163.1) | | |
| "HA" | "HAmilk" | pair | (−178.7, −483.1), (−156.2, 187.2) | `skin`[1], and the first hand picture | 4 |
| "HA" | "HApaw" | pair | (10.2, −490.3), (−29.5, 456.2) | `skin`[1], and the first hand picture | 4 |
)md";

// getImage: the fixed part each key names.
inline constexpr std::string_view kGetImageTable = R"md(
| Key | Picture | Key | Picture |
|---|---|---|---|
| "b_" | `bangs` | "bh" | `hair` |
| "ir" | `leftE`[1] | "ir2" | `rightE`[1] |
| "w_" | `leftE`[0] | "w_2" | `rightE`[0] |
| "eb" | `leftE`[2] | "eb2" | `rightE`[2] |
| "ey" | `skin`[5] | "ey2" | `skin`[7] |
| "e_" | `skin`[2] | "e_2" | `skin`[3] |
| "ea" | `skin`[9] | "ea2" | `skin`[10] |
| "l_" | `lips` | "n_" | `skin`[0] |
| "bl" | `skin`[6] | "t_" | `clothes` |
| "BY" | `skin`[4] | "HD" | `skin`[1] |
| "CH" | `skin`[8] | | |
)md";

// The built-in picture collections and the kinds they hold.
inline constexpr std::string_view kCollectionsTable = R"md(
| Field | Filled from built-in resource folder | Holds |
|---|---|---|
| `eye` | none (set in the scene editor) | kinds 0 to 5 |
| `eyes` | "ey" | `e_ye` |
| `brows` | "ebrows" | `ebrow` |
| `lips` | "l_ps" | `l_p` |
| `nose` | "n_se" | `n_se` |
| `bangs` | "b_" | `b_ngs` |
| `hair` | "bh" | `bh_air` |
| `clothes` | "clothes" | kinds 6 to 10 |
| `bg` | "bg" | `bg` |
| `body` | "body" | kinds 35 to 47 |
| `xtra` | "xtra" | kinds 11 to 34 |
| `hands` | none (set in the scene editor) | not used by the lookup |
)md";

// The built-in lookup rows of kinds 0 to 47: collection, first index, count (0: one picture).
inline constexpr std::string_view kItemLookupTable = R"md(
| Kind | Collection | First index | Count |
|---|---|---|---|
| 0 `w_hites` | eye | 1 | 0 |
| 1 `eyelid` | eye | 2 | 0 |
| 2 `iris` | eye | 0 | 0 |
| 3 `se` | eye | 4 | 4 |
| 4 `Se` | eye | 3 | 0 |
| 5 `xe` | eye | 8 | 2 |
| 6 `t_clothes` | clothes | 9 | 8 |
| 7 `BOW` | clothes | 0 | 2 |
| 8 `chneckwear` | clothes | 2 | 3 |
| 9 `glasses` | clothes | 5 | 3 |
| 10 `overalls` | clothes | 8 | 0 |
| 11 `b0odnos` | xtra | 0 | 0 |
| 12 `bDaid` | xtra | 1 | 0 |
| 13 `bood` | xtra | 2 | 0 |
| 14 `bubble` | xtra | 3 | 0 |
| 15 `ctetopband` | xtra | 4 | 2 |
| 16 `eear` | xtra | 6 | 4 |
| 17 `EPatch` | xtra | 10 | 0 |
| 18 `flower` | xtra | 11 | 0 |
| 19 `harts` | xtra | 13 | 0 |
| 20 `hdphones` | xtra | 15 | 0 |
| 21 `hesidehorn` | xtra | 16 | 3 |
| 22 `hrclip` | xtra | 19 | 2 |
| 23 `hwrstrand` | xtra | 21 | 0 |
| 24 `JBandage` | xtra | 22 | 0 |
| 25 `msk` | xtra | 23 | 0 |
| 26 `P0` | xtra | 24 | 0 |
| 27 `P1` | xtra | 25 | 0 |
| 28 `P2` | xtra | 26 | 0 |
| 29 `sl1` | xtra | 27 | 0 |
| 30 `Sticker` | xtra | 28 | 3 |
| 31 `starfreckles` | xtra | 31 | 0 |
| 32 `sx_tears` | xtra | 32 | 0 |
| 33 `unicorn` | xtra | 33 | 0 |
| 34 `GXlitch` | xtra | 12 | 0 |
| 35 `blush` | body | 0 | 0 |
| 36 `bronzer` | body | 1 | 0 |
| 37 `BRpierce` | body | 2 | 0 |
| 38 `ear` | body | 3 | 0 |
| 39 `escar` | body | 4 | 0 |
| 40 `FGliter` | body | 5 | 0 |
| 41 `freckles` | body | 6 | 0 |
| 42 `lippiercing` | body | 7 | 0 |
| 43 `mole` | body | 8 | 0 |
| 44 `nosepiercing` | body | 9 | 0 |
| 45 `nysepierce` | body | 10 | 0 |
| 46 `scar` | body | 11 | 0 |
| 47 `UEye` | body | 12 | 0 |
)md";

// The size ranges of the bangs.
inline constexpr std::string_view kBangSizesTable = R"md(
| Bangs | Width range | Height range |
|---|---|---|
| "b_1" | 72 | 200 |
| "b_2" | 30 | 200 |
| "b_3" | 150 | 150 |
| "b_4" | 50 | 278 |
| "b_5" | 50 | 200 |
| "b_6" | 60 | 200 |
| "b_7" | 70 | 308 |
| "b_8" | 50 | 190 |
| "b_9" | 62 | 200 |
| "b_91" | 90 | 200 |
| "b_92" | 65 | 200 |
| "b_curl" | 100 | 150 |
| "b_elf" | 60 | 250 |
| "b_floof" | 40 | 170 |
| "b_hallucineon" | 70 | 280 |
| "b_infront" | 70 | 250 |
| "b_pulledback" | 40 | 150 |
| "b_toopoor" | 72 | 220 |
)md";

// The size ranges of the back hair.
inline constexpr std::string_view kHairSizesTable = R"md(
| Back hair | Width range | Height range | Base width | Base height |
|---|---|---|---|---|
| "bh1" | 72 | 348 | 1080 | 1229 |
| "bh2" | 41 | 311 | 1125 | 1228 |
| "bh3" | 42 | 492 | 1085 | 1509 |
| "bh4" | 52 | 435 | 1064 | 1554 |
| "bh5" | 80 | 431 | 1146 | 1418 |
| "bh6" | 35 | 243 | 1105 | 1908 |
| "bh7" | 49 | 148 | 1227 | 1930 |
| "bh8" | 37 | 177 | 1080 | 1045 |
| "bh9" | 62 | 126 | 1059 | 967 |
| "bh99" | 65 | 249 | 1051 | 1861 |
| "bhgab" | 65 | 358 | 1248 | 1473 |
| "bhpig" | 49 | 300 | 1240 | 1300 |
| "bhselena" | 88 | 233 | 1189 | 1796 |
| "bhside" | 123 | 300 | 1228 | 1478 |
| "bhtoopoor" | 101 | 350 | 1092 | 1581 |
)md";

}  // namespace vellory::test
