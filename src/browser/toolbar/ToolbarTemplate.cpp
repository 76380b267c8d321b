/*
 * Builds the browser's header: the title on the left and, on the right, a row of buttons with the
 * menus they open. ToolWithMenu makes a button and its closed menu, and each menu function then
 * fills the menu and attaches the script that runs it. FolderMenu also builds the bars and
 * questions of the three selections, because its entries need them. Menus and bars are placed
 * beside the button row and not inside it, since the row is hidden while a selection is open.
 */
#include "browser/TemplateParts.h"
#include "browser/lists/IrregularGridLayout.h"
#include "browser/toolbar/ListButtons.h"
#include "browser/toolbar/MenuButtons.h"
#include "browser/toolbar/SelectionButtons.h"
#include "foundation/helpers/Formatting.h"
#include "media/folders/HiddenDirectoryButton.h"
#include "media/folders/PinToChannelScript.h"
#include "media/folders/UnShortcutScript.h"
#include "shares/ui/NetworkDialogs.h"
#include "shell/back/BackEventMenus.h"
#include "shell/widgets/OnTriggerUpEventObj.h"
#include "shell/widgets/UIAnimations.h"
#include "youtube/views/YouTubeToolbar.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

constexpr float TitleWidth = 336;
constexpr float MenuWidth = 360;
constexpr float MenuPadding = 12;
constexpr Flow MenuFlow{.gap = 4, .padding = MenuPadding};

// Both members are references, so a `const auto [button, menu]` copies only the pair. The objects
// themselves stay mutable, and scripts can still be added to them.
struct MenuParts {
    SceneObject& button;
    SceneObject& menu;
};

/// A button of the toolbar, and the menu that it opens below the toolbar's right end.
MenuParts ToolWithMenu(SceneObject& tools, const std::string& name, IconName icon, Term tip, float width = MenuWidth) {
    SpriteButton& button =
        IconButton(tools, name, icon, {}, {.selection = Selection::Keeps, .tip = std::move(tip), .tipIsBelow = true});
    // The width is fixed by the caller and the height follows the content. The top margin is
    // GapSmall less than the header's height, so the menu begins slightly above the header's lower
    // edge.
    SceneObject& menu =
        Panel(*tools.Parent(), name + "Menu",
              {.size = {width, Fit}, .anchor = Anchor::TopRight, .margin = {GapLarge, HeaderHeight - GapSmall}},
              PanelKind::Floating);
    menu.Add<UIAnimations>();
    menu.Add<SettingMenuOnTriggerUpObj>(button);
    menu.Add<BackEventHomeMenuScript>(button);
    // The first click has to find the menu inactive, since the button's script opens or closes it
    // by its active state.
    menu.SetActive(false);
    return {button.Object(), menu};
}

void MenuHeading(SceneObject& column, Term title) {
    Label(Row(column, "Heading", {.size = {Fill, 40}}, {.padding = {Gap, 0}}), "Text", std::move(title),
          {.size = {Fill}}, {.style = Detail});
}

void LayoutButtons(SceneObject& tools) {
    SceneObject& pair = Row(tools, "Layouts", {.size = {Fit}}, {.gap = GapSmall});
    // These two buttons open no menu, so each gets its script directly, with the layout that it
    // stands for.
    const auto add = [&](FileListViewType layout, IconName icon) {
        IconButton(pair, EnumName(layout) + "View", icon, {}, {.selection = Selection::Keeps})
            .Object()
            .Add<FileListViewTypeButton>(layout);
    };
    add(FileListViewType::Grid, "grid_view"_icon);
    add(FileListViewType::List, "view_list"_icon);
}

template <class Button, class Value>
RectTransform& Choices(SceneObject& content, const std::string& name, float width, Term title,
                       std::initializer_list<std::pair<Value, Term>> choices) {
    SceneObject& column = Column(content, name, {.size = {width, Fit}, .anchor = Anchor::TopLeft}, {.gap = 4});
    MenuHeading(column, std::move(title));
    for (const auto& [value, caption] : choices) {
        // The call depends on Value, so `template` is needed for the compiler to read
        // `Add<Button>` as a template and not as a comparison. The prefix keeps names apart
        // between groups, as in "SortBy" and "Sort".
        RadioButton(column, name + EnumName(value), caption).Object().template Add<Button>(value);
    }
    return RectOf(column);
}

