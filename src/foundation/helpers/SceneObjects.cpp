#include "foundation/helpers/SceneObjects.h"

#include "foundation/LogHelper.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO::HelperScript {
namespace {

constexpr float KeyboardTilt = 18;
/// Half the height of either keyboard's body, 560 units at its scale, in metres.
constexpr float KeyboardHalfHeight = 0.2f;
/// How far above the lower border of the view the keyboard's lower edge stays.
constexpr float ViewMarginDegrees = 3;

Tween Fade(SceneObject& object, float from, float to, float seconds) {
    auto& group = object.GetOrAdd<CanvasGroup>();
    group.SetAlpha(from);
    object.SetActive(true);
    return TweenAlpha(group, to, seconds);
}

/// Raises a keyboard whose lower edge would hang below what the head sees while it looks level, as in a window,
/// whose view is narrower than a headset's: there the keyboard stays whole, and stays under the panel it types into.
Vector3 KeptInView(Vector3 position) {
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera) return position;
    const Vector3 eye = camera->Object().Position();
    // Tilted back for typing, the keyboard's lower edge is its nearest.
    const float tilt = glm::radians(KeyboardTilt);
    const Vector3 edge = position - Vector3(0, KeyboardHalfHeight * std::cos(tilt), 0);
    const float distance = glm::length(Vector2(edge.x - eye.x, edge.z - eye.z)) - KeyboardHalfHeight * std::sin(tilt);
    const float lowest = std::atan(-camera->fieldOfView.down) - glm::radians(ViewMarginDegrees);
    const float lowestY = eye.y - std::max(distance, 0.f) * std::tan(std::max(lowest, 0.f));
    if (edge.y < lowestY) position.y += lowestY - edge.y;
    return position;
}

}  // namespace

SceneObject& CreateSceneObject(const Template& recipe, SceneObject* parent, std::string_view name) {
    SceneObject& instance = Instantiate(recipe, parent);
    if (!name.empty()) {
        LogHelper::Debug("CreateSceneObject: {}", name);
        instance.SetName(std::string(name));
    }
    return instance;
}

void SetActiveWithAnimation(SceneObject& object, float seconds) {
    Fade(object, 0, 1, seconds);
}

void SetDisActiveWithAnimation(SceneObject& object, float seconds, Action callback) {
    Fade(object, 1, 0, seconds).OnComplete([&object, callback = std::move(callback)] {
        object.SetActive(false);
        if (callback) callback();
    });
}

void SetColorAlpha(Graphic& graphic, float alpha) {
    graphic.SetAlpha(alpha);
}

KeyboardPose CalculateKeyboardTransform(const Transform& scaleReference, const Transform& rotationReference,
                                        float distance, float lift) {
    const Vector3 towardsUser = -rotationReference.Forward() * scaleReference.LocalScale().z * distance;
    const Vector3 angles = rotationReference.EulerAngles();
    return {KeptInView(rotationReference.Position() + towardsUser + Vector3(0, lift, 0)),
            {KeyboardTilt, angles.y, angles.z}};
}

KeyboardPose CalculateKeyboardTransformByInterfaceDirRootTrans(float distance, float lift) {
    const SceneObject& browser = *InterfaceAnimation::Singleton()->InterfaceDirRootTrans;
    return CalculateKeyboardTransform(browser, browser, distance, lift);
}

Routine RunThrowingIterator(Routine routine, std::function<void(std::exception_ptr)> done) {
    std::exception_ptr failure;
    try {
        co_await std::move(routine);
    } catch (...) {
        failure = std::current_exception();
    }
    done(failure);
}

RoutineHandle StartThrowingCoroutine(Component& owner, Routine routine, std::function<void(std::exception_ptr)> done) {
    return owner.StartRoutine(RunThrowingIterator(std::move(routine), std::move(done)));
}

}  // namespace RidizuZO::HelperScript
