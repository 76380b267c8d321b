/*
 * Builds the object trees for the room list's header and for the creation dialog, and attaches the
 * components that make them work. The header is built straight into its page, while
 * CreateRoomButton has the dialog built at the first click. In the dialog the order of
 * construction matters: the controls come first, then CreateRoomScript, which takes them as slots,
 * and last the choices, which need a reference to that script.
 */
#include "rooms/list/RoomsTemplates.h"

#include "rooms/list/CreateRoomScript.h"
#include "rooms/list/RoomButtons.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {
namespace {

using namespace theme;

// One card of the scene menu: the value it selects, the name of its scene object, and what the
// user sees. A scene added to the table gets a card without further code, but the room list shows
// a limit of 5 for it unless PubRoomScrollView::GetMaxNumByScene names it.
struct SceneChoice {
    SceneModelNames scene;
    const char* name;
    Term caption;
    IconName icon;
};

/// The scenes that a room may have, in the order of the scene menu.
const SceneChoice Scenes[] = {
    {SceneModelNames::CinemaSceneModel_3Cam, "CreateRoomSceneCinema", "Scene Cinema"_term, "theaters"_icon},
    {SceneModelNames::IMAXCinemaScene, "CreateRoomSceneGiantScreen", "Scene Giant Screen"_term, "tv"_icon},
    {SceneModelNames::SpaceScene, "CreateRoomSceneSpace", "Scene Space"_term, "star"_icon},
    {SceneModelNames::LunarCinemaMesh, "CreateRoomSceneMoon", "Scene Moon"_term, "brightness_3"_icon},
    {SceneModelNames::VoidBackground, "CreateRoomSceneVoid", "Scene Void"_term, "crop_free"_icon},
};

/// A labelled row of choices, one of which is selected.
SceneObject& ChoiceRow(SceneObject& body, const std::string& name, Term label) {
    Label(body, name + "Label", std::move(label), {.size = {Fill}}, {.style = Detail});
    SceneObject& row = Row(body, name, {.size = {Fill}}, {.gap = GapSmall});
    // The group sits on the row itself, and the callers add the choices as children of that row.
    // Each call makes its own group, so scene, privacy and streaming are chosen independently.
    row.Add<RadioGroup>();
    return row;
}

}  // namespace

void BuildRoomsHeader(SceneObject& page) {
    SceneObject& bar =
        Row(page, "RoomsBar", {.size = {Fill, TargetSmall}, .anchor = Anchor::Top, .margin = {GapLarge, 0}},
            {.gap = Gap, .align = Anchor::Left});
    SceneObject& sorts = TabBar(bar, "RoomSorts", {.size = {Fit, TargetSmall}});
    // The first entry spells out std::tuple and so fixes the element type; the entries after it
    // can then be plain braces.
    for (const auto& [order, name, caption] :
         {std::tuple{PubRoomSortType::Data, "RoomSortTime", "Rooms Sort Time"_term},
          {PubRoomSortType::Name, "RoomSortName", "Rooms Sort Name"_term},
          {PubRoomSortType::AudienceNum, "RoomSortAudience", "Rooms Sort Audience"_term}}) {
        Segment(sorts, name, caption).Object().Add<PubRoomSortTypeButton>(order);
    }
    Text& status = Label(bar, "RoomsStatus", {}, {}, {.style = Detail});
    // The component goes on the label's own object and writes into that same label, so the two
    // live and die together. The label starts without a caption and gets one at the first Update.
    status.Object().Add<RoomsStatusLine>(status);
    Spacer(bar);

    TextButton(bar, "CreateRoomButton", "Create Room Button"_term, {.size = {Fit, TargetSmall}},
               {.style = ButtonStyle::Primary, .icon = "add"_icon})
        .Object()
        .Add<CreateRoomButton>();
}

void BuildCreateRoomPanel(SceneObject& root) {
    // The panel is built hidden; CreateRoomButton shows it through PopAnimation once it is
    // complete.
    root.SetActive(false);
    // Wide enough for five scenes whose names take two lines at most, in every language.
    const DialogParts dialog = AsDialog(root, "Create Room Title"_term, 760);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});

    Label(dialog.body, "NameLabel", "Create Room Name Label"_term, {.size = {Fill}}, {.style = Detail});
    ZorVixInputField& name = InputField(dialog.body, "NameField", {.size = {Fill, Target}},
                                        {.placeholder = "Create Room Name Label"_term, .characterLimit = 40});
    CreateRoomScript::Slots slots{.nameField = name};
    // The rows are created now, to stand in this order in the body, but stay empty until the
    // script exists.
    SceneObject& scenes = ChoiceRow(dialog.body, "CreateRoomScenes", "Create Room Scene Label"_term);
    SceneObject& privacy = ChoiceRow(dialog.body, "CreateRoomPrivacy", "Create Room Privacy Label"_term);
    SceneObject& streaming = ChoiceRow(dialog.body, "CreateRoomStreaming", "Create Room Streaming Label"_term);

    slots.cancelButton = TextButton(dialog.buttons, "CreateRoomCancel", "Create Room Cancel"_term, {},
                                    {.audio = ButtonAudioType::Close});
    // The confirm button and the spinner share this one area, so the spinner takes no place of its
    // own among the dialog's buttons.
    SceneObject& confirm = Area(dialog.buttons, "Confirm", {.size = {160, Target}});
    slots.sureButton =
        TextButton(confirm, "CreateRoomOK", "Create Room OK"_term, Whole, {.style = ButtonStyle::Primary});
    slots.loadingImage = Spinner(confirm, "Loading", {.size = {IconSmall}}).Object();
    // The slots are moved from here, so they must be filled above this line.
    auto& panel = root.Add<CreateRoomScript>(std::move(slots));

    // Five cards share the row, which leaves less than 760 / 5 = 152 for each once gaps and
    // margins are taken off.
    for (const SceneChoice& choice : Scenes) {
        ChoiceCard(scenes, choice.name, choice.icon, choice.caption, {.size = {Fill, 120}})
            .Object()
            .Add<CreateRoomSceneItem>(choice.scene, panel);
    }
    for (const auto& [value, name, caption] :
         {std::tuple{RoomPrivacy::Public, "CreateRoomPublic", "Create Room Privacy Public"_term},
          {RoomPrivacy::Private, "CreateRoomPrivate", "Create Room Privacy Invite Only"_term}}) {
        Segment(privacy, name, caption).Object().Add<RoomPrivacyItem>(value, panel);
    }
    for (const auto& [value, name, caption] :
         {std::tuple{StreamingType::OnlyMe, "CreateRoomOnlyMe", "Create Room StreamingType Onlyme"_term},
          {StreamingType::Anyone, "CreateRoomAnyone", "Create Room StreamingType Anyone"_term}}) {
        Segment(streaming, name, caption).Object().Add<StreamingTypeItem>(value, panel);
    }
}

}  // namespace RidizuZO
