/*
 * Builds the tracks panel and the button that leads to it. The panel is a column of a tab bar, an
 * area that holds one scrolling page for each tab, and a settings button. Each tab's script is
 * given its page, and the chosen tab is static state of that script, which CurrentTracksTab reads
 * for callers that do not know the class.
 */
#include "playback/subtitles/TracksPanel.h"

#include "playback/subtitles/TrackControls.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr float PanelWidth = 680;
constexpr int VisibleRows = 5;
// An entry is as wide as the panel less its padding on both sides and the scrollbar, so the bar
// does not cover it. The padding in BuildTracksPanel has to stay the same GapLarge.
const Vector2 EntrySize{PanelWidth - 2 * theme::GapLarge - theme::ScrollbarWidth, theme::Target};

void BuildEntry(SceneObject& tile) {
    Size(tile, EntrySize);
    RadioButton(tile, "Track", {}, Whole).Object().Add<SubtitlesAndAudioTracksItemScript>();
}

SceneObject& AddPage(SceneObject& pages, std::string name, ScrollViewType list, Term whenEmpty) {
    SceneObject& page = Area(pages, std::move(name));
    ZorvixScrollRect& view = AsScrollView(page);
    SceneObject& bar = page.AddChild("Scrollbar");
    view.SetScrollbar(bar.Add<ZorvixScrollbar>(AsScrollbar(bar)));
    Label(page, "ImageBackGround", std::move(whenEmpty), Whole,
          {.style = theme::Body.In(theme::TextMuted), .align = TextAlign::Center, .lines = 2});
    // One row more than fits is asked for: scrolled by half a row, the view shows half of the
    // first, four whole ones and half of the sixth.
    page.Add<StreamInfoItemScrollView>(
        list, TileLayout{.tile = {"TrackItem", BuildEntry}, .itemSize = EntrySize, .maxRowNum = VisibleRows + 1});
    return page;
}

void BuildTracksPanel(SceneObject& panel) {
    AsColumn(AsPlayMenu(panel, {PanelWidth, Fit}), {.padding = theme::GapLarge});
    SceneObject& tabs = TabBar(panel, "Tabs", {.size = {Fill}});
    SceneObject& pages = Area(panel, "Pages", {.size = {Fill, VisibleRows * EntrySize.y}});

    // The page is built as an argument, so it exists before the script that refers to it.
    Tab(tabs, "SubtitlesTab", "Tracks Subtitles"_term, {.size = {Fill}})
        .Object()
        .Add<SubtitlesAndAudioTrackTabScript>(
            SubtitlesAndAudioTrackTab::Subtitles,
            AddPage(pages, "Subtitles", ScrollViewType::Subtitles, "Tracks No Subtitles"_term));
    Tab(tabs, "AudioTracksTab", "Tracks Audio"_term, {.size = {Fill}})
        .Object()
        .Add<SubtitlesAndAudioTrackTabScript>(
            SubtitlesAndAudioTrackTab::AudioTracks,
            AddPage(pages, "AudioTracks", ScrollViewType::AudioTracks, "Tracks No Audio"_term));

    // The caption is left empty here, because SubtitlesAndAudioTrackSetting names the button after
    // the current tab.
    TextButton(panel, "TrackSettings", {}, {.size = {Fill}}, {.icon = theme::icons::Settings, .isAutoExit = true})
        .Object()
        .Add<SubtitlesAndAudioTrackSetting>();
}

}  // namespace

void AddSubtitlesAndTracksButton(SceneObject& tools) {
    IconButton(tools, "SubtitlesAndTracks", "subtitles"_icon, {},
               {.selection = Selection::Keeps, .tip = "Control Panel Tracks"_term})
        .Object()
        .Add<SubtitlesAndTracksManipulator>(Template{"SubtitlesAndAudioTracks", BuildTracksPanel});
}

// The value is static, so it can be asked for before a panel exists; it is then Subtitles, unless
// SetCurrentTab has changed it.
SubtitlesAndAudioTrackTab CurrentTracksTab() {
    return SubtitlesAndAudioTrackTabScript::CurrentTab();
}

}  // namespace RidizuZO
