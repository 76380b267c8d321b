/*
 * Builds the friends panel and its dialogs as trees of scene objects, then hands references to
 * their parts to the scripts that run them. BuildFriendsPanel makes the head first, which returns
 * partly filled Slots, then the tab bar, the pages and the menus, and adds the panel script once
 * the slots are complete. Some parts are fetched again by name, so the names given here also serve
 * as keys. Each dialog builder hides its root before making the parts and adds the script after
 * them, since the script's constructor takes those parts.
 */
#include "rooms/friends/FriendsTemplates.h"

#include "browser/TemplateParts.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "rooms/friends/AddFriendTitleItem.h"
#include "rooms/friends/AddFriendsScrollView.h"
#include "rooms/friends/AudienceScrollView.h"
#include "rooms/friends/FindFriendScript.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/friends/FriendsSearchScript.h"
#include "rooms/voice/MicButtonScript.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/UIAnimations.h"
#include "textentry/field/InputFieldTemplate.h"
#include "textentry/panel/InputPanelUIScript.h"

namespace RidizuZO {
namespace {

using namespace theme;
using browser::Below;
using browser::HeaderHeight;
using browser::InHeader;

constexpr float HeadHeight = 88;
// Where the tab bar starts. Each page adds Target + Gap to this to begin below the tabs.
constexpr float TabsTop = HeaderHeight + HeadHeight;
constexpr float TabWidth = 136;

/// The user's own head: avatar, name, id and state.
FriendsAndAddFriendsPanel::Slots BuildHead(SceneObject& panel) {
    Label(panel, "Title", "Channel Friends Title"_term, InHeader(Anchor::TopLeft, {Fit, Target}), {.style = Title});
    SceneObject& head =
        Row(panel, "Head", {.size = {Fill, HeadHeight}, .anchor = Anchor::Top, .margin = {GapLarge, HeaderHeight}},
            {.gap = Gap});
    Image& frame = Box(head, "Avatar", {.size = {64, 64}}, {.color = Accent, .radius = Round, .clips = true});
    Icon(frame, "Icon", "person"_icon, {.size = {IconLarge}});
    Image& avatar = Picture(frame, "AvatarImage", Whole, ImageFit::Cover);
    // The person icon made above is what shows until the panel has a downloaded picture for this
    // image.
    avatar.Object().SetActive(false);
    // In a room the microphone takes the avatar's place.
    SpriteButton& speaking =
        IconButton(head, "LocalSpeakingButton", "mic"_icon, {.size = {64}}, {.selection = Selection::Keeps});
    speaking.Object().Add<MicButtonScript>(*speaking.Object().Find("Icon")->Get<Image>());
    SceneObject& texts = Column(head, "Texts", {.size = {Fill}}, {.gap = 0});
    FriendsAndAddFriendsPanel::Slots slots{
        .userName = Label(texts, "UserName", {}, {.size = {Fill}}, {.style = Heading, .shrinks = true}),
        .userId = Label(texts, "UserId", {}, {.size = {Fill}}, {.style = Detail}),
        .onlineStatusIcon = Box(head, "OnlineStatus", {.size = {16, 16}}, {.color = Success, .radius = Round}),
        .inRoomIcon = Icon(head, "InRoomIcon", "meeting_room"_icon, {.size = {IconSize}}, AccentLight).Object(),
        // A room's name, often the owner's in a longer phrase, takes a second line rather than getting smaller.
        .roomName = Label(texts, "RoomName", {}, {.size = {Fill}}, {.style = Heading, .lines = 2, .shrinks = false}),
        .avatarImage = avatar,
        .localSpeakingButton = speaking.Object()};
    // The slots above are initialised in the order of their fields, which is also the order in
    // which the row and the column get their children. This button is made after them and so ends
    // the row.
    SpriteButton& edit = IconButton(head, "SetUserInfoButton", "edit"_icon, {.size = {TargetSmall}});
    // The panel script does not exist yet, as BuildFriendsPanel adds it at its end, so it is
    // looked up at the click.
    OnClick(edit, [] { FriendsAndAddFriendsPanel::Singleton()->ShowSetUserInfo(); });
    slots.setUserInfoButton = edit.Object();
    return slots;
}

// Space kept at the top of a page for a search bar and the gap under it; lists and results start
// this far down.
constexpr float BarHeight = Target + Gap;

/// A one-line field with a clear button, over a page.
ZorVixInputField& SearchBar(SceneObject& page, const std::string& name, Term hint, SpriteButton*& clear) {
    // The field is returned and the clear button comes back through `clear`, which is written and
    // not read, so callers may pass a null pointer.
    SceneObject& bar =
        Row(page, name, {.size = {Fill, Target}, .anchor = Anchor::Top, .margin = {GapLarge, 0}}, {.gap = GapSmall});
    ZorVixInputField& field =
        InputField(bar, name + "Field", {.size = {Fill, Target}}, {.placeholder = std::move(hint)});
    field.Object().Add<FieldKeyboard>(field);
    clear = &IconButton(bar, name + "Clear", "close"_icon, {.size = {TargetSmall}});
    return field;
}

/// A bar that looks a player up by display id, and the place of the player found below it. The bar is `name`; its
/// field and buttons are named after it. The list that a search hides is the caller's to give.
FindFriendScript::Slots FindBar(SceneObject& page, const std::string& name) {
    SpriteButton* clear = nullptr;
    ZorVixInputField& find = SearchBar(page, name, "Friends Find Hint"_term, clear);
    // SearchBar does not return the bar, so it is reached as the clear button's parent, which puts
    // this button in the same row. With `name` FindFriend the parts are FindFriendField,
    // FindFriendClear, FindFriendButton and FindFriendResult.
    SpriteButton& findButton = IconButton(*clear->Object().Parent(), name + "Button", "search"_icon,
                                          {.size = {TargetSmall}}, {.style = ButtonStyle::Primary});
    // The outcomes of a search share this one area: the player found, the spinner while it runs,
    // and the notice for no result.
    SceneObject& results = Area(page, name + "Result", Below(BarHeight, 0));
    SceneObject& found = Column(results, "Content", {.size = {Fill}, .anchor = Anchor::Top, .margin = {GapLarge, 0}});
    SceneObject& searching = Spinner(results, "Searching", {.size = {IconLarge}}).Object();
    SceneObject& noResult = browser::EmptyNotice(results, "NoResult", "search"_icon, "没有找到搜索结果"_term, {});
    // addFriendScrollView is left unset; both callers fill it in before they move the slots into
    // FindFriendScript.
    return {.field = find,
            .findButton = findButton,
            .clearButton = *clear,
            .searchingPlaceholder = searching,
            .noResultBackGround = noResult,
            .content = found};
}

SceneObject& FriendsTab(SceneObject& panel, SceneObject& tabs) {
    SceneObject& page = Area(panel, "FriendsPage", Below(TabsTop + Target + Gap));
    SpriteButton* clear = nullptr;
    ZorVixInputField& search = SearchBar(page, "FriendsSearch", "Friends Search Hint"_term, clear);
    SceneObject& view = Area(page, "FriendsScrollView", Below(BarHeight, 0));
    ZorvixScrollRect& scroll = AsScrollView(view);
    SceneObject& empty = browser::EmptyNotice(view, "ImageBackGround", "group"_icon, "Friends Empty Title"_term,
                                              "Friends Empty Text"_term);
    auto& friends = view.Add<FriendsScrollView>(
        FriendsOrAddFriendScrollView::Slots{.scrollRect = scroll, .imageBackGround = empty});
    // Sits on the page, so that disabling the page runs its OnDisable and the list is not left
    // filtered by an old search.
    page.Add<FriendsSearchScript>(search, *clear, friends);
    // In a room the tab invites: one who is not a friend yet is found by display id in place of the name search.
    SceneObject& findBar = Area(page, "FriendIDFindBar", Whole);
    FindFriendScript::Slots find = FindBar(findBar, "FriendIDFind");
    find.addFriendScrollView = view;
    findBar.Add<FindFriendScript>(std::move(find));
    findBar.SetActive(false);
    Tab(tabs, "FriendsTab", "Channel Friends Title"_term, {.size = {Fit}})
        .Object()
        .Add<FriendsAndAddFriendsTabButton>(FriendsAudienceTab::Friends, page);
    return page;
}

/// The members of the room, shown only while the user is in one.
void AudienceTab(SceneObject& panel, SceneObject& tabs) {
    SceneObject& page = Area(panel, "AudiencePage", Below(TabsTop + Target + Gap));
    SceneObject& view = Area(page, "AudienceScrollView");
    ZorvixScrollRect& scroll = AsScrollView(view);
    page.Add<AudienceScrollView>(FriendsOrAddFriendScrollView::Slots{.scrollRect = scroll});
    Tab(tabs, "AudienceTab", "Channel Audience Title"_term, {.size = {Fit}})
        .Object()
        .Add<FriendsAndAddFriendsTabButton>(FriendsAudienceTab::Audience, page);
}

/// A section that folds up under its header. Returns its holder, whose height the header moves, and the column for
/// its tiles, or, for a list that places its own, an area that it gives the height of its rows.
std::pair<SceneObject&, SceneObject&> Section(SceneObject& column, const std::string& name, Term title,
                                              bool placesTiles = false) {
    SceneObject& holder = Area(column, name, {.size = {Fill, Fit}});
    // Cuts off the rows that stick out once the holder is shorter than its content.
    holder.Add<Mask>();
    // A folded holder keeps the header's height, so the header stays in reach to unfold it.
    holder.Add<LayoutElement>().SetMinHeight(Target);
    // Anchored at the top, so a shrinking holder hides the items from the bottom up and leaves the
    // header in place.
    SceneObject& content = Column(holder, "Content", {.size = {Fill, Fit}, .anchor = Anchor::Top}, {.gap = GapSmall});
    SceneObject& header = Box(content, "Header", {.size = {Fill, Target}}, {.color = Color::Clear()}).Object();
    AsRow(header, {.padding = {Gap, 0}});
    header.Add<SpriteButton>(RowColors);
    Label(header, "Title", std::move(title), {.size = {Fill}}, {.style = Detail});
    Icon(header, "Image", icons::Expand, {.size = {IconSmall, IconSmall}}, TextMuted);
    header.Add<AddFriendTitleItem>();
    // A plain area does not stack its children or grow with them. It starts at height 0, and the
    // list that places the tiles has to set the height for the column to make room.
    if (placesTiles) return {holder, Area(content, "Items", {.size = {Fill, 0}})};
    return {holder, Column(content, "Items", {.size = {Fill}}, {.gap = 4})};
}

void AddFriendsTab(SceneObject& panel, SceneObject& tabs) {
    SceneObject& page = Area(panel, "AddFriendsPage", Below(TabsTop + Target + Gap));
    FindFriendScript::Slots find = FindBar(page, "FindFriend");
    SceneObject& lists = Area(page, "AddFriendsLists", Below(BarHeight, 0));
    find.addFriendScrollView = lists;
    SceneObject& column = ScrollColumn(lists, "AddFriendsScrollView", Whole, {.gap = Gap, .padding = {GapLarge, 0}});
    // The requests place their own tiles and get the bare area; the players one may know are
    // stacked by a column.
    auto [requests, requestItems] = Section(column, "FriendsRequestBox", "Friends Requests Title"_term, true);
    auto [mayKnow, mayKnowItems] = Section(column, "MayKnowBox", "Friends May Know Title"_term);
    SceneObject& empty = browser::EmptyNotice(lists, "ImageBackGround", "person_add"_icon,
                                              "Friends Add Empty Title"_term, "Friends Add Empty Text"_term);

    SpriteButton& tab = Tab(tabs, "AddFriendsTab", "Channel Add Friends Title"_term, {.size = {Fit}});
    tab.Object().Add<FriendsAndAddFriendsTabButton>(FriendsAudienceTab::AddFriends, page);
    // A child of the tab and not of the page, so the mark does not depend on which page is open.
    SceneObject& dot = Box(tab, "Dot", {.size = {12, 12}, .anchor = Anchor::TopRight, .margin = {8, 8}},
                           {.color = Danger, .radius = Round})
                           .Object();
    page.Add<FindFriendScript>(std::move(find));
    lists.Add<AddFriendsScrollView>(AddFriendsScrollView::Slots{.friendsRequestBOX = requests,
                                                                .friendsRequestItemPar = requestItems,
                                                                .mayKnowBOX = mayKnow,
                                                                .mayKnowsItemPar = mayKnowItems,
                                                                .imageBackGround = empty,
                                                                .dotImage = dot});
}

/// A player's menu, wide enough for "remove from the room" in Russian and German.
constexpr float PlayerMenuWidth = 352;

AudienceMenuScript& AudienceMenu(SceneObject& panel) {
    SceneObject& menu = Panel(panel, "ManageAudiencePanel", {.size = {PlayerMenuWidth, Fit}, .anchor = Anchor::Center},
                              PanelKind::Floating);
    AsColumn(menu, {.gap = 4, .padding = 12});
    // Made ahead of the slots on purpose: `title` is the last field of Slots, so making it inside
    // the initialiser below would put it under the menu items. The items themselves follow the
    // order of the fields: add, report, remove.
    Text& title = Label(menu, "Title", {}, {.size = {Fill}}, {.style = Detail, .shrinks = true});
    AudienceMenuScript::Slots slots{
        .addFriend = MenuItem(menu, "AudienceAddFriend", "Player Add Friend"_term, {}, {.icon = "person_add"_icon}),
        .report = MenuItem(menu, "AudienceReport", "Player Report"_term, {}, {.icon = "report"_icon}),
        .removeRoom = MenuItem(menu, "AudienceRemove", "Player Remove From Room"_term, {}, {.icon = "logout"_icon}),
        .title = title};
    menu.Add<UIAnimations>();
    menu.SetActive(false);
    return menu.Add<AudienceMenuScript>(std::move(slots));
}

FriendMenuScript& FriendMenu(SceneObject& panel) {
    SceneObject& menu = Panel(panel, "ManageFriendPanel", {.size = {PlayerMenuWidth, Fit}, .anchor = Anchor::Center},
                              PanelKind::Floating);
    AsColumn(menu, {.gap = 4, .padding = 12});
    // As in AudienceMenu, made before the slots so that it stands above the items, which run join,
    // remark, report, remove.
    Text& title = Label(menu, "Title", {}, {.size = {Fill}}, {.style = Detail, .shrinks = true});
    FriendMenuScript::Slots slots{
        .joinRoom = MenuItem(menu, "FriendJoinRoom", "Player Join"_term, {}, {.icon = "meeting_room"_icon}),
        .remark = MenuItem(menu, "FriendRemark", "Player Remark"_term, {}, {.icon = "edit"_icon}),
        .report = MenuItem(menu, "FriendReport", "Player Report"_term, {}, {.icon = "report"_icon}),
        .remove = MenuItem(menu, "FriendRemove", "Player Remove"_term, {}, {.icon = "person_remove"_icon}),
        .title = title};
    menu.Add<UIAnimations>();
    menu.SetActive(false);
    return menu.Add<FriendMenuScript>(std::move(slots));
}

}  // namespace

void BuildFriendsPanel(SceneObject& panel) {
    FriendsAndAddFriendsPanel::Slots slots = BuildHead(panel);
    SceneObject& tabs =
        TabBar(panel, "FriendTabs", {.size = {Fit, Target}, .anchor = Anchor::Top, .margin = {0, TabsTop}});
    // Each page builder adds its own tab to the bar, so the order of these three calls is the
    // order of the tabs: friends, add friends, audience.
    SceneObject& friendsPage = FriendsTab(panel, tabs);
    AddFriendsTab(panel, tabs);
    AudienceTab(panel, tabs);
    // The panel is narrow and the tabs' names differ much in length from one language to another ("招待" beside
    // "ルームの参加者"), so each tab is as wide as its name, and no narrower than an even share.
    for (SceneObject* tab : tabs.Children()) {
        // This loop has to follow the page builders, because a tab added later would miss the
        // padding and the least width.
        tab->Require<LayoutGroup>().SetPadding({GapSmall, 0});
        // A name that needs 90 with its padding gives a tab of 136; one that needs 180 gives a tab
        // of 180.
        tab->GetOrAdd<LayoutElement>().SetMinWidth(TabWidth);
    }
    // These names must match the ones given in FriendsTab and AudienceTab. A part renamed there
    // alone is no longer found here.
    slots.friendsTab = tabs.Find("FriendsTab");
    slots.audienceTab = tabs.Find("AudienceTab");
    slots.friendSearchBar = friendsPage.Find("FriendsSearch");
    slots.friendIDFindBar = friendsPage.Find("FriendIDFindBar");
    slots.friendMenu = FriendMenu(panel);
    slots.audienceMenu = AudienceMenu(panel);
    panel.Add<FriendsAndAddFriendsPanel>(std::move(slots));
}

void BuildRemoveFriendPanel(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Remove Friend Title"_term, 560);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Text& text = Paragraph(dialog.body, "Text", {});
    SpriteButton& cancel = TextButton(dialog.buttons, "RemoveFriendCancel", "Friends Panel Cancel"_term);
    SpriteButton& sure =
        TextButton(dialog.buttons, "RemoveFriendOK", "Player Remove"_term, {}, {.style = ButtonStyle::Danger});
    // The script takes sure before cancel, the reverse of the order in which they are made. Both
    // are SpriteButton&, so swapping them would still compile and would make the cancel button
    // confirm the removal.
    root.Add<RemoveFriendPanelScript>(text, sure, cancel);
}

// One builder for both text dialogs. Parts are named after the root, so two roots with different
// names give different part names: a root named Remark gets RemarkField, RemarkCancel and
// RemarkOK.
void BuildFriendTextPanel(SceneObject& root, FriendTextPanelScript::Kind kind, Term hint) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, {}, 560);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    // The title is made with an empty caption and handed to the script, so it is switched on here
    // rather than left to depend on having text.
    dialog.title.Object().SetActive(true);
    ZorVixInputField& field = InputField(dialog.body, root.Name() + "Field", {.size = {Fill, Target}},
                                         {.placeholder = std::move(hint), .characterLimit = 100});
    field.Object().Add<FieldKeyboard>(field);
    SpriteButton& cancel = TextButton(dialog.buttons, root.Name() + "Cancel", "Friends Panel Cancel"_term);
    SpriteButton& sure =
        TextButton(dialog.buttons, root.Name() + "OK", "Friends Panel OK"_term, {}, {.style = ButtonStyle::Primary});
    root.Add<FriendTextPanelScript>(kind, field, dialog.title, sure, cancel);
}

