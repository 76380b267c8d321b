/*
 * Shows the local time on a button. The text is rewritten on enable, at a fixed interval, when the
 * headset reports that it is mounted, and after a click that flips the stored 12 or 24 hour
 * setting. Each of these goes through `Refresh`.
 */
#include "shell/widgets/TimeDisplayButton.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/headset/Headset.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

// The label can therefore be about three seconds late in showing a new minute.
constexpr float RefreshSeconds = 3;

}  // namespace

TimeDisplayButton::TimeDisplayButton(Text& text, bool isEnforce24Hour)
    : _text(text), _isEnforce24Hour(isEnforce24Hour) {}

std::string TimeDisplayButton::Format(const std::tm& time, bool is24Hour) {
    if (is24Hour) return fmt::format("{}:{:02}", time.tm_hour, time.tm_min);
    // The hour runs from 1 to 12: 0 gives 11 + 1 = 12 AM, 12 gives 12 PM and 13 gives 0 + 1 = 1
    // PM.
    return fmt::format("{}:{:02} <size=22>{}</size>", (time.tm_hour + 11) % 12 + 1, time.tm_min,
                       time.tm_hour < 12 ? "AM" : "PM");
}

void TimeDisplayButton::Awake() {
    SpriteButtonBehaviour::Awake();
    Headset::Current().OnMounted.Subscribe(this, &TimeDisplayButton::Refresh);
}

void TimeDisplayButton::Update() {
    _refreshTimer += Clock::DeltaTime();
    if (_refreshTimer >= RefreshSeconds) Refresh();
}

void TimeDisplayButton::OnButtonClicked() {
    // An enforced clock would look the same after the click, while the stored setting had changed.
    if (_isEnforce24Hour) return;
    PlayerPrefsSetting::SetIsShow24Hour(!PlayerPrefsSetting::GetIsShow24Hour());
    Refresh();
}

void TimeDisplayButton::Refresh() {
    // Whatever caused the refresh, the next timed one is a full interval away.
    _refreshTimer = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    _text->SetText(Format(local, _isEnforce24Hour || PlayerPrefsSetting::GetIsShow24Hour()));
}

TimeDisplayButton& ClockButton(Node parent, std::string name, const Place& place, bool isEnforce24Hour) {
    SceneObject& object = AddPlaced(parent, std::move(name), place, {Fit, theme::Target});
    AsRow(object, {.padding = {theme::Gap, 0}, .align = Anchor::Center}).Add<Image>(BoxShape{.radius = theme::Round});
    object.Add<SpriteButton>(isEnforce24Hour ? theme::InvisibleColors : theme::GhostColors);
    Text& text =
        Label(object, "Text", {}, {}, {.style = theme::Strong.In(theme::TextColor), .shrinks = true, .markup = true});
    // Added after the button, which its `Awake` requires on the same object.
    return object.Add<TimeDisplayButton>(text, isEnforce24Hour);
}

}  // namespace RidizuZO
