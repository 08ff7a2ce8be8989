/*
 * Builds the notification texts by picking the prefix for `lang` and appending the path or reason
 * unchanged.
 */
#include "src/capture/capture_texts.h"

#include "src/lang/per_language.h"

namespace CaptureTexts {
namespace {

// Order: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.
constexpr VLRLang::PerLanguage kSavedTo = {
    "Saved to ", "已保存到 ", "保存先: ", "Сохранено в ", "Guardado en ", "บันทึกไว้ที่ ", "Enregistré dans ", "저장 위치: ",
};
// The prefix is joined directly to the reason, so each entry carries its own colon and trailing
// space.
constexpr VLRLang::PerLanguage kNotSaved = {
    "Not saved: ", "未保存: ", "保存できませんでした: ", "Не сохранено: ", "No se guardó: ", "ไม่ได้บันทึก: ",
    "Non enregistré : ", "저장하지 못했습니다: ",
};

}  // namespace

std::string savedTo(int lang, const std::string& path) { return VLRLang::pick(lang, kSavedTo) + path; }
std::string notSaved(int lang, const std::string& reason) { return VLRLang::pick(lang, kNotSaved) + reason; }

}  // namespace CaptureTexts
