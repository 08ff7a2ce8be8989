#include "src/capture/capture_texts.h"

#include "src/lang/vlr_lang.h"

#include <array>
#include <string_view>

namespace CaptureTexts {
namespace {

// Order: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.
constexpr std::array<std::string_view, VLRLang::languageCount> kSavedTo = {
    "Saved to ", "已保存到 ", "保存先: ", "Сохранено в ", "Guardado en ", "บันทึกไว้ที่ ", "Enregistré dans ", "저장 위치: ",
};
constexpr std::array<std::string_view, VLRLang::languageCount> kNotSaved = {
    "Not saved: ", "未保存: ", "保存できませんでした: ", "Не сохранено: ", "No se guardó: ", "ไม่ได้บันทึก: ",
    "Non enregistré : ", "저장하지 못했습니다: ",
};

std::string join(const std::array<std::string_view, VLRLang::languageCount>& table, int lang, const std::string& tail) {
  return std::string(table[static_cast<std::size_t>(VLRLang::effectiveLanguage(lang))]) + tail;
}

}  // namespace

std::string savedTo(int lang, const std::string& path) { return join(kSavedTo, lang, path); }
std::string notSaved(int lang, const std::string& reason) { return join(kNotSaved, lang, reason); }

}  // namespace CaptureTexts
