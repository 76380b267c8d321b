/*
 * Blackens the view in one of two ways, with a box round the head or through the overlay layers,
 * and chooses between them at the start of each fade. On the box's path a tween drives SetAlpha,
 * which keeps _alpha and the material in step.
 */
#include "playback/environment/ScreenFadeScript.h"

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "playback/layers/OverlayLayerManager.h"

namespace RidizuZO {

ScreenFadeScript::ScreenFadeScript(MeshRenderer& fadeImage, SceneObject& fadeOverlayImage)
    : _fadeImage(fadeImage), _fadeOverlayImage(fadeOverlayImage) {}

void ScreenFadeScript::SingletonAwake() {
    SetAlpha(0);
    OverlayLayerManager::Singleton()->CreateImageScreen(*_fadeOverlayImage);
}

Routine ScreenFadeScript::FadeOut() {
    return FadeByFittingPath(1, 0.5f);
}

Routine ScreenFadeScript::FadeIn() {
    return FadeByFittingPath(0, 1);
}

Routine ScreenFadeScript::FadeByFittingPath(float endAlpha, float fadeTime) {
    OverlayLayerManager& layers = *OverlayLayerManager::Singleton();
    return layers.UseOverlay() && layers.UseOverlayUI() ? layers.ScreenFade(endAlpha, fadeTime)
                                                        : Fade(endAlpha, fadeTime);
}

Routine ScreenFadeScript::Fade(float endAlpha, float fadeTime) {
    // Two live tweens would both write _alpha, so the old one is ended first.
    _fadeTweener.Kill();
    _fadeTweener =
        TweenValue(
            *this, "alpha", [this] { return _alpha; }, [this](float alpha) { SetAlpha(alpha); }, endAlpha, fadeTime)
            .SetEase(Ease::InOutQuad);
    // Waits for the full time given, even if a later fade has killed this tween meanwhile.
    co_await Delay(fadeTime);
}

// An alpha of 0.5 leaves grey 0.5, about 0.214 in linear light, so the material gets an alpha of
// about 0.786. At 0 the box is not drawn at all.
void ScreenFadeScript::SetAlpha(float alpha) {
    _alpha = alpha;
    _fadeImage->SetEnabled(alpha > 0);
    // Blending is in linear light, in which half of white still looks bright.
    _fadeImage->material->SetColor("_Color", Color::Black().WithAlpha(1 - Color::Grey(1 - alpha).Linear().r));
}

void BuildScreenFadeCanvas(SceneObject& canvas) {
    // A box round the head covers any field of view.
    const auto black = Material::Unlit();
    // The eye is inside the box, so its inner faces must not be culled, and without a depth test
    // nothing nearer can show through.
    black->state = {.queue = queue::Overlay + 1000,
                    .blend = BlendMode::Alpha,
                    .cull = CullMode::Off,
                    .depthTest = false,
                    .depthWrite = false};
    auto& image = canvas.Add<MeshRenderer>(Mesh::Create(shapes::Box(Vector3(1))), black);

    SceneObject& carrier = canvas.AddChild("FadeOverlayImage");
    carrier.SetLocalPosition(axis::Forward * 0.5f);
    carrier.SetLocalScale(6);
    canvas.Add<ScreenFadeScript>(image, carrier);
}

}  // namespace RidizuZO
