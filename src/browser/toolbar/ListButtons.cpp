/*
 * Connects the toolbar's buttons and title to whichever list is current. The buttons ask the
 * managers for the current view when they refresh or are clicked, so one button serves many lists.
 * A click on a sort or filter button first stores the choice for that view and then has the list
 * sorted again. Some views have a fixed order or none to choose, and there the buttons are
 * disabled instead of hidden. Tabs, view type and title also follow events, because they can
 * change without a click on them.
 */
#include "browser/toolbar/ListButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "platform/ui/graphics/Text.h"

namespace RidizuZO {
namespace {

// Dereferences the singleton unchecked, so the manager must exist before a button here is enabled
// or clicked.
FileScrollViewManager& Lists() {
    return *FileScrollViewManager::Singleton();
}

ScrollViewType View() {
    return ScrollViewManager::Singleton()->CurScrollViewType();
}

/// For a list whose order is fixed: the one button that stands for it is selected, and the others are disabled.
void ShowFixed(SpriteButton& button, bool isTheOne) {
    button.SetDisabled(!isTheOne, false);
    button.SetIsSelected(isTheOne, false);
}

// Enables the button explicitly, since the list shown before may have left it disabled through
// ShowFixed.
void ShowChoice(SpriteButton& button, bool isSelected) {
    button.SetDisabled(false, false);
    button.SetIsSelected(isSelected, false);
}

/// The kinds that the user may switch in a list.
FilterType SwitchableKinds(ScrollViewType view) {
    using enum ScrollViewType;
    constexpr FilterType Media = FilterType::ShowVideo | FilterType::ShowPicture;
    // USB lets the user switch videos, pictures and folders, AllFiles only videos and pictures. A
    // view not named here gives None, which disables every filter button.
    switch (view) {
        case AllFiles:
        case HiddenFiles: return Media;
        case Directory:
        case USB:
        case NetworkDirectory:
        case QuillcastAllFiles:
        case QuillcastDirectory: return Media | FilterType::ShowDirectory;
        default: return FilterType::None;
    }
}

}  // namespace

void FileListViewTypeButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, [this] { SetButtonStatus(); });
}

FileListViewType FileListViewTypeButton::GetCurrentType() {
    return Lists().GetCurFileListViewType();
}

// The choice is stored before the event is raised, so a listener that asks for the current type
// already gets the new one.
void FileListViewTypeButton::SetCurrentType() {
    Lists().SetCurrentViewType(View(), Value());
    ActionManager::OnFileListViewTypeChanged.Raise(Value());
}

void FileSortTypeButton::SetButtonStatus() {
    if (View() == ScrollViewType::Quillcast) {
        // Only disables: the selection stays as the last list left it.
        _spriteButton->SetDisabled(true, false);
    } else if (View() == ScrollViewType::NetworkDevices) {
        ShowFixed(*_spriteButton, Value() == FileSortType::Name);
    } else {
        ShowChoice(*_spriteButton, GetCurrentType() == Value());
    }
}

FileSortType FileSortTypeButton::GetCurrentType() {
    return Lists().CurrentFileSortType(View());
}

void FileSortTypeButton::SetCurrentType() {
    // Stored first, because the sort call is not told the type and has to find it in the settings
    // of the view.
    Lists().SetCurrentSortType(View(), Value());
    Lists().ReSortCurrentFileList(View(), false);
}

// The order of the tests decides. Servers come first, whatever the channel. The two YouTube
// channels come before the YouTube views, so YoutubeHome under YouTubeYou is disabled entirely,
// while under another channel it shows Descending as its fixed choice.
void FileSortDirectionButton::SetButtonStatus() {
    const ChannelType channel = ChannelScrollViewManager::Singleton()->CurChannelType();
    if (View() == ScrollViewType::NetworkDevices) {
        ShowFixed(*_spriteButton, Value() == FileSortDirection::Ascending);
    } else if (channel == ChannelType::YouTubeSubscription || channel == ChannelType::YouTubeYou ||
               View() == ScrollViewType::Quillcast) {
        _spriteButton->SetDisabled(true, false);
    } else if (View() == ScrollViewType::YoutubeHome || View() == ScrollViewType::Youtube360) {
        ShowFixed(*_spriteButton, Value() == FileSortDirection::Descending);
    } else {
        ShowChoice(*_spriteButton, GetCurrentType() == Value());
    }
}

FileSortDirection FileSortDirectionButton::GetCurrentType() {
    return Lists().CurrentFileSortDirection(View());
}

