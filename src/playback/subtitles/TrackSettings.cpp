// The two pages behind the tracks panel's settings button.

#include "controls/options/TrackButtons.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/subtitles/SubtitleUpdateScript.h"
#include "playback/subtitles/TracksPanel.h"
#include "shell/InterfaceAnimation.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

// The chosen size lives in SubtitleUpdateScript and not in the buttons. GetCurrentType reads it
// there, and SetCurrentType writes back the size that its own button was made with, so the five
// tabs share one value.
class SubtitleTextsizeItemScript final : public GroupSpriteButtonBehaviour<SubtitleSizeItem> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    SubtitleSizeItem GetCurrentType() override { return SubtitleUpdateScript::Singleton()->TextSizeType(); }
    void SetCurrentType() override { SubtitleUpdateScript::Singleton()->SetTextSizeType(_currentButtonType); }
};

/// Another track starts without a delay.
class SubtitleOffsetButton final : public BaseOffsetButton {
public:
    using BaseOffsetButton::BaseOffsetButton;

private:
    void Awake() override {
        BaseOffsetButton::Awake();
        // Only the reset button subscribes. A row has five buttons of this class, four steps and
        // one reset, and a change of track is to clear the offset once, not five times.
        if (IsResetButton()) VideoPlayerCtrl::OnCurSubtitleIdChanged.Subscribe(this, [this] { ClearOffset(); });
    }

    // The player holds the offset, so the buttons of a row work on one value and keep no copy
    // here.
    void SetCurVideoOffset(float value) override { VideoPlayerCtrl::Singleton()->SetSubtitleOffsetTime(value); }
    float GetCurVideoOffset() override { return VideoPlayerCtrl::Singleton()->SubtitleOffsetTime(); }
};

/// A page gives way to any panel of the player, and Back brings the play panel.
class TimeOffsetSettingScript final : public BackEventBehaviour {
public:
    bool OnBackButtonClick() override {
        // Back asks for the play panel alone and does not touch the page; hiding it is the work of
        // the handler set in Awake.
        InterfaceAnimation::Singleton()->SetIsPlayUIShow(true);
        return true;
    }

private:
    void Awake() override {
        // Subscribing in Awake makes one subscription for the page's life, however often the page
        // is shown and hidden.
        ActionManager::OnSettingPanelShow.Subscribe(this, [this] { Object().SetActive(false); });
    }
};

/// The page lies low, where the play panel was, so that the subtitles that it changes stay in sight. It is wide
/// enough for the five sizes and the label beside them in every language ("Крошечный", "Размер текста").
void AsSettingsPage(SceneObject& page, const std::string& prefix, Term title) {
    // The width is fixed and the height fits the content. The pivot lies on a horizontal edge, so
    // that edge stays in place although the subtitle page has one row more than the audio page.
    Locate(page, {.size = {1120, Fit}, .offset = {0, -40}}).SetPivot({0.5f, 1});
    AsColumn(AsPanel(page), {.gap = theme::GapSmall, .padding = theme::GapLarge});
    page.Add<TimeOffsetSettingScript>();

    SceneObject& header = Row(page, "Header");
    Label(header, "Title", std::move(title), {.size = {Fill}}, {.style = theme::Heading});
    IconButton(header, prefix + "SettingClose", theme::icons::Close, {}, {.isAutoExit = true})
        .Object()
        .Add<CloseTrackButton>(page);
}

// The button class decides which delay the row changes. The prefix keeps the object names of the
// two pages apart: "Earlier" becomes "SubtitleEarlier" or "AudioEarlier".
template <class OffsetButton>
void AddDelayRow(SceneObject& page, const std::string& prefix) {
    SceneObject& row = SettingRow(page, "Delay", "av_timer"_icon, "Tracks Delay"_term);
    Text& value = Label(row, "Value", {}, {.size = {112}},
                        {.style = theme::Strong, .align = TextAlign::Center, .tabularFigures = true});
    // The label has to exist before the buttons, since each of them is given it, but it belongs in
    // the middle of the row. Its place is noted here and corrected after the first two buttons.
    const int valuePlace = value.Object().SiblingIndex();
    const auto addStep = [&](const char* name, const char* caption, float step) {
        TextButton(row, prefix + name, caption, {.size = {104}}, {.repeats = true})
            .Object()
            .template Add<OffsetButton>(step, value);
    };
    addStep("MuchEarlier", "−1", -1);
    addStep("Earlier", "−0.1", -0.1f);
    // With the label at place 2, the two earlier steps stand at 3 and 4. Moving the label to 4
    // shifts them to 2 and 3, and the later steps then follow it.
    value.Object().SetSiblingIndex(valuePlace + 2);
    addStep("Later", "+0.1", 0.1f);
    addStep("MuchLater", "+1", 1);
    // The reset is the same class with a step of 0, and unlike the steps it is not marked as
    // repeating.
    IconButton(row, prefix + "DelayReset", theme::icons::Reset, {}, {.tip = "Tracks Delay Reset"_term})
        .Object()
        .template Add<OffsetButton>(0.0f, value);
}

}  // namespace

void BuildSubtitleSettings(SceneObject& page) {
    using enum SubtitleSizeItem;
    const std::pair<SubtitleSizeItem, Term> sizes[] = {{Mini, "Subtitle Size Mini"_term},
                                                       {Small, "Subtitle Size Small"_term},
                                                       {Normal, "Subtitle Size Normal"_term},
                                                       {Big, "Subtitle Size Big"_term},
                                                       {Max, "Subtitle Size Max"_term}};
    AsSettingsPage(page, "Subtitle", "Subtitle Settings Title"_term);
    // The tabs fill the bar evenly, so each of the five gets at most 760 / 5 = 152 units; a sixth
    // size would leave about 126.
    SceneObject& bar =
        TabBar(SettingRow(page, "Size", "format_size"_icon, "Subtitle Size"_term), "Sizes", {.size = {760}});
    for (const auto& [size, name] : sizes) {
        Tab(bar, fmt::format("SubtitleSize{}", size), name, {.size = {Fill}})
            .Object()
            .Add<SubtitleTextsizeItemScript>(size);
    }
    AddDelayRow<SubtitleOffsetButton>(page, "Subtitle");
}

void BuildAudioTrackSettings(SceneObject& page) {
    AsSettingsPage(page, "Audio", "Audio Settings Track Settings"_term);
    AddDelayRow<AudioTrackOffsetButton>(page, "Audio");
}

}  // namespace RidizuZO
