/*
 * Builds the scene menu out of the theme's controls and attaches the scripts that make them work.
 * A header comes first, then a row of environment cards, then two columns with the settings for
 * the seat and for the light. AddScene makes one card for each call, and AddSeats the row of seat
 * tabs. This code keeps no state; what must last goes to the scripts as references or copies.
 */
#include "playback/environment/menu/SceneSelect.h"

#include "controls/picture/CinemaSliders.h"
#include "playback/environment/menu/CinemaLuminanceSlider.h"
#include "playback/environment/menu/CinemaSceneItem.h"
#include "playback/environment/menu/SeatControls.h"
#include "shell/prompts/ControllerMapScript.h"
#include "shell/settings/PassThroughButton.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

// `name` is the object's own name, while `title` is the term that the user reads.
void AddScene(Node row, std::string name, SceneModelNames scene, const Term& title) {
    auto& card = Box(row, std::move(name), {.size = {Fill, Fit}}).Object();
    AsColumn(card, {.gap = theme::GapSmall, .padding = theme::GapSmall});
    // As high as the thumbnail that CinemaSceneItem asks for. A Cover picture may reach beyond its
    // frame, so the frame clips it.
    auto& frame = Box(card, "Frame", {.size = {Fill, theme::GridThumbnail.y}},
                      {.color = theme::Sunken, .radius = theme::RadiusSmall, .clips = true});
    auto& picture = Picture(frame, "Picture", Whole, ImageFit::Cover);
    auto& caption = Label(card, "Text", title, {.size = {Fill, theme::TargetSmall}},
                          {.style = theme::Strong, .align = TextAlign::Center});

    // The button goes on first, as CinemaSceneItem works through it.
    card.Add<SpriteButton>(theme::FilledColors, SpriteButtonOptions{.isKeepSelected = true});
    card.Add<CinemaSceneItem>(scene, picture, caption);
}

void AddSeats(Node column) {
    auto& row = SettingRow(column, "Seat", "event_seat"_icon, "Scene Seat"_term);
    auto& tabs = TabBar(row, "SeatTabs");
    // Gathered so that the row's script can disable the tabs together with the icon and the
    // caption.
    std::vector<Ref<SpriteButton>> buttons;
    for (const auto& [seat, title] : {std::pair{SeatType::Front, "Scene Seat Front"_term},
                                      {SeatType::Middle, "Scene Seat Middle"_term},
                                      {SeatType::Back, "Scene Seat Back"_term}}) {
        buttons.push_back(Segment(tabs, "Seat" + EnumName(seat), title));
        buttons.back()->Object().Add<SeatTypeItem>(seat);
    }
    // Comes after the loop because the script keeps its own copy of the list: a button added later
    // would never be disabled with the rest.
    row.Add<ChangeCinemaSeatUIScript>(IconOf(row), CaptionOf(row), buttons);
}

}  // namespace

void BuildSceneSelect(SceneObject& panel) {
    Locate(panel, {.size = {theme::HomeSize.x, Fit}});
    AsPanel(panel);
    AsColumn(panel, {.gap = theme::GapLarge, .padding = theme::PanelPadding});
    // Keeps a canvas group that the panel may already have.
    panel.GetOrAdd<CanvasGroup>();

    auto& header = Row(panel, "Header");
    Label(header, "Title", "Scene Title"_term, {.size = {Fill}}, {.style = theme::Title});
    // The script is given the whole panel, not just its button.
    TextButton(header, "ControllerMap", "Controller Map"_term, {}, {.icon = "sports_esports"_icon})
        .Object()
        .Add<ControllerMapScript>(panel);
    PassThroughIconButton(header, "PassTMoveableButton").Object().Add<PassTMoveableButton>();

    using enum SceneModelNames;
    auto& scenes = Row(panel, "Scenes");
    // The order of the cards is also the order in which their pictures are taken, since each waits
    // by its sibling index: the cinema's comes after one frame, the void's after five.
    AddScene(scenes, "SceneCinema", CinemaSceneModel_3Cam, "Scene Cinema"_term);
    AddScene(scenes, "SceneGiantScreen", IMAXCinemaScene, "Scene Giant Screen"_term);
    AddScene(scenes, "SceneSpace", SpaceScene, "Scene Space"_term);
    AddScene(scenes, "SceneMoon", LunarCinemaMesh, "Scene Moon"_term);
    AddScene(scenes, "SceneVoid", VoidBackground, "Scene Void"_term);

    // Both columns fill, so they share the width between them.
    auto& settings = Row(panel, "Settings", {}, {.gap = 2 * theme::PanelPadding});
    auto& seating = Column(settings, "Seating", {.size = {Fill}}, {.gap = 0});
    AddSeats(seating);
    // The script belongs on the slider's own object, not on the row that holds it.
    SliderRow(seating, "SeatHeight", "height"_icon, "Scene Seat Height"_term).slider.Object().Add<SeatHeightSlider>();

    auto& light = Column(settings, "Light", {.size = {Fill}}, {.gap = 0});
    SliderRow(light, "SceneBrightness", "lightbulb"_icon, "Scene Brightness"_term)
        .slider.Object()
        .Add<CinemaLuminanceSlider>();
    SliderRow(light, "ReflectedLight", "flare"_icon, "Scene Reflected Light"_term)
        .slider.Object()
        .Add<ReflectedLightSlider>();
}

}  // namespace RidizuZO
