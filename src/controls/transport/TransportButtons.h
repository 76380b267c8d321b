#pragma once

#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

// The plain parts of the play panel. A guest of a room finds those that change playback disabled.

namespace RidizuZO {

/// Plays, pauses, or starts a finished medium again; its icon says which.
class ButtonPlayPauseScript final : public SpriteButtonBehaviour {
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    void ShowState(VideoplayerState state);
};

/// Steps through the play list. All of these together take one click a second.
class NextMediaButtonScript final : public SpriteButtonWithTipBehaviour {
public:
    explicit NextMediaButtonScript(bool isNextButton) : _isNextButton(isNextButton) {}

private:
    void OnEnable() override;
    void OnButtonClicked() override;

    static inline double _lastClickTime = 0;
    bool _isNextButton;
};

/// Keeps the name of the medium in its object's text.
class VideoNameScript final : public Component {
    void Awake() override;
    void ShowName();
};

/// Keeps the length of the medium in its object's text or, after a click, the time that is left.
class VideoLengthTextScript final : public SpriteButtonBehaviour {
    void Update() override;
    void OnButtonClicked() override;
};

/// The ground of the play panel: a click on it closes the open menu.
class PlayPanelScripts final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
