/*
 * Fills the pop-down menus of the settings and carries out what is picked in them. SettingMenu
 * does the shared work: it turns a stored number into a position in its choices, and a picked
 * position back into a number. Each menu below supplies the choices, a default, a getter that
 * reads PlayerPrefsSetting and a ChangeType that stores the number. Some of them also apply it at
 * once, to the headset, the log or the interface's texts.
 */
#include "shell/settings/SettingMenus.h"

#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/headset/Headset.h"
#include "shell/settings/InterfaceLanguage.h"

namespace RidizuZO {
namespace {

using Choices = std::vector<SettingMenu::Choice>;

// One entry of a menu over an enumeration. The name's initializer reads `value`, so `value` has to
// stay declared before it.
template <class T>
struct ChoiceOf {
    T value;
    Caption label;
    std::string name = EnumName(value);
};

/// In the order of the menu. Each item is named by its member, unless it says otherwise.
template <class T>
Choices ChoicesOf(std::initializer_list<ChoiceOf<T>> entries) {
    Choices choices;
    for (const auto& [value, label, name] : entries) choices.push_back({static_cast<int>(value), label, name});
    return choices;
}

// The value of each choice is its position in the list of supported rates, not the rate itself.
// Rates of 0, 72 and 90 would give "AUTO", "72HZ" and "90HZ" with the values 0, 1 and 2. The size
// is read before the push, so it equals the new item's position.
Choices RefreshRateChoices() {
    Choices choices;
    for (const float rate : HelperScript::GetSupportFrameRate()) {
        const Caption label = rate == 0 ? Caption("AUTO"_term) : fmt::format("{}HZ", RoundToInt(rate));
        choices.push_back({static_cast<int>(choices.size()), label});
    }
    return choices;
}

/// By `Language`. Each is named in its own words, whatever language the interface has.
Choices LanguageChoices() {
    // The labels are plain strings and not terms, which keeps them out of translation. The names
    // are written out because some differ from the member's, such as "Chinese" for
    // ChineseSimplified.
    return ChoicesOf<Language>({
        {Language::English, "English", "English"},
        {Language::ChineseSimplified, "<size=28>中文简体</size>", "Chinese"},
        {Language::ChineseTraditional, "<size=28>中文繁體</size>", "Chinese (Traditional)"},
        {Language::Korean, "<b><size=26>한국어</size></b>", "Korean"},
        {Language::Japanese, "<b><size=26>日本語</size></b>", "Japanese"},
        {Language::German, "<b>Deutsch</b>", "German"},
        {Language::French, "<b>Français</b>", "French"},
        {Language::Spanish, "<b>Español</b>", "Spanish"},
        {Language::Russian, "<b>Русский</b>", "Russian"},
    });
}

}  // namespace

SettingMenu::SettingMenu(std::vector<Choice> choices, int defaultValue)
    : _choices(std::move(choices)), _defaultValue(defaultValue) {}

// Looks for the stored number first and for the default second. The default has to be one of the
// choices: if neither is found, the result is one past the last item, which `at` rejects.
int SettingMenu::GetCurrentIndex() {
    auto choice = std::ranges::find(_choices, GetCurrentType(), &Choice::value);
    if (choice == _choices.end()) choice = std::ranges::find(_choices, _defaultValue, &Choice::value);
    return static_cast<int>(choice - _choices.begin());
}

// The refresh rates carry no name, so they take the base's; choices made by ChoicesOf bring their
// own.
std::string SettingMenu::ItemName(int index) {
    const Choice& choice = _choices.at(index);
    return choice.name.empty() ? BasePopdownMenu::ItemName(index) : choice.name;
}

void SettingMenu::ChangeIndex(int index) {
    BasePopdownMenu::ChangeIndex(index);
    // Positions and stored numbers differ in most menus: position 1 of the anti-aliasing menu
    // stands for 4 samples. `at` throws on a position outside the list.
    ChangeType(_choices.at(index).value);
}

// ---- Refresh rate ----

DisplayFrequencyButtonScript::DisplayFrequencyButtonScript() : SettingMenu(RefreshRateChoices(), 0) {}

// A stored position can lie past the end when the headset offers fewer rates than before. With
// three rates, a stored 3 is overwritten with 0, the first entry. A negative number is not
// rewritten here, but matches no choice, so the menu shows its default.
int DisplayFrequencyButtonScript::GetCurrentType() {
    if (PlayerPrefsSetting::GetDisplayFrequency() >= std::ssize(HelperScript::GetSupportFrameRate())) {
        PlayerPrefsSetting::SetDisplayFrequency(0);
    }
    return PlayerPrefsSetting::GetDisplayFrequency();
}

// Only stores the position; the headset is not touched here.
void DisplayFrequencyButtonScript::ChangeType(int index) {
    LogHelper::Info("index to: {}", index);
    PlayerPrefsSetting::SetDisplayFrequency(index);
}

// ---- Anti-aliasing ----

AntiAliasingManager::AntiAliasingManager()
    : SettingMenu(ChoicesOf<AntiAliasingLevel>(
                      {{AntiAliasingLevel::Two, "2"}, {AntiAliasingLevel::Four, "4"}, {AntiAliasingLevel::Eight, "8"}}),
                  2) {}

int AntiAliasingManager::GetCurrentType() {
    return PlayerPrefsSetting::GetAntiAliasingLevel();
}

void AntiAliasingManager::ChangeType(int samples) {
    // Checked before anything is stored, so a rejected number leaves both the preference and the
    // headset as they were.
    if (samples != 2 && samples != 4 && samples != 8) throw std::out_of_range("AntiAliasingLevel ChangeType Exception");
    PlayerPrefsSetting::SetAntiAliasingLevel(samples);
    Headset::Current().Settings().multisampling = samples;
}

// ---- Resolution ----

ResolutionScaleManager::ResolutionScaleManager()
    : SettingMenu(ChoicesOf<ResolutionScale>({{ResolutionScale::Auto, "AUTO"_term},
                                              {ResolutionScale::OneDotTwo, "1.2"},
                                              {ResolutionScale::OneDotFive, "1.5"},
                                              {ResolutionScale::NewOneDotEight, "1.8"},
                                              {ResolutionScale::TwoDotZero, "2"}}),
                  static_cast<int>(HelperScript::GetResolutionScaleByDevice())) {}

// Static and free of any storing, so a scale can be applied without a menu. OldOneDotEight is not
// offered in the menu, but a stored one still gives 1.8, as Auto does. The switch has no default
// branch, which is why an unknown number leaves eyeScale alone.
void ResolutionScaleManager::SetResolutionScale(ResolutionScale scale) {
    float& eyeScale = Headset::Current().Settings().eyeScale;
    switch (scale) {
        case ResolutionScale::OneDotTwo: eyeScale = 1.2f; break;
        case ResolutionScale::OneDotFive: eyeScale = 1.5f; break;
        case ResolutionScale::TwoDotZero: eyeScale = 2; break;
        case ResolutionScale::Auto:
        case ResolutionScale::OldOneDotEight:
        case ResolutionScale::NewOneDotEight: eyeScale = 1.8f; break;
    }
}

int ResolutionScaleManager::GetCurrentType() {
    return static_cast<int>(PlayerPrefsSetting::GetResolutionScale(HelperScript::GetResolutionScaleByDevice()));
}

// Stores the choice itself and not its factor, so Auto stays distinct from NewOneDotEight although
// both draw at 1.8.
void ResolutionScaleManager::ChangeType(int scale) {
    PlayerPrefsSetting::SetResolutionScale(ResolutionScale(scale));
    SetResolutionScale(ResolutionScale(scale));
}

// ---- Sharpening ----

SharpenTypeManger::SharpenTypeManger()
    : SettingMenu(ChoicesOf<LayerSharpening>({{LayerSharpening::None, "None"_term},
                                              {LayerSharpening::Normal, "Normal"_term},
                                              {LayerSharpening::Quality, "Quality"_term},
                                              {LayerSharpening::Automatic, "Automatic"_term}}),
                  static_cast<int>(LayerSharpening::None)) {}

int SharpenTypeManger::GetCurrentType() {
    return static_cast<int>(PlayerPrefsSetting::GetSharpenType());
}

// Kept in the preferences and set on the headset in the same call, so the two agree after a pick.
void SharpenTypeManger::ChangeType(int sharpening) {
    PlayerPrefsSetting::SetSharpenType(LayerSharpening(sharpening));
    Headset::Current().Settings().sharpening = LayerSharpening(sharpening);
}

// ---- HTTP connections ----

HttpMaxConnManager::HttpMaxConnManager()
    : SettingMenu(
          ChoicesOf<HttpMaxConn>(
              {{HttpMaxConn::Auto, "Auto"_term}, {HttpMaxConn::One, "Off"_term}, {HttpMaxConn::Three, "On"_term}}),
          static_cast<int>(HttpMaxConn::Auto)) {}

int HttpMaxConnManager::GetCurrentType() {
    return static_cast<int>(PlayerPrefsSetting::GetHttpMaxConnLevel());
}

// The menu's "Off" arrives here as HttpMaxConn::One and its "On" as HttpMaxConn::Three. A number
// that is no member throws before it can be stored.
void HttpMaxConnManager::ChangeType(int connections) {
    if (!IsEnumMember(HttpMaxConn(connections))) throw std::out_of_range("HttpMaxConn ChangeType Exception");
    PlayerPrefsSetting::SetHttpMaxConnLevel(HttpMaxConn(connections));
}

// ---- Log level ----

LogLevelMenuManager::LogLevelMenuManager()
    : SettingMenu(ChoicesOf<LogLevel>({{LogLevel::None, "None"_term},
                                       {LogLevel::Error, "Error"_term},
                                       {LogLevel::Warning, "Warn"_term},
                                       {LogLevel::Info, "Info"_term}}),
                  static_cast<int>(LogLevel::Warning)) {}

int LogLevelMenuManager::GetCurrentType() {
    return PlayerPrefsSetting::GetUserLogLevel();
}

// The running logger is told as well, so the new level does not wait for a restart.
void LogLevelMenuManager::ChangeType(int level) {
    PlayerPrefsSetting::SetUserLogLevel(level);
    LogHelper::Singleton()->SetCurrentLogLevel(LogLevel(level));
}

// ---- Language ----

LanguageMenuManager::LanguageMenuManager() : SettingMenu(LanguageChoices(), static_cast<int>(Language::English)) {}

int LanguageMenuManager::GetCurrentType() {
    return static_cast<int>(PlayerPrefsSetting::GetApplicationLanguage());
}

// Stored first, then applied to the interface straight away.
void LanguageMenuManager::ChangeType(int language) {
    PlayerPrefsSetting::SetApplicationLanguage(Language(language));
    ApplyInterfaceLanguage(Language(language));
}

}  // namespace RidizuZO
