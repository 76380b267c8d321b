/*
 * Each scroll event raises the sensitivity of the `ScrollRect`, and the end of the scrolling, or
 * the beginning of a drag, trades what was gained for a velocity and goes back to rest.
 */
#include "browser/lists/ScrollAcceleration.h"

#include "foundation/ActionManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "platform/ui/controls/ScrollRect.h"
#include "shell/MainProcedure.h"

namespace RidizuZO {
namespace {

constexpr float RestSensitivity = 12;
constexpr float TopSensitivity = 36;
constexpr float GrowthPerEvent = 0.015f;
constexpr float GlidePerGain = 100;

bool IsPalmUp() {
    const ZorvixInputMoudule* input = MainProcedure::Singleton()->InputModule();
    return input && input->IsHandsPalmup();
}

}  // namespace

void ScrollAcceleration::Awake() {
    _scrollRect = Object().Require<ScrollRect>();
    _scrollRect->scrollSensitivity = RestSensitivity;
    ActionManager::OnScrollEnd.Subscribe(this, &ScrollAcceleration::OnScrollEnd);
    ActionManager::OnBeginDrag.Subscribe(this, &ScrollAcceleration::OnScrollEnd);
}

void ScrollAcceleration::OnScroll(const PointerEvent& event) {
    if (_options.restsWhilePalmUp && IsPalmUp()) return;
    const float delta = event.scrollDelta.y;
    if (delta != 0) _scrollDirection = delta > 0 ? ScrollDirection::Up : ScrollDirection::Down;

    float& sensitivity = _scrollRect->scrollSensitivity;
    // Growth compounds: a delta of 1 takes 12 to 12.18, and the next one starts from there, up to
    // 36.
    sensitivity = std::min(sensitivity * (1 + std::abs(delta) * GrowthPerEvent), TopSensitivity);
    if (_options.brakesAtEnds && IsPastAnEnd()) sensitivity = RestSensitivity;
}

void ScrollAcceleration::OnScrollEnd() {
    // A sensitivity of 20 is a gain of 8 and gives a speed of 800, negative when scrolling up.
    // Without a gain the velocity becomes 0, which stops the content.
    const float gain = std::exchange(_scrollRect->scrollSensitivity, RestSensitivity) - RestSensitivity;
    _scrollRect->velocity = {0, gain * (_scrollDirection == ScrollDirection::Up ? -GlidePerGain : GlidePerGain)};
}

bool ScrollAcceleration::IsPastAnEnd() const {
    const float scrolled = _scrollRect->Content().AnchoredPosition().y;
    // Content 1000 high in a viewport of 400 may lie between 0 and 600. Content lower than the
    // viewport counts as past an end wherever it is.
    return scrolled < 0 || scrolled > _scrollRect->Content().Height() - _scrollRect->Viewport().Height();
}

}  // namespace RidizuZO