void BuildRemarkFriendPanel(SceneObject& root) {
    BuildFriendTextPanel(root, FriendTextPanelScript::Kind::Remark, "Player Remark"_term);
}

void BuildReportFriendPanel(SceneObject& root) {
    BuildFriendTextPanel(root, FriendTextPanelScript::Kind::Report, "Report Friend Reason"_term);
}

void BuildSetUserInfoPanel(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Account Setting Title"_term, 560);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    SceneObject& head = Row(dialog.body, "Head", {.size = {Fill}}, {.gap = Gap});
    Image& frame = Box(head, "Avatar", {.size = {80, 80}}, {.color = Accent, .radius = Round});
    Icon(frame, "Icon", "person"_icon, {.size = {IconHuge / 2 + Gap}});
    SceneObject& texts = Column(head, "Texts", {.size = {Fill}}, {.gap = 0});
    Text& name = Label(texts, "UserName", {}, {.size = {Fill}}, {.style = Heading, .shrinks = true});
    Text& id = Label(texts, "UserId", {}, {.size = {Fill}}, {.style = Detail});
    SceneObject& states = TabBar(dialog.body, "OnlineStates");
    states.Add<RadioGroup>();
    SpriteButton& cancel = TextButton(dialog.buttons, "SetUserInfoCancel", "Friends Panel Cancel"_term);
    SpriteButton& sure =
        TextButton(dialog.buttons, "SetUserInfoOK", "Friends Panel OK"_term, {}, {.style = ButtonStyle::Primary});
    // Added before the choices, since each keeps a reference to it. They read and write its
    // visibleState, so the choice is stored in one place and the items hold no copy.
    auto& panel = root.Add<SetUserInfoScript>(name, id, sure, cancel);
    // The first entry names std::tuple because the list's element type is deduced from it; the
    // second entry's bare braces then convert to that type. A state gets a button by being listed
    // here.
    for (const auto& [state, itemName, caption] :
         {std::tuple{VisibleState::Online, "OnlineStateOnline", "Account Setting Online"_term},
          {VisibleState::Away, "OnlineStateAway", "Account Setting Away"_term}}) {
        Segment(states, itemName, caption).Object().Add<OnlineStateItem>(state, panel);
    }
}

