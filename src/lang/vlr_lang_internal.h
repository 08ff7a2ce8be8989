/*
 * Looks up constant text tables by language and returns owned strings, with effectiveLanguage
 * applied before each table access.
 */
#pragma once
// Shared by the text tables: one text per language, indexed by VLRLang::Language.

#include "src/lang/vlr_lang.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace VLRLang::detail {

using PerLanguage = std::array<std::string_view, languageCount>;

template <std::size_t N>
using PerLanguageArray = std::array<std::array<std::string_view, N>, languageCount>;

inline std::string pick(int lang, const PerLanguage& table) {
  return std::string(table[static_cast<std::size_t>(effectiveLanguage(lang))]);
}

template <std::size_t N>
std::vector<std::string> pick(int lang, const PerLanguageArray<N>& table) {
  // Without the limit, -1 would turn into a huge unsigned index; with it, -1 and 8 both read row
  // 0.
  const auto& row = table[static_cast<std::size_t>(effectiveLanguage(lang))];
  return std::vector<std::string>(row.begin(), row.end());
}

}  // namespace VLRLang::detail
