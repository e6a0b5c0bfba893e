/*
 * Maps an item identifier and a system language to the label shown for the item. itemDisplayName
 * joins the two halves: itemIndex finds the row by searching the table, itemNameColumn picks the
 * column for the language, and the entry's name method reads the text there. The table is
 * constant, so lookups change nothing and the views they return stay valid for the whole run. The
 * row order is part of the contract, because callers get positions as well as names.
 */
#include "names/ItemTable.h"

#include <algorithm>

namespace pelora {
namespace {

// Japanese, English, Korean, Portuguese, Russian, Spanish, Chinese (Simplified), Chinese
// (Traditional). The names are the game's own, odd ones included ("Driver", "Somewhere key").
constexpr std::array<ItemEntry, kItemCount> kItems = {{
    {"Item_Scissors00_00", {"ハサミ", "Scissors", "가위", "Tesoura", "Ножницы", "Tijeras", "剪刀", "剪刀"}},
    {"Item_Umbrella00_00", {"傘", "Umbrella", "우산", "guarda-chuva", "зонтик", "paraguas", "伞", "傘"}},
    {"Item_Knob00_00", {"ツマミ", "Knob", "손잡이", "Botão", "Ручка", "Perilla", "旋钮", "旋鈕"}},
    {"Item_Cookie00_00", {"クッキー", "Cookie", "쿠키", "biscoito", "печенье", "galleta", "曲奇饼", "餅乾"}},
    {"Item_Handle00_00", {"取手", "Handle", "손잡이", "Lidar", "Ручка", "Manejar", "处理", "處理"}},
    {"Item_Battery00_00", {"電池", "Battery", "배터리", "bateria", "батарея", "batería", "电池", "電池"}},
    {"Item_PeloraPlate00_00", {"ペロラのプレート", "Pelora plate", "펠로라 플레이트", "Prato Pelora", "Пелоровая тарелка", "Plato de Pelora", "佩洛拉盘", "珮洛拉盤"}},
    {"Item_FountainPen00_00", {"インクのない万年筆", "Fountain pen without ink", "잉크가 없는 만년필", "Caneta tinteiro sem tinta", "Перьевая ручка без чернил", "Pluma estilográfica sin tinta", "没有墨水的钢笔", "沒有墨水的鋼筆"}},
    {"Item_FountainPen01_00", {"インクのない万年筆", "Fountain pen without ink", "잉크가 없는 만년필", "Caneta tinteiro sem tinta", "Перьевая ручка без чернил", "Pluma estilográfica sin tinta", "没有墨水的钢笔", "沒有墨水的鋼筆"}},
    {"Item_Paper00_00", {"紙", "Paper", "종이", "papel", "бумага", "papel", "纸", "紙"}},
    {"Item_Paper01_00", {"紙", "Paper", "종이", "papel", "бумага", "papel", "纸", "紙"}},
    {"Item_SmallFork00_00", {"小さなフォーク", "Small fork", "작은 포크", "Garfo pequeno", "Маленькая вилка", "Tenedor pequeño", "小叉", "小叉"}},
    {"Item_PeloraPlate01_00", {"ペロラのプレート", "Pelora plate", "펠로라 플레이트", "Prato Pelora", "Пелоровая тарелка", "Plato de Pelora", "佩洛拉盘", "珮洛拉盤"}},
    {"Item_InkConverter00_00", {"インクコンバーター", "Ink converter", "잉크 컨버터", "Conversor de tinta", "Конвертер чернил", "Convertidor de tinta", "墨水转换器", "墨水轉換器"}},
    {"Item_InkFountainPen00_00", {"インクの入った万年筆", "Fountain pen with ink", "잉크가 들어있는 만년필", "Caneta tinteiro com tinta", "Перьевая ручка с чернилами", "Pluma estilográfica con tinta", "带墨水的钢笔", "帶墨水的鋼筆"}},
    {"Item_BookMatch00_00", {"ブックマッチ", "Book match", "북매치", "Jogo de livros", "Книга Матч", "Libro de coincidencias", "图书匹配", "圖書匹配"}},
    {"Item_CoffeeBeans00_00", {"コーヒー豆", "Coffee beans", "커피 콩", "Grãos de café", "Кофейные зерна", "Granos de café", "咖啡豆", "咖啡豆"}},
    {"Item_CoffeePowder00_00", {"コーヒーの粉", "Coffee powder", "커피 분말", "Pó de café", "Кофейный порошок", "Café en polvo", "咖啡粉", "咖啡粉"}},
    {"Item_IcedCoffee00_00", {"アイスコーヒー", "Iced coffee", "아이스 커피", "Café gelado", "Кофе со льдом", "Café helado", "冰咖啡", "冰咖啡"}},
    {"Item_SmallKey00_00", {"小さな鍵", "Small key", "작은 키", "Chave pequena", "Маленький ключ", "Llave pequeña", "小钥匙", "小鑰匙"}},
    {"Item_BigFork00_00", {"大きなフォーク", "Big fork", "큰 포크", "Garfo grande", "Большая вилка", "Gran tenedor", "大叉", "大叉"}},
    {"Item_PeloraPlate02_00", {"ペロラのプレート", "Pelora plate", "펠로라 플레이트", "Prato Pelora", "Пелоровая тарелка", "Plato de Pelora", "佩洛拉盘", "珮洛拉盤"}},
    {"Item_Cookie01_00", {"クッキー", "Cookie", "쿠키", "biscoito", "печенье", "galleta", "曲奇饼", "餅乾"}},
    {"Item_Driver00_00", {"ドライバー", "Driver", "운전자", "motorista", "водитель", "conductor", "司机", "司機"}},
    {"Item_NameTag00_00", {"名札", "Name tag", "이름표", "Etiqueta de nome", "Именной бейдж", "Etiqueta con nombre", "姓名标签", "姓名標籤"}},
    {"Item_NameTag01_00", {"名札", "Name tag", "이름표", "Etiqueta de nome", "Именной бейдж", "Etiqueta con nombre", "姓名标签", "姓名標籤"}},
    {"Item_PeloraPlate03_00", {"ペロラのプレート", "Pelora plate", "펠로라 플레이트", "Prato Pelora", "Пелоровая тарелка", "Plato de Pelora", "佩洛拉盘", "珮洛拉盤"}},
    {"Item_Envelope00_00", {"封筒", "Envelope", "봉투", "envelope", "конверт", "sobre", "信封", "信封"}},
    {"Item_Record00_00", {"レコード", "Record", "기록", "registro", "записывать", "registro", "记录", "記錄"}},
    {"Item_Pudding00_00", {"プリン・ア・ラ・モード", "Pudding a la mode", "푸딩 어 라 모드", "Pudim à la mode", "Пудинг а ля мод", "Pudin a la mode", "时髦布丁", "時髦布丁"}},
    {"Item_LastKey00_00", {"どこかの鍵", "Somewhere key", "어딘가의 열쇠", "A chave de algum lugar", "Где-то есть ключ", "La clave de algún lugar", "某处的钥匙", "某處的鑰匙"}},
    {"Item_ExtraItem00_00", {"ペロラハット", "Pelora hat", "펠로라 모자", "Chapéu Pelora", "Шляпа-пелора", "Sombrero de Pelora", "佩洛拉帽", "珮洛拉帽"}},
    {"Item_ExtraItem01_00", {"ペロラハット", "Pelora hat", "펠로라 모자", "Chapéu Pelora", "Шляпа-пелора", "Sombrero de Pelora", "佩洛拉帽", "珮洛拉帽"}},
    {"Item_ExtraItem02_00", {"ペロラハット", "Pelora hat", "펠로라 모자", "Chapéu Pelora", "Шляпа-пелора", "Sombrero de Pelora", "佩洛拉帽", "珮洛拉帽"}},
    {"Item_ExtraItem03_00", {"ペロラハット", "Pelora hat", "펠로라 모자", "Chapéu Pelora", "Шляпа-пелора", "Sombrero de Pelora", "佩洛拉帽", "珮洛拉帽"}},
    {"Item_ExtraItem04_00", {"ペロラハット", "Pelora hat", "펠로라 모자", "Chapéu Pelora", "Шляпа-пелора", "Sombrero de Pelora", "佩洛拉帽", "珮洛拉帽"}},
}};

}  // namespace

// kItemCount has to match the number of rows: more rows than the count do not compile, while fewer
// leave blank entries at the end of this span. A row inserted in the middle shifts the index of
// each item after it.
std::span<const ItemEntry> items() { return kItems; }

// Walks the table from the start and compares the whole identifier, case included, so
// "item_knob00_00" is not found. "Item_Scissors00_00" gives 0 and "Item_ExtraItem04_00" gives 35.
int itemIndex(std::string_view identifier) {
    auto it = std::find_if(kItems.begin(), kItems.end(), [&](const ItemEntry& e) { return e.identifier == identifier; });
    // The distance from the first row is the index; end() has to be ruled out before it, or a
    // failed search would come back as 36 instead of -1.
    return it == kItems.end() ? -1 : int(it - kItems.begin());
}

// Turns the platform's language value into a column of the names array. The two enumerations are
// separate, so the mapping is spelled out case by case instead of casting one to the other. A new
// label column needs its enumerator, a larger kItemNameColumnCount, a text in each row at the same
// position and a case here; without the case the language goes on reading English.
ItemNameColumn itemNameColumn(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese: return ItemNameColumn::Japanese;
        case SystemLanguage::Korean: return ItemNameColumn::Korean;
        case SystemLanguage::Portuguese: return ItemNameColumn::Portuguese;
        case SystemLanguage::Russian: return ItemNameColumn::Russian;
        case SystemLanguage::Spanish: return ItemNameColumn::Spanish;
        case SystemLanguage::ChineseSimplified: return ItemNameColumn::ChineseSimplified;
        case SystemLanguage::ChineseTraditional: return ItemNameColumn::ChineseTraditional;
        // Plain "Chinese" names neither script, so it reads English like every other language.
        default: return ItemNameColumn::English;
    }
}

// "Item_Umbrella00_00" with Spanish finds row 1 and column 5, which is "paraguas"; with a language
// that has no case in itemNameColumn it reads column 1, "Umbrella". The result views a string
// literal, so the caller may keep it without copying.
std::string_view itemDisplayName(std::string_view identifier, SystemLanguage language) {
    int i = itemIndex(identifier);
    // The index is tested before it is used, because -1 would read in front of the table.
    return i < 0 ? std::string_view() : kItems[i].name(itemNameColumn(language));
}

}  // namespace pelora