void SortMenu(SceneObject& tools) {
    constexpr float ColumnWidth = 264;
    // Two columns and three paddings, at the left, between them and at the right: 2 * 264 + 3 * 12
    // = 564.
    const auto [button, menu] =
        ToolWithMenu(tools, "Sort", "sort"_icon, "Browser Sort"_term, 2 * ColumnWidth + 3 * MenuPadding);
    button.Add<DirectorySettingButton>(menu);

    SceneObject& content = Area(AsColumn(menu), "Content", {.size = {Fill, 0}});
    RectTransform& keys =
        Choices<FileSortTypeButton, FileSortType>(content, "SortBy", ColumnWidth, "Browser Sort By"_term,
                                                  {{FileSortType::Date, "Browser Sort Date"_term},
                                                   {FileSortType::Name, "Browser Sort Name"_term},
                                                   {FileSortType::Size, "Browser Sort Size"_term}});
    RectTransform& directions = Choices<FileSortDirectionButton, FileSortDirection>(
        content, "Sort", ColumnWidth, "Browser Sort Order"_term,
        {{FileSortDirection::Descending, "Browser Sort Descending"_term},
         {FileSortDirection::Ascending, "Browser Sort Ascending"_term}});
    // These numbers must agree with the width given to ToolWithMenu. The columns start at 12 and
    // at 12 + 264 + 12 = 288, and the second ends at 552, which leaves the last 12 of the 564.
    content.Add<IrregularGridLayout>(IrregularGridLayout::Options{.content = RectOf(content),
                                                                  .tiles = {keys, directions},
                                                                  .columnNum = 2,
                                                                  .gridWidth = ColumnWidth,
                                                                  .spacing = {MenuPadding, 0},
                                                                  .padding = MenuPadding});
}

void FilterMenu(SceneObject& tools) {
    const auto [button, menu] = ToolWithMenu(tools, "Filter", "filter_list"_icon, "Browser Filter"_term);
    button.Add<DirectorySettingButton>(menu);
    // AsColumn turns the menu itself into the column, so the check boxes below can be added to the
    // menu directly and come under the heading.
    MenuHeading(AsColumn(menu, MenuFlow), "Browser Filter Show"_term);
    for (const auto& [kind, caption] : {std::pair{FilterType::ShowDirectory, "Browser Tab Folders"_term},
                                        std::pair{FilterType::ShowVideo, "Browser Filter Videos"_term},
                                        std::pair{FilterType::ShowPicture, "Browser Filter Pictures"_term}}) {
        CheckBox(menu, "Filter" + EnumName(kind), caption).Object().Add<FilterFileButtonGroup>(kind);
    }
}

void AddServerMenu(SceneObject& tools) {
    const auto [button, menu] = ToolWithMenu(tools, "AddServer", icons::Add, "Browser Add Server"_term);
    AddServerScript& script = button.Add<AddServerScript>(menu);
    AsColumn(menu, MenuFlow);
    // Deduction turns each literal into a `const char*`, so the pairs share one type although the
    // names differ in length. The braced list would not compile otherwise.
    for (const auto& [kind, name] : {std::pair{ServerKind::Smb, "SMB"}, std::pair{ServerKind::WebDav, "WebDAV"},
                                     std::pair{ServerKind::Quillcast, "Quillcast"}}) {
        // The kind is captured by value because it belongs to one turn of the loop. The script is
        // a component of the button and is captured by reference, so it must live as long as the
        // menu's items.
        OnClick(MenuItem(menu, fmt::format("Add{}Server", name), name), [&script, kind] { script.AddServer(kind); });
    }
    // The script's Awake subscribes to the events that later show the button, so hiding it has to
    // wait until Awake has run.
    HideOnceAwake(button);
}

/// What a selection shows: a bar in the toolbar's place while tiles are ticked, and then a question.
struct SelectionParts {
    SceneObject& bar;
    SceneObject& panel;
};

template <class Action, class Cancel, class PanelConfirm, class PanelCancel>
SelectionParts SelectionControls(SceneObject& panel, SceneObject& browser, const std::string& name, const Term& action,
                                 Term title, Term text) {
    // The name is the stem of all the objects here: "Delete" gives "DeleteBar",
    // "DeleteFileCancel", "DeleteFileDelete" and "DeletePanel". Two selections under one parent
    // therefore need different names.
    SceneObject& bar = Row(panel, name + "Bar", InHeader(Anchor::TopRight, {Fit, Target}));
    TextButton(bar, name + "FileCancel", "Browser Cancel"_term).Object().Add<Cancel>();
    TextButton(bar, name + "File" + name, action, {}, {.style = ButtonStyle::Danger}).Object().Add<Action>();
    bar.SetActive(false);

    // The action's caption serves both the bar and the question, so it is passed on by reference,
    // while the title and text are used once and moved.
    const Confirmation question = AskToConfirm(browser, name + "Panel", std::move(title), std::move(text), action);
    question.cancel.Object().Add<PanelCancel>();
    question.confirm.Object().Add<PanelConfirm>();
    return {bar, question.root};
}

