// The single texts and the texts built around a number or a picture name.

#include "src/lang/vlr_lang.h"

#include "src/lang/per_language.h"

#include <string>

namespace VLRLang {
namespace {


// Text around a value: prefix, the value, suffix.
struct Affixes {
  std::string_view prefix;
  std::string_view suffix;
};
using AffixesPerLanguage = std::array<Affixes, languageCount>;

std::string surround(int lang, const AffixesPerLanguage& table, std::string_view value) {
  const Affixes& a = table[static_cast<std::size_t>(effectiveLanguage(lang))];
  std::string text;
  text.reserve(a.prefix.size() + value.size() + a.suffix.size());
  text.append(a.prefix).append(value).append(a.suffix);
  return text;
}

// Order of every table: English, Chinese, Japanese, Russian, Spanish, Thai, French, Korean.

constexpr PerLanguage photoTexts = {
    "photo", "照片", "写真", "Фото", "foto", "ภาพถ่าย", "photo", "사진",
};

constexpr PerLanguage watchVideoTexts = {
    "watch\n<line-height=120%>video\n",
    "看\n<line-height=120%>视频\n",
    "ビデオ\n<line-height=110%>を見る\n",
    "смотреть\n<line-height=100%>видео\n",
    "ver\n<line-height=140%>video\n",
    "ดูดูวีดีโอ\n<line-height=100%>\n",
    "<size=80%>regarder la\nvidéo<line-height=110%></size>\n",
    "비디오\n<line-height=105%>를보다\n",
};

// The stars page's label while the wallet cannot be read (the balance is unknown).
constexpr PerLanguage starsUnavailableTexts = {
    "your stars\ncan't be read\n",
    "无法读取\n你的星星\n",
    "星を\n読めない\n",
    "звёзды\nне читаются\n",
    "no se pueden\nleer tus estrellas\n",
    "อ่านดาว\nไม่ได้\n",
    "étoiles\nillisibles\n",
    "별을 읽을 수\n없습니다\n",
};

constexpr PerLanguage okTexts = {
    "Ok", "确定", "はい", "ОК", "ok", "ตกลง", "bien", "승인",
};

constexpr PerLanguage cantFindTexts = {
    "Can't find ",
    "找不到 ",
    "見つけることができません",
    "не могу найти ",
    "no puede encontrar ",
    "ไม่สามารถค้นหาได้ ",
    "Impossible de trouver ",
    "찾을 수 없습니다 ",
};

constexpr PerLanguage transformTexts = {
    "transform", "转变", "変更", "менять", "transformar", "แปลง", "transformer", "변형",
};

constexpr PerLanguage colorTexts = {
    "color", "颜色", "色", "цвет", "color", "สี", "Couleur", "색상",
};

constexpr PerLanguage cantUseTexts = {
    "Can't use this picture: ",
    "无法使用此图片：",
    "この画像は使えません：",
    "не могу использовать это изображение: ",
    "no se puede usar esta imagen: ",
    "ใช้รูปภาพนี้ไม่ได้: ",
    "Impossible d'utiliser cette image : ",
    "이 그림은 사용할 수 없습니다: ",
};

constexpr PerLanguage patternTexts = {
    "pattern", "模式", "模様", "шаблон", "patrón", "แบบแผน", "modèle", "무늬",
};

// The buy label when the balance covers the price p: prefix, p, suffix.
constexpr AffixesPerLanguage buyAffordable = {{
    {"buy for <sprite=0>", ""},
    {"购买<sprite=0>", "美元"},
    {"<sprite=0>", "のために購入"},
    {"купить за <sprite=0>", ""},
    {"comprar por <sprite=0>", ""},
    {"ซื้อด้วยราคา <sprite=0>", ""},
    {"acheter pour <sprite=0>", ""},
    {"<sprite=0>", " 달러에 사다"},
}};

// The buy label when the balance is m stars short: prefix, m, suffix.
constexpr AffixesPerLanguage buyShort = {{
    {"<s>buy</s>\n<size=75%>get<sprite=0>", " more to buy"},
    {"<s>购买</s>\n<size=75%>再买<sprite=0>", "个"},
    {"<s>購入</s>\n<size=75%>買うためにさらに<sprite=0>", "つを得る"},
    {"<s>купить</s>\n<size=75%>получить еще <sprite=0>", " купить"},
    {"<s>comprar</s>\n<size=75%>consigue <sprite=0>", " más para comprar"},
    {"<s>ซื้อ</s>\n<size=75%>รับอีก <sprite=0>", " ซื้อ"},
    {"<s>acheter</s>\n<size=75%>en acheter <sprite=0>", " de plus"},
    {"<s>사다</s>\n<size=75%>구매하기 위해 <sprite=0>", " 번 더 얻으십시오."},
}};

// Outside English the message says the picture will need a connection until space is freed:
// it cannot be kept on the device, so it has to come from its download bundle again.
constexpr AffixesPerLanguage notEnoughMemoryAffixes = {{
    {"Out of memory: Could not download ", ". Free space to buy."},
    {"内存不足：在释放空间之前，", "需要联网才能使用。"},
    {"メモリ不足：スペースが解放されるまで、", "は接続する必要があります。"},
    {"Недостаточно памяти: пока не освободится место, для ", " нужно подключение к сети."},
    {"Memoria insuficiente: hasta que liberes espacio, ", " necesitará conexión."},
    {"หน่วยความจำไม่พอ: ", " ต้องเชื่อมต่ออินเทอร์เน็ตจนกว่าจะมีพื้นที่ว่าง"},
    {"Mémoire insuffisante : tant que de l'espace n'est pas libéré, ", " nécessitera une connexion."},
    {"메모리 부족: 공간을 확보할 때까지 ", "을(를) 사용하려면 연결이 필요합니다."},
}};

constexpr AffixesPerLanguage downloadFailedAffixes = {{
    {": Could not download ", "."},
    {"：无法下载", "。"},
    {"：", "をダウンロードできませんでした。"},
    {": Не удалось загрузить ", "."},
    {": No se pudo descargar ", "."},
    {": ไม่สามารถดาวน์โหลด ", "."},
    {": Impossible de télécharger ", "."},
    {": ", "를 다운로드 할 수 없습니다."},
}};

std::string pictureFileName(std::string_view spriteName) {
  std::string name(spriteName);
  name += ".png";
  return name;
}

}  // namespace

std::string Photo(int lang) { return pick(lang, photoTexts); }
std::string WatchVideo(int lang) { return pick(lang, watchVideoTexts); }
std::string StarsUnavailable(int lang) { return pick(lang, starsUnavailableTexts); }
std::string OK(int lang) { return pick(lang, okTexts); }
std::string CantFind(int lang) { return pick(lang, cantFindTexts); }
std::string CantUse(int lang) { return pick(lang, cantUseTexts); }
std::string Transform(int lang) { return pick(lang, transformTexts); }
std::string Color(int lang) { return pick(lang, colorTexts); }
std::string Pattern(int lang) { return pick(lang, patternTexts); }

std::string BUY(int lang, std::uint32_t stars, std::uint32_t balance) {
  if (balance >= stars) {
    return surround(lang, buyAffordable, std::to_string(stars));
  }
  return surround(lang, buyShort, std::to_string(stars - balance));
}

std::string NotEnoughMemory(int lang, std::string_view spriteName) {
  return surround(lang, notEnoughMemoryAffixes, pictureFileName(spriteName));
}

std::string DownloadFailed(int lang, std::string_view spriteName) {
  return surround(lang, downloadFailedAffixes, pictureFileName(spriteName));
}

}  // namespace VLRLang
