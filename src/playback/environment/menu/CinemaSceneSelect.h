#pragma once

#include "shell/menu/MainButtonBehaviour.h"

namespace RidizuZO {

/// The main button that opens and closes the scene menu. It shows only while an environment can: with a flat picture,
/// and outside passthrough. Its object must start active.
class CinemaSceneSelect final : public MainButtonBehaviour {
public:
    CinemaSceneSelect() : MainButtonBehaviour(MainButtonClickType::Cinema) {}

private:
    void Awake() override;
    void OnButtonClicked() override;

    void RefreshVisibility();
    void OnLockFrameChanged(bool isLocked);
};

}  // namespace RidizuZO
