/*
 * Places, sizes and shows the dot or ring at the end of the laser, taking the ray and its depth
 * from the input module every frame. The two Show methods only pick a sprite and a scale factor,
 * which the next Update multiplies with the module's own scale. Update then asks NeedShowPointer
 * whether to draw the image, so visibility is decided afresh each frame.
 */
#include "input/pointer/ZorvixPointer.h"

#include "input/Context.h"
#include "input/devices/VrControllerManager.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "pcstream/PlayerAPILauncher.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {
namespace {

constexpr float Diameter = 100;
constexpr int SortingOrder = 1000;

// The dark rim keeps the dot in sight on a white picture.
const BoxShape PointerImageForController{.radius = Diameter, .border = 16, .borderColor = Color::Grey(0, 0.6f)};
const BoxShape PointerImageForHand{.radius = Diameter, .border = 14, .isHollow = true};

}  // namespace

ZorvixPointer::ZorvixPointer(Image& pointerImage) : _pointerImage(pointerImage) {}

void ZorvixPointer::SingletonAwake() {
    // Hidden until the first Update has given it a pose.
    _pointerImage->SetEnabled(false);
}

void ZorvixPointer::ShowForController() {
    _pointerImage->SetSprite(PointerImageForController);
    _scaleMultiplier = BaseScale;
}

void ZorvixPointer::ShowForHand(float openness) {
    _pointerImage->SetSprite(PointerImageForHand);
    // The factor is 0.02 at openness 1, 0.015 at 0.5 and 0.01 at 0, which equals the dot's, so
    // changing to the dot makes no jump in size.
    _scaleMultiplier = BaseScale * (1 + openness);
}

void ZorvixPointer::Update() {
    const ZorvixInputMoudule& module = input::Module();
    Object().SetWorldPose({Position(), module.PointerRotation()});
    Object().SetLocalScale(module.PointerScale() * _scaleMultiplier);
    _pointerImage->SetEnabled(NeedShowPointer());
}

float ZorvixPointer::Depth() const {
    const ZorvixInputMoudule& module = input::Module();
    const bool ridesOnScreen = module.RayTransform() && !input::IsAtHome() && input::IsFlatContent() &&
                               SourceInputManager::Singleton()->IsDraggingScreen();
    if (!ridesOnScreen) return module.PointerDepth();
    // Measured to the screen's own position, so the reticle keeps pace as the drag moves the
    // screen nearer or farther.
    return glm::distance(module.RayTransform()->Position(),
                         VideoTextureManager::Singleton()->PlaneMeshTrs().Position());
}

Vector3 ZorvixPointer::Position() const {
    const SceneObject* origin = input::Module().RayTransform();
    return origin ? origin->Position() + origin->Forward() * Depth() : Vector3();
}

bool ZorvixPointer::NeedShowPointer() const {
    // With both launcher flags set, its answer is final, and neither the ray nor dragging is
    // looked at.
    if (PlayerAPILauncher::High_status && PlayerAPILauncher::Control_status) {
        return PlayerAPILauncher::NeedShowPointerWhenControl();
    }
    const ZorvixInputMoudule& module = input::Module();
    if (!module.RayTransform() || input::IsCustomDragging()) return false;

    const VrControllerManager& devices = *VrControllerManager::Singleton();
    // This comes before the origin test, so a laser from the headset isn't ruled out for starting
    // at the very origin.
    if (module.IsLaserOnHeadSet()) return devices.NeedShowController();
    // A ray from the very origin is one that was never tracked, or that of a mouse, which has its own cursor.
    const bool isCursor = Headset::Current().Controller(module.LaserSide()).isCursor;
    if (isCursor || glm::length(module.RayTransform()->Position()) < 1e-5f) return false;
    if (module.IsHandsActive()) return devices.NeedShowDrop();
    return module.LaserRoot() != ZorvixInputMoudule::ControllerType::None &&
           devices.NeedShowController(module.LaserSide());
}

void BuildPointer(SceneObject& pointer) {
    pointer.Add<Canvas>(Canvas::Options{.sortingOrder = SortingOrder});
    auto& image = pointer.AddChild("PointerImage").Add<Image>(PointerImageForController);
    RectOf(image).SetSize(Vector2(Diameter));
    pointer.Add<ZorvixPointer>(image);
}

}  // namespace RidizuZO