// Serves both questions of EnsureRoomScript, leaving a room and changing to another. The buttons
// are named after the root, so differently named roots keep the two dialogs' buttons apart.
void BuildEnsureRoomPanel(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Ensure Room Title"_term, 560);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Text& text = Paragraph(dialog.body, "Text", {});
    SpriteButton& cancel = TextButton(dialog.buttons, root.Name() + "Cancel", "Friends Panel Cancel"_term);
    SpriteButton& sure =
        TextButton(dialog.buttons, root.Name() + "OK", "Friends Panel OK"_term, {}, {.style = ButtonStyle::Primary});
    root.Add<EnsureRoomScript>(text, sure, cancel);
}

void BuildInviteMePanel(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Invite Room Title"_term, 560);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Text& text = Paragraph(dialog.body, "Text", {});
    SpriteButton& cancel = TextButton(dialog.buttons, "InviteMeDecline", "Invite Room Decline"_term);
    SpriteButton& sure =
        TextButton(dialog.buttons, "InviteMeAccept", "Player Join"_term, {}, {.style = ButtonStyle::Primary});
    // Accept is passed as sure and Decline as cancel. The script keeps the 15 s limit itself, so
    // nothing is set up for it here.
    root.Add<FriendInviteMeUIScript>(text, sure, cancel);
}

}  // namespace RidizuZO
