#pragma once
// Text tables by language: one text (or one row of texts) per language, indexed by
// VLRLang::Language, and the lookups that fall back to English for an unknown index.

#include "src/lang/vlr_lang.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace VLRLang {

using PerLanguage = std::array<std::string_view, languageCount>;

template <std::size_t N>
using PerLanguageArray = std::array<std::array<std::string_view, N>, languageCount>;

template <std::size_t N>
const std::array<std::string_view, N>& row(int lang, const PerLanguageArray<N>& table) {
  return table[static_cast<std::size_t>(effectiveLanguage(lang))];
}

inline std::string pick(int lang, const PerLanguage& table) {
  return std::string(table[static_cast<std::size_t>(effectiveLanguage(lang))]);
}

template <std::size_t N>
std::vector<std::string> pick(int lang, const PerLanguageArray<N>& table) {
  const auto& texts = row(lang, table);
  return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace VLRLang
