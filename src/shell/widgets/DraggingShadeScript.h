#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Darkens the edge of the view while the video sphere is dragged, since a whole world that turns makes people dizzy.
class DraggingShadeScript final : public SceneSingleton<DraggingShadeScript> {
public:
    void ShowDraggingShade(bool show);

private:
    void SingletonAwake() override;
};

/// The template of the shade, which hides itself when it wakes and moves to the head when it is shown.
void BuildDraggingShade(SceneObject& shade);

}  // namespace RidizuZO
