#pragma once

#include <array>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/scene/Tween.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;

/// The PIN pad that guards hidden folders. What it is for is decided when it appears:
///
/// - While hidden folders are shown, OK makes the entry the PIN (an empty one removes the PIN) and withholds them.
/// - Otherwise OK shows them if the entry is the PIN, and shakes the title if it is not. Attempts are not limited.
class FileHiderPwdManager final : public SceneSingleton<FileHiderPwdManager> {
public:
    static constexpr size_t PwdMaxLength = 4;

    /// The place of one digit, which shows a line until the digit is entered.
    struct Place {
        Ref<Text> digit;
        Ref<Image> line;
    };
    struct Slots {
        Ref<Text> title;
        Ref<Text> hint;
        std::array<Place, PwdMaxLength> places;
        Ref<SpriteButton> clear;
        Ref<SpriteButton> backSpace;
        Ref<SpriteButton> ok;
    };

    explicit FileHiderPwdManager(Slots slots) : _slots(std::move(slots)) {}

    void InputKeyItem(NumberType key);
    void OnPwdOKButtonClicked();

    const std::string& CurPwdStr() const { return _curPwdStr; }

private:
    void OnEnable() override;
    void OnDisable() override;

    void SetCurPwdStr(std::string entry);
    void ShowPrompt();
    void ShowRefusal();

    Slots _slots;
    bool _setsPin = false;
    std::string _curPwdStr;
    Tween _shakeTweener;
};

}  // namespace RidizuZO
