/*
 * Draws the battery level as an outlined case with a fill, or with a bolt while charging, and
 * gives the number in a hover tip. Battery reports repaint and reveal it, while a change to or
 * from the home interface sets how long the tip waits.
 */
#include "shell/widgets/ShowCurrentPower.h"

#include "foundation/ActionManager.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr int LowLevel = 20;
constexpr float TipDelayInPlay = 1;

const Vector2 CaseSize{36, 22};
const Vector2 TerminalSize{3, 8};

}  // namespace

void ShowCurrentPower::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    _clickNeedHideTips = false;
    _animationDelayTime = 0;
    ActionManager::OnBatteryValueChanged.Subscribe(this, &ShowCurrentPower::ShowBatteryValue);
    ActionManager::OnIsHomeInterfaceChange.Subscribe(
        this, [this](bool isHome) { _animationDelayTime = isHome ? 0 : TipDelayInPlay; });
    // Comes after the subscriptions, since a report is what shows the object again.
    Object().SetActive(false);
}

void ShowCurrentPower::ShowBatteryValue(int value) {
    // Stores the new value and skips a repeated one. The stored value starts at 0, so a first
    // report of 0 leaves the indicator hidden.
    if (std::exchange(_lastBatteryValue, value) == value) return;
    // For example, -80 is 80% and charging, with the bolt shown, while 15 is a low level with the
    // fill at 0.15. A level of exactly 20 still counts as low.
    const bool isCharging = value < 0;
    const int level = std::abs(value);
    const Color color = isCharging ? theme::Success : level <= LowLevel ? theme::Danger : theme::TextColor;
    _slots.number->SetText(fmt::format("{}%", level));
    _slots.outline->SetColor(color);
    _slots.fill->SetColor(color);
    _slots.fill->SetFillAmount(level / 100.0f);
    _slots.fill->Object().SetActive(!isCharging);
    _slots.bolt->Object().SetActive(isCharging);
    Object().SetActive(true);
}

ShowCurrentPower& BatteryIndicator(Node parent, std::string name, const Place& place) {
    SceneObject& object = AddPlaced(parent, std::move(name), place, {theme::Target, theme::Target});
    object.Add<SpriteButton>(theme::InvisibleColors, SpriteButtonOptions{.audioType = ButtonAudioType::Silent});
    auto& outline =
        Area(object, "Icon", {.size = CaseSize}).Add<Image>(BoxShape{.radius = 6, .border = 2.5f, .isHollow = true});
    // Not among the slots, so it keeps its muted colour when `ShowBatteryValue` recolours the
    // case.
    Box(outline, "Terminal", {.size = TerminalSize, .anchor = Anchor::Right, .offset = {TerminalSize.x + 1, 0}},
        {.color = theme::TextMuted});
    return object.Add<ShowCurrentPower>(
        ShowCurrentPower::Slots{.outline = outline,
                                .fill = Box(outline, "Fill", {.margin = 5}, {.radius = 2}),
                                .bolt = Icon(outline, "Bolt", "bolt"_icon, {.size = {CaseSize.y - 4}}, theme::Success),
                                .number = HoverTip(object, {})});
}

}  // namespace RidizuZO
