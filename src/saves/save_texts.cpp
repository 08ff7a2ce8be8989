#include "src/saves/save_texts.h"

#include "src/lang/vlr_lang.h"

#include <array>
#include <string_view>

namespace SaveTexts {
namespace {

// Order of every table: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.
template <std::size_t N>
using Rows = std::array<std::array<std::string_view, N>, VLRLang::languageCount>;

constexpr Rows<4> kNewPortrait = {{
    {"name?", "add notes", "Cancel", "save portrait as:"},
    {"名称？", "添加注释", "取消", "保存人像为:"},
    {"名？", "ノート", "中止", "名前を付けて保存："},
    {"имя?", "заметки", "Отменить", "cохрани портрет как:"},
    {"¿nombre?", "agregar notas", "cancelar", "guardar retrato como:"},
    {"ชื่อ?", "เพิ่มบันทึก", "ยกเลิก", "บันทึกภาพเป็น:"},
    {"prénom?", "ajouter notes", "Annuler", "enregistrer le portrait sous:"},
    {"이름?", "메모 추가", "취소", "다른 이름으로 저장:"},
}};

constexpr Rows<3> kLoadPanel = {{
    {"Load", "update", "Cancel"},
    {"打开", "更新", "取消"},
    {"開く", "更新", "中止"},
    {"Загрузить", "Обновить", "Отменить"},
    {"cargar", "actualizar", "cancelar"},
    {"โหลด", "ปรับปรุง", "ยกเลิก"},
    {"charge", "réactualiser", "Annuler"},
    {"하중", "최신 정보", "취소"},
}};

constexpr Rows<1> kNotes = {{{"Notes"}, {"注释"}, {"ノート"}, {"заметки"}, {"Notas"}, {"บันทึก"}, {"Remarques"}, {"노트"}}};

// save, delete, export, import
constexpr Rows<4> kControls = {{
    {"Save", "Delete", "Export", "Import"},
    {"保存", "删除", "导出", "导入"},
    {"保存", "削除", "書き出す", "読み込む"},
    {"сохранить", "удалить", "экспорт", "импорт"},
    {"guardar", "borrar", "exportar", "importar"},
    {"บันทึก", "ลบ", "ส่งออก", "นำเข้า"},
    {"enregistrer", "supprimer", "exporter", "importer"},
    {"저장", "삭제", "내보내기", "가져오기"},
}};

// Card openings: saved to, not exported, imported, not imported.
constexpr Rows<4> kCards = {{
    {"Saved to ", "Not exported: ", "Imported ", "Not imported: "},
    {"已保存到 ", "未导出: ", "已导入 ", "未导入: "},
    {"保存先: ", "書き出せませんでした: ", "読み込みました: ", "読み込めませんでした: "},
    {"Сохранено в ", "Не экспортировано: ", "Импортировано: ", "Не импортировано: "},
    {"Guardado en ", "No se exportó: ", "Importado ", "No se importó: "},
    {"บันทึกไว้ที่ ", "ส่งออกไม่สำเร็จ: ", "นำเข้าแล้ว ", "นำเข้าไม่สำเร็จ: "},
    {"Enregistré dans ", "Non exporté : ", "Importé ", "Non importé : "},
    {"저장 위치: ", "내보내지 못했습니다: ", "가져왔습니다: ", "가져오지 못했습니다: "},
}};

template <std::size_t N>
const std::array<std::string_view, N>& row(const Rows<N>& rows, int lang) {
  return rows[static_cast<std::size_t>(VLRLang::effectiveLanguage(lang))];
}

}  // namespace

NewPortrait newPortrait(int lang) {
  const auto& r = row(kNewPortrait, lang);
  return {std::string(r[0]), std::string(r[1]), std::string(r[2]), std::string(r[3])};
}

LoadPanel loadPanel(int lang) {
  const auto& r = row(kLoadPanel, lang);
  return {std::string(r[0]), std::string(r[1]), std::string(r[2])};
}

std::string notesTitle(int lang) { return std::string(row(kNotes, lang)[0]); }
std::string saveLabel(int lang) { return std::string(row(kControls, lang)[0]); }
std::string deleteLabel(int lang) { return std::string(row(kControls, lang)[1]); }
std::string exportLabel(int lang) { return std::string(row(kControls, lang)[2]); }
std::string importLabel(int lang) { return std::string(row(kControls, lang)[3]); }

std::string exportedTo(int lang, const std::string& path) { return std::string(row(kCards, lang)[0]) + path; }
std::string notExported(int lang, const std::string& reason) { return std::string(row(kCards, lang)[1]) + reason; }
std::string imported(int lang, const std::string& name) { return std::string(row(kCards, lang)[2]) + "\"" + name + "\""; }
std::string notImported(int lang, const std::string& reason) { return std::string(row(kCards, lang)[3]) + reason; }

}  // namespace SaveTexts
