#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Tween.h"
#include "youtube/YouTubeAccount.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

namespace RidizuZO {

class PopupAnimation;
class SpriteButton;

/// The device sign-in: the code that the local server reports and the address where the user enters it, with Copy,
/// Open in browser and Cancel. Its texts follow the server's for the whole run, shown or not. Main thread.
class YouTubeLoginMananger final : public Component {
public:
    struct Slots {
        Ref<Text> codeText;
        Ref<Text> browserUrlText;
        Ref<CanvasGroup> cover;  ///< Over the code until there is one.
        Ref<SceneObject> copyImage;
        Ref<SpriteButton> copyCodeButton;
        Ref<SpriteButton> browserButton;
        Ref<SpriteButton> cancelButton;
    };
    explicit YouTubeLoginMananger(Slots slots) : _slots(std::move(slots)) {}

    /// Pops the panel in and asks for a device sign-in, when nobody is signed in.
    void ShowYouTubeLoginUI();
    void HideYouTubeLoginUI();

    /// The code that was last copied.
    const std::string& CurrentCode() const { return _currentCode; }

private:
    void Awake() override;
    void OnEnable() override;
    void Refresh();
    void Copy();
    void OpenBrowser();

    Slots _slots;
    std::string _currentCode;
    Tween _coverFade;
    Ref<PopupAnimation> _popupAnimation;
};

/// Asks before signing out. Main thread.
class YouTubeSignOutMananger final : public Component {
public:
    YouTubeSignOutMananger(SpriteButton& cancel, SpriteButton& sure) : _cancelButton(cancel), _sureButton(sure) {}

    void ShowYouTubeSignOutUI();
    void HideYouTubeSignOutUI();

private:
    void Awake() override;

    Ref<SpriteButton> _cancelButton;
    Ref<SpriteButton> _sureButton;
    Ref<PopupAnimation> _popupAnimation;
};

/// Both panels, inactive, over the browser, shown as `YouTubeAccount` asks.
void BuildYouTubeAccountPanels(SceneObject& browser);

}  // namespace RidizuZO
