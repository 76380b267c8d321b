/*
 * Runs the PIN pad, either setting a PIN or asking for it. `OnEnable` fixes the purpose for as
 * long as the pad is open, keys edit the entry through `SetCurPwdStr`, and OK stores or verifies
 * it. Success flips the visibility of hidden folders and closes the pad, while a wrong PIN leaves
 * it open for another try.
 */
#include "media/pin/FileHiderPwdManager.h"

#include <numbers>

#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"

namespace RidizuZO {
namespace {

constexpr float ShakeSeconds = 1;
constexpr float ShakeStrength = 10;
constexpr float ShakeSwings = 10;

}  // namespace

void FileHiderPwdManager::OnEnable() {
    // Read before the texts are set, because `ShowPrompt` chooses the title by it.
    _setsPin = ChannelScrollViewManager::Singleton()->ShowHiddenFile();
    _slots.hint->SetText(_setsPin ? "Display Settings ShowHiddenFiles PW Set Hint"_term
                                  : "Display Settings ShowHiddenFiles PW Input Hint"_term);
    ShowPrompt();
    SetCurPwdStr("");
}

void FileHiderPwdManager::OnDisable() {
    // Finishing the shake, rather than leaving it midway, puts the title back at offset 0.
    _shakeTweener.Complete();
    _curPwdStr.clear();
}

void FileHiderPwdManager::InputKeyItem(NumberType key) {
    std::string entry = _curPwdStr;
    if (key == NumberType::Clear) {
        entry.clear();
    } else if (key == NumberType::BackSpace) {
        if (!entry.empty()) entry.pop_back();
    } else if (entry.size() < PwdMaxLength) {
        // A digit key's enum value is the digit itself. A fifth digit is ignored.
        entry += std::to_string(fmt::underlying(key));
    }
    SetCurPwdStr(std::move(entry));
}

void FileHiderPwdManager::OnPwdOKButtonClicked() {
    if (_setsPin) {
        PlayerPrefsSetting::SetHiddenFilePassword(_curPwdStr);
    } else if (!PlayerPrefsSetting::VerifyHiddenFilePassword(_curPwdStr)) {
        return ShowRefusal();
    }
    ChannelScrollViewManager::Singleton()->SetShowHiddenFile(!_setsPin);
    Object().Require<PopupAnimation>().UnPopAnimation();
}

// With `12` entered, places 0 and 1 show digits, place 2 has the highlighted line and place 3 a
// plain one. OK works for 0 or 4 digits, not for 1 to 3; none is allowed because an empty entry
// removes the PIN.
void FileHiderPwdManager::SetCurPwdStr(std::string entry) {
    _curPwdStr = std::move(entry);
    const size_t length = _curPwdStr.size();
    for (size_t index = 0; index < PwdMaxLength; ++index) {
        const auto& [digit, line] = _slots.places[index];
        digit->SetText(index < length ? _curPwdStr.substr(index, 1) : "");
        line->Object().SetActive(index >= length);
        line->SetColor(index == length ? theme::AccentLight : theme::Track);
    }
    _slots.clear->SetDisabled(length == 0);
    _slots.backSpace->SetDisabled(length == 0);
    _slots.ok->SetDisabled(length != 0 && length != PwdMaxLength);
}

void FileHiderPwdManager::ShowPrompt() {
    _slots.title->SetText(_setsPin ? "Display Settings ShowHiddenFiles PW Set"_term
                                   : "Display Settings ShowHiddenFiles PW Input"_term);
    _slots.title->SetColor(theme::TextBright);
}

void FileHiderPwdManager::ShowRefusal() {
    SetCurPwdStr("");
    _slots.title->SetText("Display Settings ShowHiddenFiles PW Incorrect"_term);
    _slots.title->SetColor(theme::Danger);

    RectTransform& title = _slots.title->Object().Require<RectTransform>();
    const auto swing = [&title](float progress) {
        // The sine makes 10 half-waves while its height falls evenly from 10 to 0. At progress
        // 0.05 the title is at 9.5, and at 1 it is back at 0.
        title.SetAnchoredX(ShakeStrength * (1 - progress) *
                           std::sin(progress * ShakeSwings * std::numbers::pi_v<float>));
    };
    _shakeTweener.Kill();
    _shakeTweener =
        TweenProgress(title, "shake", ShakeSeconds, swing).SetEase(Ease::Linear).OnComplete([this] { ShowPrompt(); });
}

}  // namespace RidizuZO
