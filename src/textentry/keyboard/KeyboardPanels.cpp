#include "textentry/keyboard/KeyboardPanels.h"

#include <algorithm>
#include <map>
#include <vector>

namespace RidizuZO::KeyboardPanels {
namespace {

using Row12 = std::array<std::string_view, 12>;
using Row11 = std::array<std::string_view, 11>;

constexpr Panel Compose(const Row12& first, const Row11& second, const Row11& third, bool isSymbols,
                        std::string_view capLabel = "Cap") {
    Panel panel{};
    int at = 0;
    for (const auto label : first) panel[at++] = label;
    panel[at++] = "Back";
    for (const auto label : second) panel[at++] = label;
    panel[at++] = "Return";
    panel[at++] = capLabel;
    for (const auto label : third) panel[at++] = label;
    panel[at++] = capLabel;
    panel[at++] = isSymbols ? "ABC" : "#$%";
    panel[at++] = " ";
    panel[at++] = "Language";
    panel[at++] = "";
    return panel;
}

constexpr Panel Letters(const Row12& first, const Row11& second, const Row11& third) {
    return Compose(first, second, third, false);
}

constexpr Panel EnglishLower = Letters({"~", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "+"},
                                       {"*", "a", "s", "d", "f", "g", "h", "j", "k", "l", "'"},
                                       {"!", "?", "z", "x", "c", "v", "b", "n", "m", ",", "."});
constexpr Panel EnglishUpper = Letters({"~", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "+"},
                                       {"*", "A", "S", "D", "F", "G", "H", "J", "K", "L", "'"},
                                       {"!", "?", "Z", "X", "C", "V", "B", "N", "M", ",", "."});
constexpr Panel FrenchLower = Letters({"~", "a", "z", "e", "r", "t", "y", "u", "i", "o", "p", "+"},
                                      {"*", "q", "s", "d", "f", "g", "h", "j", "k", "l", "'"},
                                      {"!", "?", "m", "w", "x", "c", "v", "b", "n", ",", "´"});
constexpr Panel FrenchUpper = Letters({"~", "A", "Z", "E", "R", "T", "Y", "U", "I", "O", "P", "+"},
                                      {"*", "Q", "S", "D", "F", "G", "H", "J", "K", "L", "'"},
                                      {"!", "?", "M", "W", "X", "C", "V", "B", "N", ",", "´"});
constexpr Panel KoreanLower = Letters({"~", "ㅂ", "ㅈ", "ㄷ", "ㄱ", "ㅅ", "ㅛ", "ㅕ", "ㅑ", "ㅐ", "ㅔ", "+"},
                                      {"*", "ㅁ", "ㄴ", "ㅇ", "ㄹ", "ㅎ", "ㅗ", "ㅓ", "ㅏ", "ㅣ", "'"},
                                      {"!", "?", "ㅋ", "ㅌ", "ㅊ", "ㅍ", "ㅠ", "ㅜ", "ㅡ", ",", "."});
constexpr Panel KoreanUpper = Letters({"~", "ㅃ", "ㅉ", "ㄸ", "ㄲ", "ㅆ", "ㅛ", "ㅕ", "ㅑ", "ㅒ", "ㅖ", "+"},
                                      {"*", "ㅁ", "ㄴ", "ㅇ", "ㄹ", "ㅎ", "ㅗ", "ㅓ", "ㅏ", "ㅣ", "'"},
                                      {"!", "?", "ㅋ", "ㅌ", "ㅊ", "ㅍ", "ㅠ", "ㅜ", "ㅡ", ",", "."});
constexpr Panel SpanishLower = Letters({"~", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "+"},
                                       {"*", "a", "s", "d", "f", "g", "h", "j", "k", "l", "'"},
                                       {"!", "?", "ñ", "z", "x", "c", "v", "b", "n", "m", ","});
constexpr Panel SpanishUpper = Letters({"~", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "+"},
                                       {"*", "A", "S", "D", "F", "G", "H", "J", "K", "L", "'"},
                                       {"!", "?", "Ñ", "Z", "X", "C", "V", "B", "N", "M", ","});
constexpr Panel RussianLower = Letters({"й", "ц", "у", "к", "е", "ё", "н", "г", "ш", "щ", "з", "х"},
                                       {"ф", "ы", "в", "а", "п", "р", "о", "л", "д", "ж", "э"},
                                       {"я", "ч", "с", "м", "и", "т", "ь", "ъ", "б", "ю", ","});
constexpr Panel RussianUpper = Letters({"Й", "Ц", "У", "К", "Е", "Ё", "Н", "Г", "Ш", "Щ", "З", "Х"},
                                       {"Ф", "Ы", "В", "А", "П", "Р", "О", "Л", "Д", "Ж", "Э"},
                                       {"Я", "Ч", "С", "М", "И", "Т", "Ь", "Ъ", "Б", "Ю", ","});
constexpr Panel GermanLower = Letters({"~", "q", "w", "e", "r", "t", "z", "u", "i", "o", "p", "ü"},
                                      {"*", "a", "s", "d", "f", "g", "h", "j", "k", "l", "ö"},
                                      {"!", "?", "ä", "y", "x", "c", "v", "b", "n", "m", ","});
constexpr Panel GermanUpper = Letters({"~", "Q", "W", "E", "R", "T", "Z", "U", "I", "O", "P", "Ü"},
                                      {"*", "A", "S", "D", "F", "G", "H", "J", "K", "L", "Ö"},
                                      {"!", "?", "Ä", "Y", "X", "C", "V", "B", "N", "M", ","});
constexpr Panel JapaneseLower = Letters({"~", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "+"},
                                        {"*", "a", "s", "d", "f", "g", "h", "j", "k", "l", "ー"},
                                        {"!", "?", "z", "x", "c", "v", "b", "n", "m", ",", "."});
constexpr Panel JapaneseUpper = Letters({"~", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "+"},
                                        {"*", "A", "S", "D", "F", "G", "H", "J", "K", "L", "ー"},
                                        {"!", "?", "Z", "X", "C", "V", "B", "N", "M", ",", "."});

constexpr std::string_view RussianLetters[] = {
    "й", "ц", "у", "к", "е", "ё", "н", "г", "ш", "щ", "з", "х", "ф", "ы", "в", "а", "п", "р", "о", "л", "д", "ж",
    "э", "я", "ч", "с", "м", "и", "т", "ь", "ъ", "б", "ю", "Й", "Ц", "У", "К", "Е", "Ё", "Н", "Г", "Ш", "Щ", "З",
    "Х", "Ф", "Ы", "В", "А", "П", "Р", "О", "Л", "Д", "Ж", "Э", "Я", "Ч", "С", "М", "И", "Т", "Ь", "Ъ", "Б", "Ю"};

// "ū" is here too, although the pop-up of "u" only opens in lower case: it types the same either way.
constexpr std::string_view AccentedLetters[] = {
    "è", "é", "ê", "ë", "ē", "ė", "ę", "È", "É", "Ê", "Ë", "Ē", "Ė", "Ę", "ÿ", "Ÿ", "ú", "û", "ù",
    "ü", "Ū", "Ú", "Û", "Ù", "Ü", "ī", "í", "î", "ì", "ï", "į", "Ī", "Í", "Î", "Ì", "Ï", "Į", "ō",
    "ó", "ô", "ò", "õ", "ø", "ö", "œ", "Ō", "Ó", "Ô", "Ò", "Õ", "Ø", "Ö", "Œ", "ā", "á", "â", "à",
    "ã", "æ", "ä", "å", "Ā", "Á", "Â", "À", "Ã", "Æ", "Ä", "Å", "ß", "ś", "š", "Ś", "Š", "ł", "Ł",
    "ž", "ź", "ż", "Ž", "Ź", "Ż", "ç", "ć", "č", "Ç", "Ć", "Č", "ń", "ñ", "Ń", "Ñ", "ū"};

constexpr std::string_view ShiftedJamo[] = {"ㅃ", "ㅉ", "ㄸ", "ㄲ", "ㅆ", "ㅒ", "ㅖ"};

template <std::size_t N>
bool Contains(const std::string_view (&set)[N], std::string_view text) {
    return std::find(std::begin(set), std::end(set), text) != std::end(set);
}

const std::map<std::string_view, std::vector<std::string_view>>& AccentTable() {
    static const std::map<std::string_view, std::vector<std::string_view>> table{
        {"e", {"e", "è", "é", "ê", "ë", "ē", "ė", "ę"}},
        {"E", {"E", "È", "É", "Ê", "Ë", "Ē", "Ė", "Ę"}},
        {"y", {"y", "ÿ"}},
        {"Y", {"Y", "Ÿ"}},
        {"u", {"u", "ū", "ú", "û", "ù", "ü"}},
        {"U", {"U", "Ū", "Ú", "Û", "Ù", "Ü"}},
        {"i", {"i", "ī", "í", "î", "ì", "ï", "į"}},
        {"I", {"I", "Ī", "Í", "Î", "Ì", "Ï", "Į"}},
        {"o", {"o", "ō", "ó", "ô", "ò", "õ", "ø", "ö", "œ"}},
        {"O", {"O", "Ō", "Ó", "Ô", "Ò", "Õ", "Ø", "Ö", "Œ"}},
        {"a", {"a", "ā", "á", "â", "à", "ã", "æ", "ä", "å"}},
        {"A", {"A", "Ā", "Á", "Â", "À", "Ã", "Æ", "Ä", "Å"}},
        {"s", {"s", "ß", "ś", "š"}},
        {"S", {"S", "Ś", "Š"}},
        {"l", {"l", "ł"}},
        {"L", {"L", "Ł"}},
        {"z", {"z", "ž", "ź", "ż"}},
        {"Z", {"Z", "Ž", "Ź", "Ż"}},
        {"c", {"c", "ç", "ć", "č"}},
        {"C", {"C", "Ç", "Ć", "Č"}},
        {"n", {"n", "ń", "ñ"}},
        {"N", {"N", "Ń", "Ñ"}},
    };
    return table;
}

}  // namespace

const Panel SymbolsOne = Compose({"~", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "+"},
                                 {"*", "-", "/", ":", ";", "(", ")", "$", "&", "@", "\\"},
                                 {"#", "%", "¿", "?", "¡", "!", "'", ",", ".", "`", "\""}, true, "1/2");
const Panel SymbolsTwo = Compose({"\"", "[", "]", "{", "}", "#", "%", "^", "*", "+", "=", "@"},
                                 {":", "_", "\\", "|", "~", "<", ">", "€", "￡", "¥", "-"},
                                 {"$", "&", "¿", "?", "¡", "!", "'", ",", ".com", ";", "`"}, true, "2/2");

const Panel& Letters(Language language, bool upperCase) {
    switch (language) {
        case Language::Korean: return upperCase ? KoreanUpper : KoreanLower;
        case Language::Japanese: return upperCase ? JapaneseUpper : JapaneseLower;
        case Language::German: return upperCase ? GermanUpper : GermanLower;
        case Language::French: return upperCase ? FrenchUpper : FrenchLower;
        case Language::Spanish: return upperCase ? SpanishUpper : SpanishLower;
        case Language::Russian: return upperCase ? RussianUpper : RussianLower;
        default: return upperCase ? EnglishUpper : EnglishLower;
    }
}

std::span<const std::string_view> Accents(std::string_view letter) {
    const auto& table = AccentTable();
    const auto found = table.find(letter);
    if (found == table.end()) return {};
    return found->second;
}

bool IsBasicLetter(std::string_view text) {
    return text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

bool IsRussianLetter(std::string_view text) {
    return Contains(RussianLetters, text);
}

bool IsAccentedLetter(std::string_view text) {
    return Contains(AccentedLetters, text);
}

bool IsShiftedJamo(std::string_view text) {
    return Contains(ShiftedJamo, text);
}

int JamoPosition(std::string_view text) {
    for (const Panel* panel : {&KoreanUpper, &KoreanLower}) {
        for (int i = 0; i < KeyCount; ++i) {
            const bool isJamo = (*panel)[i].size() == 3 && static_cast<unsigned char>((*panel)[i][0]) == 0xE3;
            if (isJamo && (*panel)[i] == text) return i;
        }
    }
    return -1;
}

}  // namespace RidizuZO::KeyboardPanels
