#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/Component.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {
class ScrollRect;
}

namespace RidizuZO {

/// Speeds the scroll rect of its object up while the thumbstick is held, to three times its pace, and lets the content
/// glide on by as much as it had gained.
class ScrollAcceleration final : public Component, public IScrollHandler {
public:
    struct Options {
        bool restsWhilePalmUp = false;  ///< A hand that is making the system gesture gains no speed.
        bool brakesAtEnds = false;      ///< Content that is pushed past an end loses its speed at once.
    };

    explicit ScrollAcceleration(Options options) : _options(options) {}

    void OnScroll(const PointerEvent& event) override;

private:
    void Awake() override;
    void OnScrollEnd();
    bool IsPastAnEnd() const;

    Options _options;
    Ref<ScrollRect> _scrollRect;
    ScrollDirection _scrollDirection = ScrollDirection::Up;
};

}  // namespace RidizuZO