void FolderMenu(SceneObject& tools, SceneObject& browser) {
    using enum FolderSettingButton::Entry;
    SceneObject& panel = *tools.Parent();
    // The selections come before the menu because their bars and panels are handed to the scripts
    // of its entries further down.
    const auto deleting = SelectionControls<DeleteFileDelete, DeleteFileCancel, DeletePanelDelete, DeletePanelCancel>(
        panel, browser, "Delete", "Browser Delete"_term, "Browser Delete Title"_term, "Browser Delete Text"_term);
    const auto unpinning = SelectionControls<UnshortcutFileUnshortcut, UnshortcutFileCancel, UnshortcutPanelUnshortcut,
                                             UnshortcutPanelCancel>(
        panel, browser, "Unshortcut", "Browser Unpin"_term, "Browser Unpin Title"_term, "Browser Unpin Text"_term);

    const auto removing =
        SelectionControls<RemoveServerRemove, RemoveServerCancel, RemoveServerPanelRemove, RemoveServerPanelCancel>(
            panel, browser, "RemoveServer", "Browser Remove"_term, "Browser Remove Servers Title"_term,
            "Browser Remove Servers Text"_term);

    const auto [button, menu] = ToolWithMenu(tools, "FolderSetting", icons::More, "Browser Folder Menu"_term);
    AsColumn(menu, MenuFlow);
    FolderSettingButton::Entries entries;
    // Each call creates the item, records it under its entry and returns the object, so that the
    // caller can attach what a click does. Items are created in the order of the calls and not in
    // the map's key order: RemoveServers comes before Unpin here, though the enumeration has them
    // the other way round.
    const auto add = [&](FolderSettingButton::Entry entry, std::string name, IconName icon,
                         Term caption) -> SceneObject& {
        const bool isSwitch = entry == HideFolder || entry == Pin;
        entries[entry] = MenuItem(menu, std::move(name), std::move(caption), {},
                                  {.selection = isSwitch ? Selection::Keeps : Selection::None, .icon = icon})
                             .Object();
        return *entries[entry];
    };
    add(HideFolder, "HideFolder", "visibility_off"_icon, "Wrench Hide Folder Hide"_term).Add<HiddenDirectoryButton>();
    add(Pin, "PinFolder", "push_pin"_icon, "Wrench Pin Folder Pin"_term).Add<PinToChannelScript>();
    add(DeleteFiles, "DeleteFiles", icons::Delete, "Browser Delete Files"_term)
        .Add<DeleteFileScript>(deleting.bar, deleting.panel, menu);
    OnClick(add(SwitchAccount, "SwitchAccount", "people"_icon, "Browser Switch Account"_term).Require<SpriteButton>(),
            [&menu] {
                menu.SetActive(false);
                SwitchSmbAccount();
            });
    OnClick(add(SignOut, "SignOut", "logout"_icon, "Browser Sign Out"_term).Require<SpriteButton>(), [&menu] {
        menu.SetActive(false);
        SignOutOfServer();
    });
    add(RemoveServers, "RemoveServers", "remove_circle_outline"_icon, "Browser Remove Servers"_term)
        .Add<RemoveServerScript>(removing.bar, removing.panel, menu);
    add(Unpin, "UnpinFolders", "remove_circle_outline"_icon, "Browser Unpin Folders"_term)
        .Add<UnShortcutScript>(
            UnShortcutScript::Slots{.bar = unpinning.bar, .unShortcutPanel = unpinning.panel, .hiddenMask = menu});
    // This comes last, since the button takes over the finished map. An entry added after the move
    // would not reach it, and its item would not be shown or hidden with the rest.
    button.Add<FolderSettingButton>(menu, std::move(entries));
}

}  // namespace

void BuildToolbar(SceneObject& panel, SceneObject& browser) {
    Label(panel, "InterfaceDirTitle", HelperScript::GetChannelTypeI2Term(ChannelType::Home),
          InHeader(Anchor::TopLeft, {TitleWidth, Target}, PanelPadding), {.style = Title})
        .Object()
        .Add<InterfaceDirTitleScript>();

    SceneObject& tools = Row(panel, "Toolbar", InHeader(Anchor::TopRight, {Fit, Target}), {.gap = GapSmall});
    // Only the row of buttons is hidden during a selection. The title stays, and the selection's
    // bar can take the row's place because both hang on the panel.
    HideWhileSelecting(tools);
    AddServerMenu(tools);
    BuildYouTubeToolbar(tools);
    LayoutButtons(tools);
    SortMenu(tools);
    FilterMenu(tools);
    // The browser is needed here alone, as the parent of the confirmation questions.
    FolderMenu(tools, browser);
}

}  // namespace RidizuZO::browser
