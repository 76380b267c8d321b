#pragma once

#include <cstdint>

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Text;
}

/// The two entries of the settings panel that remove stored data. Neither touches a file of the user's.
namespace RidizuZO {

/// A button that asks before it acts.
class ConfirmedButton : public SpriteButtonBehaviour {
public:
    struct ClearPanel {
        Ref<SceneObject> object;  ///< Starts inactive.
        Ref<SpriteButton> noButton;
        Ref<SpriteButton> yesButton;
    };

protected:
    explicit ConfirmedButton(ClearPanel panel) : _clearPanel(std::move(panel)) {}

    /// The panel is fading out by then.
    virtual void OnClearPanelYesClick() = 0;

private:
    void Awake() final;
    void OnDisable() final;
    void OnButtonClicked() final;

    /// Gives whether the panel was open. Back closes it too.
    bool OnClearPanelNoClick();

    ClearPanel _clearPanel;
    bool _isAsking = false;
};

/// Shows the size of the library and the logs. It empties the thumbnail tables and deletes every log but today's.
class CacheSettingScript final : public ConfirmedButton {
public:
    CacheSettingScript(ClearPanel panel, Text& cacheSizeText);

    /// In bytes.
    static std::int64_t CacheLength();

private:
    void OnEnable() override { ShowSize(); }
    void OnClearPanelYesClick() override;
    void ShowSize();

    Ref<Text> _cacheSizeText;
};

/// Erases every setting, marks the rest of the app's data for deletion at the next start, and quits.
class FactoryResetScript final : public ConfirmedButton {
public:
    explicit FactoryResetScript(ClearPanel panel) : ConfirmedButton(std::move(panel)) {}

private:
    void OnClearPanelYesClick() override;
};

}  // namespace RidizuZO
