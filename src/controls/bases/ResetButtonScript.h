#pragma once

#include <vector>

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// Resets every control on and below the given objects, shown or not, in order.
class ResetButtonScript final : public SpriteButtonBehaviour {
public:
    explicit ResetButtonScript(std::vector<Ref<SceneObject>> resetList) : _resetList(std::move(resetList)) {}

private:
    void OnButtonClicked() override;

    std::vector<Ref<SceneObject>> _resetList;
};

}  // namespace RidizuZO
