#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The folder menu's entry that hides, or shows again, the local folder being browsed. Inside a hidden tree it is
/// disabled, and says so.
///
/// It goes on a `MenuItem` that has an icon and keeps its selection, and sets caption and icon whenever it appears.
class HiddenDirectoryButton final : public SpriteButtonBehaviour {
private:
    void OnEnable() override;
    void OnButtonClicked() override;

    void ShowState(bool needAnimation);

    bool _isDirectoryHidden = false;
};

}  // namespace RidizuZO
