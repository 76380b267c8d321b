/*
 * Assembles the controller rig under one root: a device for each side, then the laser and the drop
 * that both sides share. All the visible parts start switched off, and it is left to the running
 * components to show them. VrControllerManager is added last because its constructor takes the
 * finished parts.
 */
#include "foundation/helpers/Device.h"
#include "input/devices/ControllerModel.h"
#include "input/devices/FlexLaserVisual.h"
#include "input/devices/PinchDrop.h"
#include "input/devices/QuestControllerLuminance.h"
#include "input/devices/TrackedHand.h"
#include "input/devices/VrControllerManager.h"
#include "input/handmenu/MainHandUIActionListener.h"

namespace RidizuZO {
namespace {

VrControllerManager::Device BuildDevice(SceneObject& rig, Side side, const std::shared_ptr<Material>& plastic) {
    const std::string name = side == Side::Left ? "Left" : "Right";
    auto& anchor = rig.AddChild(name + "HandAnchor");

    auto& controller = anchor.AddChild("Controller");
    controller.Add<MeshRenderer>(MakeControllerModel(HelperScript::GetDeviceInfo(), side), plastic);
    controller.SetActive(false);

    // The pointer pose hangs from the rig and not from the anchor, since it is given in tracking
    // space; under the anchor it would be moved twice.
    auto& hand = anchor.AddChild("Hand").Add<TrackedHand>(side, rig.AddChild(name + "PointerPose"));
    // Only the component is switched off, because the menu hangs from the same object and has a
    // switch of its own.
    hand.SetEnabled(false);

    auto& menu = hand.Object().AddChild("InterfaceOnTheHand" + name);
    BuildHandMenu(menu, side);
    menu.SetActive(false);

    return {.anchor = anchor, .controller = controller, .hand = hand, .handCanvas = menu};
}

}  // namespace

void BuildControllerRig(SceneObject& rig) {
    const auto plastic = Material::Lit();
    Sided<VrControllerManager::Device> devices{BuildDevice(rig, Side::Left, plastic),
                                               BuildDevice(rig, Side::Right, plastic)};

    auto& laser = rig.AddChild("Laser", BuildLaser);
    laser.SetActive(false);
    auto& drop = rig.AddChild("Cone").Add<PinchDrop>();
    drop.SetEnabled(false);

    rig.Add<QuestControllerLuminance>(plastic);
    rig.Add<VrControllerManager>(std::move(devices), laser.Require<FlexLaserVisual>(), drop);
}

}  // namespace RidizuZO
