#pragma once

#include "foundation/Prelude.h"
#include "foundation/SceneSingleton.h"
#include "platform/scene/Tween.h"

namespace platform {
class MeshRenderer;
}

namespace RidizuZO {

/// Darkens the whole view while the surroundings change. Its routines run on whoever awaits or starts them:
///
///     co_await ScreenFadeScript::Singleton()->FadeOut();
///     ...
///     StartRoutine(ScreenFadeScript::Singleton()->FadeIn());
class ScreenFadeScript final : public SceneSingleton<ScreenFadeScript> {
public:
    /// `fadeOverlayImage` carries the compositor layer that does the fading while the picture is on a layer too.
    ScreenFadeScript(MeshRenderer& fadeImage, SceneObject& fadeOverlayImage);

    /// To black, in half a second.
    Routine FadeOut();

    /// Back, in a second.
    Routine FadeIn();

    /// Takes over from a fade that is running.
    Routine Fade(float endAlpha, float fadeTime);

    /// 0 for a clear view, 1 for a black one.
    float Alpha() const { return _alpha; }

private:
    void SingletonAwake() override;

    Routine FadeByFittingPath(float endAlpha, float fadeTime);
    void SetAlpha(float alpha);

    Ref<MeshRenderer> _fadeImage;
    Ref<SceneObject> _fadeOverlayImage;
    Tween _fadeTweener;
    float _alpha = 0;
};

/// The template of "ScreenFadeCanvas", for a child of the centre eye. It starts clear, draws over everything else and
/// stops no ray.
void BuildScreenFadeCanvas(SceneObject& canvas);

}  // namespace RidizuZO
