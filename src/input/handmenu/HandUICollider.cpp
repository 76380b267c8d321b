/*
 * Tests the fingertips against the box in each update, in the object's own space, and raises an
 * event only when the answer changes.
 */
#include "input/handmenu/HandUICollider.h"

#include "input/devices/TrackedHand.h"

namespace RidizuZO {

void HandUICollider::Update() {
    const bool isTouched = std::ranges::any_of(TrackedHand::FingerTips(), [this](Vector3 tip) {
        return glm::all(glm::lessThanEqual(glm::abs(Object().InverseTransformPoint(tip)), _size / 2.0f));
    });
    if (std::exchange(_isTouched, isTouched) != isTouched) (isTouched ? OnEnter : OnExit).Raise();
}

}  // namespace RidizuZO