void FileSortDirectionButton::SetCurrentType() {
    Lists().SetCurrentSortDirectionType(View(), Value());
    Lists().ReSortCurrentFileList(View(), false);
}

// Whether a kind can be switched and whether it is shown are separate: in AllFiles the folder
// button is disabled, yet its selection still tells whether folders are shown.
void FilterFileButtonGroup::OnEnable() {
    _spriteButton->SetDisabled(!HasFlag(SwitchableKinds(View()), _kind), false);
    _spriteButton->SetIsSelected(Lists().IsShown(View(), _kind), false);
}

void FilterFileButtonGroup::OnButtonClicked() {
    // Takes the button's selection as the new setting, so the toggle must already have happened
    // when this runs.
    Lists().SetCurrentFilterType(View(), _kind, _spriteButton->IsSelected());
    Lists().ReSortCurrentFileList(View(), true);
}

void HomeTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentHomeChannelTabChanged.Subscribe(this, &HomeTabButton::SetButtonStatus);
}

void HomeTabButton::OnButtonClicked() {
    // Has to be compared before the base handler runs, which can make this tab the current one;
    // afterwards a click on the other tab would scroll as well.
    if (GetCurrentType() == Value()) Lists().MoveToTopAnimation(View());
    GroupSpriteButtonBehaviour::OnButtonClicked();
}

// Shows the page only while its tab is current. Each tab refreshes on the change event, so the one
// that loses its place hides its own page.
void HomeTabButton::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    _currentRoot->SetActive(GetCurrentType() == Value());
}

HomeChannelTab HomeTabButton::GetCurrentType() {
    return ScrollViewManager::Singleton()->CurrentHomeChannelTab();
}

void HomeTabButton::SetCurrentType() {
    ScrollViewManager::Singleton()->SetCurrentHomeChannelTab(Value());
}

void DirectoryRefreshScript::Awake() {
    SpriteButtonBehaviour::Awake();
    // The two events work as a pair: once selecting has begun, the button stays disabled until
    // OnFileNormalState is raised.
    ActionManager::OnFileDeleteSelecting.Subscribe(this, [this] { _spriteButton->SetDisabled(true); });
    ActionManager::OnFileNormalState.Subscribe(this, [this] { _spriteButton->SetDisabled(false); });
}

void DirectoryRefreshScript::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    Lists().SetFileListFromDBAndUpdate(ScrollViewType::Directory);
}

void USBRefreshScript::OnButtonClicked() {
    Lists().SetFileListFromDBAndUpdate(ScrollViewType::USB);
}

void AutoHideDirectorysWhenExit::OnEnable() {
    _spriteButton->SetIsSelected(PlayerPrefsSetting::GetIsAutoHideDirectoryWhenExit(), false);
    // The setting can be changed only while hidden files are shown; otherwise the button still
    // displays it but is disabled.
    _spriteButton->SetDisabled(!ChannelScrollViewManager::Singleton()->ShowHiddenFile(), false);
}

void AutoHideDirectorysWhenExit::OnButtonClicked() {
    PlayerPrefsSetting::SetIsAutoHideDirectoryWhenExit(_spriteButton->IsSelected());
}

void InterfaceDirTitleScript::Awake() {
    ActionManager::OnChannelTypeChanged.Subscribe(this, &InterfaceDirTitleScript::RefreshTitle);
    for (Event<>* event : {&ActionManager::OnInterfaceTitleNeedRefresh, &ActionManager::OnCurrentDeleteCountChanged,
                           &ActionManager::OnCurrentUnShortcutCountChanged}) {
        event->Subscribe(this, &InterfaceDirTitleScript::RefreshTitle);
    }
}

// Works everything out from the current state, so it does not matter which event called it. A
// selection replaces the channel's name with a count, and deleting wins if both modes are on.
// Needs a Text on the same object.
void InterfaceDirTitleScript::RefreshTitle() {
    const VideoFileManager& files = *VideoFileManager::Singleton();
    Text& title = Object().Require<Text>();
    if (files.IsDeleting() || files.IsUnShortCuting()) {
        title.SetText({"Wrench Delete Selected More"_term,
                       files.IsDeleting() ? files.CurDeleteCount() : files.CurUnShortCutCount()});
        return;
    }
    const Term term = HelperScript::GetChannelTypeI2Term(ChannelScrollViewManager::Singleton()->CurChannelType());
    // A channel without a term leaves the title as it was.
    if (!term.IsEmpty()) title.SetText(term);
}

}  // namespace RidizuZO
