/*
 * Supplies the translated texts from constant tables with one row per language and one column per
 * text. Each function has row() pick the language's row, then copies fixed columns into new
 * strings. The column numbers are written out in the functions, so a table's column order and the
 * functions reading it must change together. The card functions also append a text given by the
 * caller.
 */
#include "src/saves/save_texts.h"

#include "src/lang/per_language.h"

namespace SaveTexts {
namespace {

using VLRLang::PerLanguageArray;
using VLRLang::row;

// Order of every table: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.

constexpr PerLanguageArray<4> kNewPortrait = {{
    {"name?", "add notes", "Cancel", "save portrait as:"},
    {"名称？", "添加注释", "取消", "保存人像为:"},
    {"名？", "ノート", "中止", "名前を付けて保存："},
    {"имя?", "заметки", "Отменить", "cохрани портрет как:"},
    {"¿nombre?", "agregar notas", "cancelar", "guardar retrato como:"},
    {"ชื่อ?", "เพิ่มบันทึก", "ยกเลิก", "บันทึกภาพเป็น:"},
    {"prénom?", "ajouter notes", "Annuler", "enregistrer le portrait sous:"},
    {"이름?", "메모 추가", "취소", "다른 이름으로 저장:"},
}};

// Columns follow the fields of LoadPanel: load, update, cancel.
constexpr PerLanguageArray<3> kLoadPanel = {{
    {"Load", "update", "Cancel"},
    {"打开", "更新", "取消"},
    {"開く", "更新", "中止"},
    {"Загрузить", "Обновить", "Отменить"},
    {"cargar", "actualizar", "cancelar"},
    {"โหลด", "ปรับปรุง", "ยกเลิก"},
    {"charge", "réactualiser", "Annuler"},
    {"하중", "최신 정보", "취소"},
}};

// One column only, yet each language still needs its own inner braces, because a row is an array
// here as well.
constexpr PerLanguageArray<1> kNotes = {{{"Notes"}, {"注释"}, {"ノート"}, {"заметки"}, {"Notas"}, {"บันทึก"}, {"Remarques"}, {"노트"}}};

// save, delete, export, import
constexpr PerLanguageArray<4> kControls = {{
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
constexpr PerLanguageArray<4> kCards = {{
    {"Saved to ", "Not exported: ", "Imported ", "Not imported: "},
    {"已保存到 ", "未导出: ", "已导入 ", "未导入: "},
    {"保存先: ", "書き出せませんでした: ", "読み込みました: ", "読み込めませんでした: "},
    {"Сохранено в ", "Не экспортировано: ", "Импортировано: ", "Не импортировано: "},
    {"Guardado en ", "No se exportó: ", "Importado ", "No se importó: "},
    {"บันทึกไว้ที่ ", "ส่งออกไม่สำเร็จ: ", "นำเข้าแล้ว ", "นำเข้าไม่สำเร็จ: "},
    {"Enregistré dans ", "Non exporté : ", "Importé ", "Non importé : "},
    {"저장 위치: ", "내보내지 못했습니다: ", "가져왔습니다: ", "가져오지 못했습니다: "},
}};

}  // namespace

// The fields are filled by position: placeholder, notes, cancel, title. All four are strings, so a
// swapped column would still compile and just show the wrong text.
NewPortrait newPortrait(int lang) {
  const auto& r = row(lang, kNewPortrait);
  return {std::string(r[0]), std::string(r[1]), std::string(r[2]), std::string(r[3])};
}

LoadPanel loadPanel(int lang) {
  const auto& r = row(lang, kLoadPanel);
  return {std::string(r[0]), std::string(r[1]), std::string(r[2])};
}

std::string notesTitle(int lang) { return std::string(row(lang, kNotes)[0]); }
// This and the next three functions read columns 0 to 3 of the same table.
std::string saveLabel(int lang) { return std::string(row(lang, kControls)[0]); }
std::string deleteLabel(int lang) { return std::string(row(lang, kControls)[1]); }
std::string exportLabel(int lang) { return std::string(row(lang, kControls)[2]); }
std::string importLabel(int lang) { return std::string(row(lang, kControls)[3]); }

// The opening carries its own colon and trailing space, so nothing is put between the parts: the
// English row with "/tmp/a" gives "Saved to /tmp/a".
std::string exportedTo(int lang, const std::string& path) { return std::string(row(lang, kCards)[0]) + path; }
std::string notExported(int lang, const std::string& reason) { return std::string(row(lang, kCards)[1]) + reason; }
// The quotation marks are added here for every language and must not be put in the table as well;
// a name of spring reads Imported "spring" in English.
std::string imported(int lang, const std::string& name) { return std::string(row(lang, kCards)[2]) + "\"" + name + "\""; }
std::string notImported(int lang, const std::string& reason) { return std::string(row(lang, kCards)[3]) + reason; }

}  // namespace SaveTexts
