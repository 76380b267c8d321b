#include "foundation/helpers/SceneObjects.h"

#include "foundation/LogHelper.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO::HelperScript {
namespace {

constexpr float KeyboardTilt = 18;

Tween Fade(SceneObject& object, float from, float to, float seconds) {
    auto& group = object.GetOrAdd<CanvasGroup>();
    group.SetAlpha(from);
    object.SetActive(true);
    return TweenAlpha(group, to, seconds);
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
    return {rotationReference.Position() + towardsUser + Vector3(0, lift, 0), {KeyboardTilt, angles.y, angles.z}};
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
