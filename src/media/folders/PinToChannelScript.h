#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The folder menu's entry that pins the folder being browsed to the channel list, or un-pins it: a folder of the
/// storage, of a USB drive or of a network server. The Shortcut channel shows while any folder is pinned.
///
/// It goes on a `MenuItem` that keeps its selection, and sets the caption whenever it appears.
class PinToChannelScript final : public SpriteButtonBehaviour {
private:
    void OnEnable() override;
    void OnButtonClicked() override;

    void ShowState(bool needAnimation);

    bool _isShortCutDirectory = false;
};

}  // namespace RidizuZO
