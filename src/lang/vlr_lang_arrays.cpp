// The arrays of texts: option tab and toggle labels, tutorial lines and main tab names.

#include "src/lang/vlr_lang.h"

#include "src/lang/per_language.h"

namespace VLRLang {
namespace {


// Order of every table: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.

constexpr PerLanguageArray<2> miscHandTexts = {{
    {"misc", "hand"},
    {"杂", "手"},
    {"その他", "ハンド"},
    {"Разное", "рука"},
    {"diverso", "mano"},
    {"เบ็ดเตล็ด", "มือ"},
    {"divers", "main"},
    {"기타", "손"},
}};

// Row is the language, column the label: [0] light, [1] dark. The outer double braces are the
// std::array and the plain array inside it.
constexpr PerLanguageArray<2> lightDarkTexts = {{
    {"light", "dark"},
    {"光", "黑暗"},
    {"光", "闇"},
    {"легкий", "темно"},
    {"ligero", "oscuro"},
    {"สีอ่อน", "สีเข้ม"},
    {"lumière", "foncé"},
    {"빛", "어두운"},
}};

// Bottom comes first here, while cornerTexts starts with the top pair, so an index from one table
// does not carry over to the other.
constexpr PerLanguageArray<2> bottomTopTexts = {{
    {"bottom", "top"},
    {"降低", "上"},
    {"低い", "アッパー"},
    {"ниже", "Вверх"},
    {"inferior", "superior"},
    {"โคน", "ด้านบน"},
    {"inférieur", "supérieur"},
    {"바닥", "상단"},
}};

constexpr PerLanguageArray<2> leftRightTexts = {{
    {"left", "right"},
    {"左", "右"},
    {"左", "右"},
    {"слева", "направо"},
    {"izquierda", "derecho"},
    {"ไปทางซ้าย", "ทางขวา"},
    {"gauche", "droite"},
    {"왼쪽", "권리"},
}};

// The second label of PatternBG; the first is Pattern.
constexpr PerLanguage backgroundTexts = {
    "bg", "背景", "背景", "сцена", "ambiente", "พื้นหลัง", "scène", "배경",
};

// The column is 2 * (0 for top, 1 for bottom) + (0 for left, 1 for right): bottom left is 2 * 1 +
// 0 = 2. Keep this order in every row, since the position is all that tells the corners apart.
constexpr PerLanguageArray<4> cornerTexts = {{
    {"top left", "top right", "bottom left", "bottom right"},
    {"左上", "右上", "左下", "右下"},
    {"左上", "右上", "左下", "右下"},
    {"верхний левый", "правом верхнем", "Нижняя левая", "внизу справа"},
    {"izquierda superior", "derecha superior", "izquierda inferior", "derecha inferior"},
    {"บนซ้าย", "ด้านบนขวา", "ล่างซ้าย", "ล่างขวา"},
    {"haut gauche", "haut droite", "bas gauche", "bas droite"},
    {"왼쪽 상단", "오른쪽 상단", "왼쪽 하단", "오른쪽 하단"},
}};

// The four columns are the lines in speaking order. A row with a fifth text would not compile, but
// one with only three would, leaving an empty last line.
constexpr PerLanguageArray<4> introTexts = {{
    {"hello hello~", "tap once to look", "tap twice to change things up!",
     "that's it; have fun! :D"},
    {"你好你好~", "点一下，我就会看过去", "点两下，就能换装啦！", "就这些；玩得开心！:D"},
    {"こんにちは~", "見るためにタップ", "ダブルタップしてメニューを開", "それでおしまい！ 楽しむ！:D"},
    {"привет-привет~", "нажми один раз, чтобы я посмотрела",
     "нажми дважды, чтобы всё поменять!", "вот и всё; развлекайся! :D"},
    {"¡hola, hola~!", "toca una vez para que mire", "¡toca dos veces para cambiar cosas!",
     "¡eso es todo; diviértete! :D"},
    {"สวัสดี สวัสดี~", "แตะหนึ่งครั้งเพื่อให้มอง", "แตะสองครั้งเพื่อเปลี่ยนการแต่งตัว!",
     "แค่นี้เอง ขอให้สนุกนะ! :D"},
    {"coucou coucou~", "touche une fois pour que je regarde",
     "touche deux fois pour tout changer !", "c'est tout ; amuse-toi bien ! :D"},
    {"안녕 안녕~", "한 번 탭하면 바라봐요", "두 번 탭하면 꾸밀 수 있어요!",
     "이게 다예요; 즐겁게 놀아요! :D"},
}};

// The line breaks are part of the names and reach the caller unchanged. A name may also have none,
// as the Korean fifth one does, so the number of lines differs by language.
constexpr PerLanguageArray<5> tabTexts = {{
    {"customize", "take photo", "randomize", "save/\nload", "about/\noptions"},
    {"装扮", "拍照", "随机", "保存/\n读取", "关于/\n设置"},
    {"カスタマイズ", "写真を撮る", "ランダム", "セーブ/\nロード", "情報/\n設定"},
    {"настрой", "Фотографировать", "рандомизация", "сохрани/\nзагрузи", "Помощь/\nнастройки"},
    {"personalizar", "tomar foto", "aleatorio", "guardar/\ncargar", "acerca de/\nopciones"},
    {"แต่งตัว", "ถ่ายภาพ", "สุ่ม", "บันทึก/\nโหลด", "เกี่ยวกับ/\nตัวเลือก"},
    {"personnaliser", "prendre photo", "aléatoire", "sauver/\ncharger", "à propos/\noptions"},
    {"꾸미기", "사진 찍기", "무작위", "저장/\n불러오기", "옵션"},
}};

}  // namespace

// pick limits the index and copies the row into new strings, so the caller may change the result
// without touching the table. For example, 3 gives the Russian pair, while 9 falls back to row 0
// and gives "misc", "hand".
std::vector<std::string> MiscHand(int lang) { return pick(lang, miscHandTexts); }
std::vector<std::string> LightDark(int lang) { return pick(lang, lightDarkTexts); }
std::vector<std::string> BottomTop(int lang) { return pick(lang, bottomTopTexts); }
std::vector<std::string> LeftRight(int lang) { return pick(lang, leftRightTexts); }

std::vector<std::string> PatternBG(int lang) {
  // The first label comes from Pattern, so it stays the same as the single text. Both lookups
  // treat the index alike, which keeps the pair in one language: 6 gives "modèle", "scène", and -1
  // gives "pattern", "bg".
  return {Pattern(lang), pick(lang, backgroundTexts)};
}

std::vector<std::string> BottomTopLeftRight(int lang) { return pick(lang, cornerTexts); }
std::vector<std::string> IntroPhrases(int lang) { return pick(lang, introTexts); }
// The result has five names for any index, as the row length is fixed by the table's type.
std::vector<std::string> TabDescriptors(int lang) { return pick(lang, tabTexts); }

}  // namespace VLRLang
