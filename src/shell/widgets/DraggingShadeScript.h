#pragma once

#include "foundation/ActionManager.h"
#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Sits on the shade that is shown while the video sphere is dragged. Its object starts active, and hides itself.
class DraggingShadeScript final : public SceneSingleton<DraggingShadeScript> {
public:
    void ShowDraggingShade(bool show) { Object().SetActive(show); }

private:
    void SingletonAwake() override {
        ActionManager::OnCurrentMediaFileChanged.Subscribe(this, [this] { ShowDraggingShade(false); });
        ShowDraggingShade(false);
    }
};

}  // namespace RidizuZO
