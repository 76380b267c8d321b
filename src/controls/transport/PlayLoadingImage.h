#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// The spinner that turns while a medium opens.
class PlayLoadingImage final : public SceneSingleton<PlayLoadingImage> {
public:
    void ShowLoadingImage(bool show);

    /// While it is, the player's own buffering spinner stays hidden.
    bool IsShowingLoadingImage() const { return _showLoadingImage; }

private:
    void SingletonAwake() override { Object().SetActive(false); }
    void Update() override;

    bool _showLoadingImage = false;
};

}  // namespace RidizuZO
