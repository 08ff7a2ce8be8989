/*
 * Ties each lock group to a stored integer setting and to its texts in each language. The group's
 * enum value is the index into the key table and into a language's row, so those tables must keep
 * the order of the enum. Nothing is cached: each query reads the stored settings again.
 */
#include "src/randomizer/random_locks.h"

#include "engine/io/prefs.h"
#include "src/lang/per_language.h"

#include <string>

namespace {

// These strings are the storage keys themselves. Renaming one makes the lock read as open, since
// the value stored under the old key is no longer found.
constexpr std::array<std::string_view, RandomLocks::kCount> kKeys = {
    "lockEyes", "lockBrows", "lockLips", "lockHair", "lockClothes", "lockBackground", "lockColours"};

// Per language (the "Lang" order), the groups in Group order.
constexpr VLRLang::PerLanguageArray<RandomLocks::kCount> kLabels = {{
    {"eyes", "brows", "lips", "hair", "clothes", "background", "colours"},
    {"眼睛", "眉毛", "嘴唇", "头发", "衣服", "背景", "颜色"},
    {"目", "眉", "くちびる", "髪", "服", "背景", "色"},
    {"глаза", "брови", "губы", "волосы", "одежда", "фон", "цвета"},
    {"ojos", "cejas", "labios", "pelo", "ropa", "fondo", "colores"},
    {"ตา", "คิ้ว", "ปาก", "ผม", "เสื้อผ้า", "พื้นหลัง", "สี"},
    {"yeux", "sourcils", "lèvres", "cheveux", "habits", "fond", "couleurs"},
    {"눈", "눈썹", "입술", "머리", "옷", "배경", "색"},
}};

constexpr VLRLang::PerLanguage kHeadings = {
    "keep as they are:", "保持不变：",        "そのままにする：",   "оставить как есть:",
    "mantener como están:", "คงไว้เหมือนเดิม:", "garder tels quels :", "그대로 두기:"};

std::size_t index(RandomLocks::Group g) { return static_cast<std::size_t>(g); }

}  // namespace

std::string_view RandomLocks::key(Group g) { return kKeys[index(g)]; }

// A setting that was never stored reads as 0, so a group starts unlocked.
bool RandomLocks::locked(Group g) { return engine::Prefs::getInt(std::string(key(g)), 0) == 1; }

void RandomLocks::setLocked(Group g, bool on) { engine::Prefs::setInt(std::string(key(g)), on ? 1 : 0); }

std::string RandomLocks::label(Group g, int lang) {
  return std::string(VLRLang::row(lang, kLabels)[index(g)]);
}

std::string RandomLocks::heading(int lang) { return VLRLang::pick(lang, kHeadings); }
