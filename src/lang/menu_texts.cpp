// The dress-up menu's layout texts, tutorial tips and labels in the eight languages.

#include "src/lang/menu_texts.h"

#include "engine/io/config.h"
#include "src/lang/per_language.h"
#include "src/lang/vlr_lang.h"

#include <fmt/format.h>

namespace MenuTexts {
namespace {

using VLRLang::PerLanguage;
using VLRLang::PerLanguageArray;

// Order of every table: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.

constexpr PerLanguage welcomeTexts = {
    "<size=140%><b>hi there!</b></size>\nclick the top or left things to get started",
    "<size=140%><b>嗨，你好!</b></size>\n点击上方或者左边的选项就可以开始了",
    "<size=140%><b>こんにちは！</b></size>\n上または左のものをクリックして開始する",
    "<size=140%><b>Всем привет!</b></size>\nЧтобы начать нажми вверху или внизу",
    "<size=140%><b>¡Hola!</b></size>\nhaz clic en la parte superior o izquierda para comenzar",
    "<size=140%><b>สวัสดี!</b></size>\nคลิกที่ด้านบนหรือด้านซ้า\nยเพื่อเริ่มต้นใช้งาน",
    "<size=140%><b>salut là-bas!</b></size>\ncliquez sur les choses en haut ou à gauche pour commencer",
    "<size=140%><b>안녕하세요!</b></size>\n시작하려면 상단 또는 왼쪽을 클릭하십시오",
};

// [1] to [17]: the 13 category names, "help/about", "options", "motion", "change theme".
constexpr PerLanguageArray<17> pageNames = {{
    {"eye", "eyelash", "eyebrow", "lips", "nose", "body", "bangs", "hair", "clothes", "hands", "bg", "misc",
     "effects", "help/about", "options", "motion", "change theme"},
    {"眼睛", "眼线", "眉毛", "嘴唇", "鼻子", "身体", "前刘海", "头发", "衣服", "手", "背景", "其他", "效果",
     "帮助/关于", "设置", "可动", "主调"},
    {"眼", "まつげ", "眉", "唇", "鼻", "体", "前髪", "ヘア", "衣類", "手", "背景", "雑多", "視覚効果", "助けて",
     "設定", "移動", "色のテーマを変更する"},
    {"глаз", "ресница", "брови", "губы", "Нос", "тело", "челка", "Волосы", "одежда", "Руки", "сцена", "Разное",
     "эффекты", "Помощь/о", "настройки", "движение", "Сменить тему"},
    {"ojo", "pestaña", "ceja", "labios", "nariz", "cuerpo", "flequillo", "cabello", "ropa", "manos", "ambiente",
     "misc", "efectos", "ayuda/sobre", "opciones", "movimiento", "cambiar el tema"},
    {"ตา", "ขนตา", "คิ้ว", "โอษฐ์", "จมูก", "ร่างกาย", "หน้าม้า", "ผม", "เสื้อผ้า", "มือ", "พื้นหลัง", "อื่น ๆ",
     "เอฟเฟก", "ช่วยเหลือ/เกี่ยวกับ", "การตั้งค่า", "การเคลื่อนไหว", "เปลี่ยนธีม"},
    {"œil", "cil", "sourcil", "lèvres", "nez", "corps", "frange", "cheveux", "habits", "mains", "scène", "misc",
     "effets", "aide/sur", "options", "mouvement", "change le thème"},
    {"눈", "속눈썹", "눈썹", "입술", "코", "신체", "앞머리", "머리", "천", "소유", "배경", "기타", "효과", "도움",
     "옵션", "운동", "테마 변경"},
}};

// The hello/about text: heading, the two gestures, the use of creations, then the credit
// line, whose {project} and {source} are the configured addresses. The use of creations
// breaks at its comma where one line would fill the card edge to edge or leave one word.
struct About {
  // Rows are filled by position and all eight fields have the same type, so two swapped texts
  // still compile. The views point at string literals, which live as long as the program. `madeBy`
  // carries its own trailing space where the language needs one, since AboutText puts the team
  // name directly after it.
  std::string_view hello, tap, doubleTap, use, madeBy, team, projectPage, sourceCode;
};

// One row per language in the table order above. A row too many does not compile, but a missing
// one would leave empty texts at the end, so a new language needs its row here as well as in the
// other tables.
constexpr std::array<About, VLRLang::languageCount> aboutTexts = {{
    {"hello~! ^_^", "<color=#ff9e9e><b>Tap</b></color> to look",
     "<color=#ff9e9e><b>Double tap</b></color> to open menu",
     "Use your creations however you like, but do not commercialize them.", "made by ", "the Vellory team",
     "project page", "source code"},
    {"你好~! ^_^", "<color=#ff9e9e><b>点击</b></color>让她看过来", "<color=#ff9e9e><b>双击</b></color>打开菜单",
     "你的作品可以随意使用，\n但请勿用于商业用途。", "制作：", "Vellory 团队", "项目主页", "源代码"},
    {"こんにちは~! ^_^", "<color=#ff9e9e><b>タップ</b></color>でこちらを見る",
     "<color=#ff9e9e><b>ダブルタップ</b></color>でメニューを開く",
     "作品は自由に使えますが、\n商用利用はしないでください。", "制作：", "Vellory チーム", "プロジェクトページ",
     "ソースコード"},
    {"привет~! ^_^", "<color=#ff9e9e><b>Коснись</b></color>, чтобы она посмотрела",
     "<color=#ff9e9e><b>Двойное касание</b></color> открывает меню",
     "Используй свои творения как хочешь,\nно не продавай их.", "сделано: ", "команда Vellory",
     "страница проекта", "исходный код"},
    {"¡hola~! ^_^", "<color=#ff9e9e><b>Toca</b></color> para que mire",
     "<color=#ff9e9e><b>Toca dos veces</b></color> para abrir el menú",
     "Usa tus creaciones como quieras,\npero no las comercialices.", "hecho por ", "el equipo de Vellory",
     "página del proyecto", "código fuente"},
    {"สวัสดี~! ^_^", "<color=#ff9e9e><b>แตะ</b></color>เพื่อให้มอง",
     "<color=#ff9e9e><b>แตะสองครั้ง</b></color>เพื่อเปิดเมนู",
     "นำผลงานไปใช้ได้ตามสบาย\nแต่ห้ามนำไปใช้เชิงพาณิชย์", "สร้างโดย ", "ทีม Vellory", "หน้าโปรเจกต์",
     "ซอร์สโค้ด"},
    {"salut~! ^_^", "<color=#ff9e9e><b>Touche</b></color> pour qu'elle regarde",
     "<color=#ff9e9e><b>Touche deux fois</b></color> pour ouvrir le menu",
     "Utilise tes créations comme tu veux,\nmais ne les commercialise pas.", "créé par ", "l'équipe Vellory",
     "page du projet", "code source"},
    {"안녕~! ^_^", "<color=#ff9e9e><b>탭</b></color>하면 바라봐요",
     "<color=#ff9e9e><b>두 번 탭</b></color>하면 메뉴가 열려요",
     "작품은 자유롭게 사용하되\n상업적으로 이용하지 마세요.", "제작: ", "Vellory 팀", "프로젝트 페이지",
     "소스 코드"},
}};

// The tips keep the Chinese texts as they were written; the other languages name each page.
constexpr PerLanguageArray<13> tutorialTips = {{
    {"Pick the eyes you like here", "Pick the lashes and liners you like here", "Pick the eyebrows you like here",
     "Pick the lips you like here", "Pick the nose you like here", "Pick the body you like here",
     "Pick the bangs you like here", "Pick the hairstyle you like here", "Pick the clothes you like here",
     "Pick the hands you like here", "Pick the background you like here", "Pick the extras you like here",
     "Pick the effects you like here"},
    {"这里能选择您喜欢的眼睛", "这里能选择您喜欢的眼线", "这里能选择您喜欢的眉毛", "这里能选择您喜欢的嘴唇",
     "这里能选择您喜欢的鼻子", "这里能选择您喜欢的身体", "这里能选择您喜欢的刘海", "这里能选择您喜欢的发型",
     "这里能选择您喜欢的服装", "这里能选择您喜欢的特效", "这里能选择您喜欢的背景", "这里能选择您喜欢的其他效果",
     "这里能选择您喜欢的其他效果"},
    {"ここで好きな目を選べます", "ここで好きなまつげとアイラインを選べます", "ここで好きな眉を選べます",
     "ここで好きな唇を選べます", "ここで好きな鼻を選べます", "ここで好きな体を選べます", "ここで好きな前髪を選べます",
     "ここで好きな髪型を選べます", "ここで好きな服を選べます", "ここで好きな手を選べます",
     "ここで好きな背景を選べます", "ここで好きな小物を選べます", "ここで好きな視覚効果を選べます"},
    {"Здесь можно выбрать глаза по вкусу", "Здесь можно выбрать ресницы и подводку по вкусу",
     "Здесь можно выбрать брови по вкусу", "Здесь можно выбрать губы по вкусу", "Здесь можно выбрать нос по вкусу",
     "Здесь можно выбрать тело по вкусу", "Здесь можно выбрать чёлку по вкусу",
     "Здесь можно выбрать причёску по вкусу", "Здесь можно выбрать одежду по вкусу",
     "Здесь можно выбрать руки по вкусу", "Здесь можно выбрать фон по вкусу",
     "Здесь можно выбрать аксессуары по вкусу", "Здесь можно выбрать эффекты по вкусу"},
    {"Aquí eliges los ojos que más te gusten", "Aquí eliges las pestañas y el delineado que más te gusten",
     "Aquí eliges las cejas que más te gusten", "Aquí eliges los labios que más te gusten",
     "Aquí eliges la nariz que más te guste", "Aquí eliges el cuerpo que más te guste",
     "Aquí eliges el flequillo que más te guste", "Aquí eliges el peinado que más te guste",
     "Aquí eliges la ropa que más te guste", "Aquí eliges las manos que más te gusten",
     "Aquí eliges el fondo que más te guste", "Aquí eliges los extras que más te gusten",
     "Aquí eliges los efectos que más te gusten"},
    {"เลือกดวงตาที่ชอบได้ที่นี่", "เลือกขนตาและอายไลเนอร์ที่ชอบได้ที่นี่", "เลือกคิ้วที่ชอบได้ที่นี่",
     "เลือกริมฝีปากที่ชอบได้ที่นี่", "เลือกจมูกที่ชอบได้ที่นี่", "เลือกร่างกายที่ชอบได้ที่นี่",
     "เลือกหน้าม้าที่ชอบได้ที่นี่", "เลือกทรงผมที่ชอบได้ที่นี่", "เลือกเสื้อผ้าที่ชอบได้ที่นี่",
     "เลือกมือที่ชอบได้ที่นี่", "เลือกพื้นหลังที่ชอบได้ที่นี่", "เลือกของตกแต่งที่ชอบได้ที่นี่",
     "เลือกเอฟเฟกต์ที่ชอบได้ที่นี่"},
    {"Choisis ici les yeux qui te plaisent", "Choisis ici les cils et l'eye-liner qui te plaisent",
     "Choisis ici les sourcils qui te plaisent", "Choisis ici les lèvres qui te plaisent",
     "Choisis ici le nez qui te plaît", "Choisis ici le corps qui te plaît", "Choisis ici la frange qui te plaît",
     "Choisis ici la coiffure qui te plaît", "Choisis ici les vêtements qui te plaisent",
     "Choisis ici les mains qui te plaisent", "Choisis ici le décor qui te plaît",
     "Choisis ici les accessoires qui te plaisent", "Choisis ici les effets qui te plaisent"},
    {"여기에서 마음에 드는 눈을 고르세요", "여기에서 마음에 드는 속눈썹과 아이라인을 고르세요",
     "여기에서 마음에 드는 눈썹을 고르세요", "여기에서 마음에 드는 입술을 고르세요", "여기에서 마음에 드는 코를 고르세요",
     "여기에서 마음에 드는 몸을 고르세요", "여기에서 마음에 드는 앞머리를 고르세요",
     "여기에서 마음에 드는 헤어스타일을 고르세요", "여기에서 마음에 드는 옷을 고르세요",
     "여기에서 마음에 드는 손을 고르세요", "여기에서 마음에 드는 배경을 고르세요",
     "여기에서 마음에 드는 소품을 고르세요", "여기에서 마음에 드는 효과를 고르세요"},
}};

// Korean keeps the English label.
constexpr PerLanguage removeTexts = {
    "remove", "删除", "削除", "Удалить", "borrar", "ลบ", "effacer", "remove",
};

// Read by ShowTipsAgain through VLRLang::pick, so the entries must stay in the table order: index
// 4 is Spanish, index 6 French.
constexpr PerLanguage showTipsTexts = {
    "show tips again", "再次显示提示", "ヒントをもう一度", "показать подсказки снова",
    "volver a mostrar consejos", "แสดงคำแนะนำอีกครั้ง", "revoir les astuces", "팁 다시 보기",
};

// Language index of each drop-down position.
constexpr std::array<int, VLRLang::languageCount> languageOfPosition = {
    VLRLang::English, VLRLang::Spanish, VLRLang::French, VLRLang::Chinese,
    VLRLang::Japanese, VLRLang::Korean, VLRLang::Russian, VLRLang::Thai,
};

// Turns a language index into a table row. The result indexes the tables directly, so
// effectiveLanguage must give a value from 0 to 7. LayoutTexts, AboutText and TutorialTip go
// through here; Remove and ShowTipsAgain leave the choice to VLRLang::pick.
std::size_t row(int lang) { return static_cast<std::size_t>(VLRLang::effectiveLanguage(lang)); }

}  // namespace

// Builds the list that LanguageSupport::ChangeLanguage pairs with its labels by index, so the
// order is the contract: index 0 is the welcome text, 1 to 17 the page names, 18 the about text,
// and the tab descriptions follow from 19. An entry added or dropped in the middle shifts the
// later texts onto the wrong labels.
std::vector<std::string> LayoutTexts(int lang) {
  std::vector<std::string> texts;
  texts.reserve(kLayoutTextCount);
  texts.emplace_back(welcomeTexts[row(lang)]);
  for (std::string_view name : pageNames[row(lang)]) texts.emplace_back(name);
  texts.push_back(AboutText(lang));
  // The loop keeps the returned list alive until it ends, so its strings can be moved out instead
  // of copied.
  for (std::string& tab : VLRLang::TabDescriptors(lang)) texts.push_back(std::move(tab));
  return texts;
}

// Fills one fixed rich-text pattern with the language's row, so the layout of the text is the same
// in all languages and only the words differ. Both addresses are read from the configuration on
// each call, with an empty default.
std::string AboutText(int lang) {
  const About& a = aboutTexts[row(lang)];
  const std::string project = engine::Config::getString(kProjectUrlKey, "");
  const std::string source = engine::Config::getString(kSourceUrlKey, "");
  // A link whose address is not configured shows as plain text.
  auto link = [](const std::string& url, std::string_view text) {
    if (url.empty()) return std::string(text);
    // The address becomes the link's id, which Hyperlink gets back from Label::linkAt and opens.
    // Colour and underline make the text readable as a link.
    return fmt::format("<link=\"{}\"><color=#ffd4d1><u>{}</u></color></link>", url, text);
  };
  // The placeholders are filled in argument order: heading at 160 percent, the two gestures at
  // 120, the use of creations at normal size, then credit and links at 90. With neither address
  // configured, the last English line reads "project page  ·  source code".
  return fmt::format(
      "<size=160%><b><color=#ffd4d1>{}</b></size></color>\n<size=120%>\n\n{}\n{}</size>\n<color=#ffd4d1>{}</color>\n"
      "<size=90%>{}<b>{}</b>\n{}  ·  {}</size>",
      a.hello, a.tap, a.doubleTap, a.use, a.madeBy, a.team, link(project, a.projectPage), link(source, a.sourceCode));
}

// Page 0 is the eyes and page 12 the effects, the same order as the first 13 page names. Any other
// page gives an empty string.
std::string TutorialTip(int lang, int page) {
  if (page < 0 || page >= 13) return {};
  // The cast relies on the range check above: a negative page would turn into a huge index.
  return std::string(tutorialTips[row(lang)][static_cast<std::size_t>(page)]);
}

std::string Remove(int lang) { return VLRLang::pick(lang, removeTexts); }
std::string ShowTipsAgain(int lang) { return VLRLang::pick(lang, showTipsTexts); }

// Each name is written in its own language, so a person can find theirs whatever the menu shows
// now. The order is that of the drop-down positions and must match languageOfPosition entry by
// entry: position 1 is Español here and Spanish there.
std::vector<std::string> LanguageNames() {
  return {"English", "Español", "Français", "中文", "日本語", "한국어", "Русский", "ไทย"};
}

// Drop-down position to language index. By the table order, position 1 gives Spanish, index 4, and
// position 7 gives Thai, index 5. Positions outside 1 to 7 come back unchanged: 0 is English in
// both orders, and ChangeLanguage ignores values beyond the list.
int languageForPosition(int position) {
  if (position < 1 || position > 7) return position;
  return languageOfPosition[static_cast<std::size_t>(position)];
}

// The inverse of languageForPosition: language 6, French, is found at position 2, and position 2
// gives 6 again. Values outside 1 to 7 come back unchanged here too.
int positionForLanguage(int lang) {
  if (lang < 1 || lang > 7) return lang;
  // Searching the one table instead of keeping a second, reversed one means the two directions
  // cannot drift apart.
  for (std::size_t p = 0; p < languageOfPosition.size(); ++p)
    if (languageOfPosition[p] == lang) return static_cast<int>(p);
  // Reached only if the table lacks the language; the eight languages are listed once each, so 1
  // to 7 are found above.
  return lang;
}

}  // namespace MenuTexts
