/*
 * Keeps the one current headset and runs the parts of a frame that its forms share. `BeginFrame`
 * lets the form's `Poll` update the held input in place, derives stick buttons and edges by
 * comparing with a copy of the frame before, and then raises the events. Layers submitted during
 * the frame gather in a list, which `EndFrame` hands to `Present` and then empties, so a layer has
 * to be submitted again for each frame that shows it.
 */
#include "platform/headset/Headset.h"

#include <stdexcept>

#include "platform/render/GlContext.h"

namespace platform {
namespace {

Headset* current = nullptr;

void DeriveStickButtons(ControllerState& controller) {
    constexpr float Threshold = 0.5f;
    controller.buttons.Set(ControllerButton::StickUp, controller.stick.y > Threshold);
    controller.buttons.Set(ControllerButton::StickDown, controller.stick.y < -Threshold);
    controller.buttons.Set(ControllerButton::StickLeft, controller.stick.x < -Threshold);
    controller.buttons.Set(ControllerButton::StickRight, controller.stick.x > Threshold);
}

}  // namespace

std::array<EyeView, 2> EyeView::Pair(const FieldOfView& fieldOfView) {
    const Vector3 toRightEye(0.032f, 0, 0);
    return {EyeView{Eye::Left, {-toRightEye}, fieldOfView}, EyeView{Eye::Right, {toRightEye}, fieldOfView}};
}

Headset::Headset(std::string model) : _model(std::move(model)) {
    // Throwing before `current` is set keeps the first headset registered, since the destructor of
    // an object whose constructor threw does not run.
    if (current) throw std::logic_error("There is a headset already");
    current = this;
}

Headset::~Headset() {
    current = nullptr;
}

Headset& Headset::Current() {
    if (!current) throw std::logic_error("There is no headset");
    return *current;
}

bool Headset::IsPresent() {
    return current != nullptr;
}

std::shared_ptr<LayerSwapchain> Headset::CreateLayerSwapchain(const LayerDescription& description) {
    // Drawing and compositing take turns in one context, so one stage is enough.
    const TextureOptions options{.mipmaps = description.mipmaps && !GlContext::Current()->IsSoftware()};
    return std::make_shared<LayerSwapchain>(std::vector{Texture::Create(description.size, {}, options)});
}

void Headset::BeginFrame() {
    // The copy must come before `Poll`, which overwrites the held buttons that `Follow` needs for
    // its comparison.
    const InputState before = _input;
    Poll(_input);

    for (Side side : {Side::Left, Side::Right}) {
        DeriveStickButtons(_input.controllers[side]);
        _input.controllers[side].buttons.Follow(before.controllers[side].buttons);

        HandState& hand = _input.hands[side];
        // A hand with anything but a full set of 24 bones counts as untracked, so code that sees
        // `tracked` may index `bones` by any `HandBone`.
        hand.tracked = hand.tracked && hand.bones.size() == HandBoneCount;
        hand.buttons.Follow(before.hands[side].buttons);
    }
    _input.gamepad.buttons.Follow(before.gamepad.buttons);
    _input.keys.Follow(before.keys);

    OnInputRead.Raise();
    if (_input.userPresent != before.userPresent) (_input.userPresent ? OnMounted : OnUnmounted).Raise();
    if (_input.hasInputFocus != before.hasInputFocus) {
        (_input.hasInputFocus ? OnInputFocusAcquired : OnInputFocusLost).Raise();
    }
    // The flag is cleared before the handlers run, so one note from `Poll` raises the event once.
    if (std::exchange(_recentered, false)) OnRecentered.Raise();
}

void Headset::EndFrame() {
    Present(_layers);
    _layers.clear();
}

}  // namespace platform
