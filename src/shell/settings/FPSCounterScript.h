#pragma once

#include <string>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Text;
}

namespace RidizuZO {

/// The overlay with the version, the frame rates and the network speed. Its object follows the head.
class FPSCounterScript final : public Component {
public:
    explicit FPSCounterScript(Text& text);

    /// For markup: green near the display's rate, red well below it, and a blend from red to yellow between.
    static std::string RateColor(float rate, float displayRate);

private:
    void Update() override;
    void Refresh();

    Ref<Text> _text;
    std::string _hostAddress;
    double _lastUpdate = 0;
};

/// The template of the overlay, a root object.
void BuildDebugInfo(SceneObject& overlay);

}  // namespace RidizuZO
