#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Graphic;
}

/// Making, fading and placing objects of the interface. Main thread only.
namespace RidizuZO::HelperScript {

/// Instantiates the template under `parent`, and renames the instance if a name is given.
SceneObject& CreateSceneObject(const Template& recipe, SceneObject* parent, std::string_view name = {});

/// Activates the object and fades it in from nothing, by its canvas group, which is added when missing.
void SetActiveWithAnimation(SceneObject& object, float seconds);

/// Fades the object out from full opacity and then deactivates it, even if it was shown again meanwhile.
void SetDisActiveWithAnimation(SceneObject& object, float seconds, Action callback = {});

void SetColorAlpha(Graphic& graphic, float alpha);

struct KeyboardPose {
    Vector3 position;
    Vector3 angles;
};

/// Tilted for typing, `distance` in front of `rotationReference` in units of the other's depth scale, and lifted;
/// lifted less where the head's view would not show the keyboard whole.
KeyboardPose CalculateKeyboardTransform(const Transform& scaleReference, const Transform& rotationReference,
                                        float distance, float lift);

/// The same in front of the home interface.
KeyboardPose CalculateKeyboardTransformByInterfaceDirRootTrans(float distance, float lift);

/// Runs `routine`, and then calls `done` with what it threw, or with null.
Routine RunThrowingIterator(Routine routine, std::function<void(std::exception_ptr)> done);
RoutineHandle StartThrowingCoroutine(Component& owner, Routine routine, std::function<void(std::exception_ptr)> done);

}  // namespace RidizuZO::HelperScript
