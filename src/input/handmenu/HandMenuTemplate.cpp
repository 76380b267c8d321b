/*
 * Builds the button menu that floats above a palm and hands its parts to the listeners that run
 * it. HandButton makes one round button with its ring, its two nested touch zones and perhaps a
 * tip. BuildHandMenu lays out four of these in the first level and three in a second level that
 * starts hidden. Left and right differ only in the sign of the pose.
 */
#include "input/handmenu/HandUIActionListener.h"
#include "input/handmenu/HandUICollider.h"
#include "input/handmenu/MainHandUIActionListener.h"
#include "platform/ui/graphics/Canvas.h"
#include "shell/theme/Builders.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

using Kind = HandUIActionListener::Kind;

// Diameter and the zones are in canvas units, 64 of them being 3.2 cm. AlongHand and AbovePalm
// place the menu itself and are not scaled by this.
constexpr float MetresPerUnit = 0.0005f;
constexpr float Diameter = 64;
constexpr float Pitch = Diameter + theme::Gap;
constexpr float AlongHand = 0.08f;
constexpr float AbovePalm = 0.06f;
constexpr int SortingOrder = 900;

// Deep enough that a button does not leave the finger as it rises.
const Vector3 OuterZone{Pitch, Pitch, 160};
const Vector3 InnerZone{Diameter, Diameter, 56};

HandUIActionListener& HandButton(SceneObject& parent, const std::string& name, Vector2 cell, IconName icon,
                                 const Term& tip, Kind kind = Kind::Plain) {
    // A canvas is seen from its -z, and a button rises along its own z.
    auto& seat = Area(parent, name + "Seat", {.size = Vector2(Diameter), .offset = cell * Pitch});
    // The seat does not move with the button, which therefore rests at local z 0 whatever its
    // cell.
    seat.SetLocalScale({1, 1, -1});

    HandUIActionListener::Slots slots;
    slots.background = Box(seat, name, Whole, {.color = theme::Surface, .radius = theme::Round});
    SceneObject& button = slots.background->Object();
    slots.icon = Icon(button, "Image", icon);

    slots.processCircle = Box(button, "ProcessCircle");
    slots.processCircle->SetSprite(BoxShape{.radius = theme::Round, .border = 4, .isHollow = true});
    slots.processCircle->SetFillMethod(FillMethod::Clockwise);

    slots.outside = button.AddChild("IconOutsideCollider").Add<HandUICollider>(OuterZone);
    // Both zones hang below the button, so they rise with it.
    slots.inside = slots.outside->Object().AddChild("IconInsideCollider").Add<HandUICollider>(InnerZone);

    // Without a tip, both tip slots stay empty, so TipText must not be called on such a button;
    // HandMore is one.
    if (!tip.IsEmpty()) {
        // Every tip shows in one place above the menu, where the finger does not hide it.
        slots.tipText = Badge(parent, name + "Tip", {.offset = {0, 2.8f * Pitch}}, theme::Surface);
        slots.tipText->SetText(tip);
        slots.tip = slots.tipText->Object().Parent()->Add<UIAnimations>();
    }
    return button.Add<HandUIActionListener>(kind, std::move(slots));
}

}  // namespace

void BuildHandMenu(SceneObject& menu, Side side) {
    const float handedness = side == Side::Left ? 1 : -1;
    const Vector3 fingers = axis::Right * handedness;
    const Vector3 palm = axis::Up * handedness;
    menu.Add<Canvas>(Canvas::Options{.sortingOrder = SortingOrder});
    // The canvas looks into the palm with its top towards the fingers, so higher rows lie nearer
    // the fingertips. For the right hand both directions are negated.
    menu.SetLocalPose({fingers * AlongHand + palm * AbovePalm, LookRotation(-palm, fingers)});
    menu.SetLocalScale(MetresPerUnit);

    MainHandUIActionListener::Slots slots;
    slots.backward =
        HandButton(menu, "HandBackward", {-1, 0}, "fast_rewind"_icon, "Hand Mini Bar Backward"_term, Kind::Held);
    slots.play = HandButton(menu, "HandPlay", {0, 0}, "pause"_icon, "Hand Mini Bar Pause"_term);
    slots.forward =
        HandButton(menu, "HandForward", {1, 0}, "fast_forward"_icon, "Hand Mini Bar Forward"_term, Kind::Held);
    slots.firstLevel = HandButton(menu, "HandMore", {0, 1}, "expand_less"_icon, {});

    auto& more = Area(menu, "Level2Menu");
    slots.recenter = HandButton(more, "HandRecenter", {-1, 2}, theme::icons::Recenter, "Hand Mini Bar Recenter"_term);
    slots.home = HandButton(more, "HandHome", {0, 2}, theme::icons::Home, "Hand Mini Bar Home"_term);
    slots.lock = HandButton(more, "HandLock", {1, 2}, "lock"_icon, "Hand Mini Bar NoPinch"_term, Kind::Lock);
    more.SetActive(false);
    slots.level2Menu = more;

    // The listener comes last, because its Awake subscribes to the buttons in these slots.
    menu.Add<MainHandUIActionListener>(std::move(slots));
}

}  // namespace RidizuZO
