/*
 * Holds the current channel and folds the rows and groups of the channel column. A change of
 * channel passes through SetCurChannelType, which updates the middle of the browser before it
 * tells the buttons; loading the list is a separate step. USB status, the tutorial and room
 * changes feed in through events subscribed in SingletonAwake. Folding runs as tweens of preferred
 * height, and Start applies the first states with a duration of zero before it turns the animation
 * on.
 */
#include "browser/channels/ChannelScrollViewManager.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelItemEvent.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/usb/UsbDrivePlugin.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/prompts/MainTutorialManager.h"

namespace RidizuZO {
namespace {

constexpr float FoldSeconds = 0.3f;
constexpr float OpenArrowAngle = -90;

// The channels whose list is reloaded when the hidden-file setting flips; for the others the
// reload is skipped.
bool CanListHiddenFiles(ChannelType channel) {
    using enum ChannelType;
    return channel == Home || channel == VrVideos || channel == LocalImages || channel == HiddenFiles ||
           channel == Shortcut;
}

/// The container clips its column of rows, whose height is what it opens to.
void Fold(SceneObject& container, bool open, float seconds) {
    LayoutElement& element = container.Require<LayoutElement>();
    // Opening measures the rows themselves, not the container, so a container that is folded to
    // nothing still finds its full height. Closing goes to the minimum height.
    const float height = open ? container.Require<LayoutGroup>().ContentSize(Vertical) : element.MinHeight();
    const Tween fold = TweenPreferredHeight(element, height, seconds);
    // Puts the final height in place within this call, so the first state is not animated.
    if (seconds == 0) fold.Complete();
}

}  // namespace

void ChannelScrollViewManager::SingletonAwake() {
    // Hidden files start out shown only if they were left shown and automatic hiding on exit is
    // off.
    _showHiddenFile = PlayerPrefsSetting::GetShowHiddenFile() && !PlayerPrefsSetting::GetIsAutoHideDirectoryWhenExit();

    ActionManager::OnTutorialShow.Subscribe(this, &ChannelScrollViewManager::ShowChannelBackMask);
    // Not while the search bar is selected: a click on the list goes to that channel at once, and the bar puts its
    // keyboard away with what was typed kept in its field.
    ActionManager::OnFileDeleteSelecting.Subscribe(this, [this] { ShowChannelBackMask(true); });
    ActionManager::OnFileUnShortcutSelecting.Subscribe(this, [this] { ShowChannelBackMask(true); });
    // Lifts the mask that the two selecting states put up.
    ActionManager::OnFileNormalState.Subscribe(this, [this] { ShowChannelBackMask(false); });
    UsbDrivePlugin::Singleton()->OnUsbStatusChanged.Subscribe(this, &ChannelScrollViewManager::FollowUsbDrive);
    MainTutorialManager::IsTutorialChanged.Subscribe(this, &ChannelScrollViewManager::FollowUsbDrive);
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this, &ChannelScrollViewManager::FollowRoom);
}

void ChannelScrollViewManager::Start() {
    // Folded first because FollowUsbDrive returns early during a tutorial and would leave the row
    // as it was built.
    IsShowUSBChannel(false);
    FollowUsbDrive();
    IsShowHiddenChannel(_showHiddenFile);
    IsShowShortCutChannel(!ScrollViewManager::GetShortCutFile().empty());
    FoldGroup(_slots.home, _showHomeChildChannel);
    FoldGroup(_slots.youtube, _showYoutubeChildChannel);
    // Set last: until here the duration is 0, so everything above took its state at once and
    // without the spacer.
    _foldSeconds = FoldSeconds;
}

void ChannelScrollViewManager::SetCurChannelType(ChannelType channel) {
    _curChannelType = channel;
    // The list first, since the buttons of a panel take their state from it as they are shown.
    ScrollViewManager::Singleton()->SetScrollViewByChannel(channel);
    ScrollViewManager::Singleton()->ShowCorrespondView(channel);
    // Raised after _curChannelType is stored, since the buttons compare themselves with it in
    // their handler.
    ActionManager::OnChannelTypeChanged.Raise(channel);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void ChannelScrollViewManager::SetShowHiddenFile(bool show) {
    // The exchange returns the old value, so an unchanged setting ends here and is neither stored
    // nor announced again.
    if (_showHiddenFile.exchange(show) == show) return;
    PlayerPrefsSetting::SetShowHiddenFile(show);
    ActionManager::OnShowHiddenFileChanged.Raise();
    // Leaves the hidden channel before its row folds. Home's list then becomes the current one,
    // and the reload at the end of this method fills it.
    if (!show && _curChannelType == ChannelType::HiddenFiles) SetCurChannelType(ChannelType::Home);
    IsShowHiddenChannel(show);

    FavOrRecentMananger::Singleton()->SetFavOrRecListFromDataBase();
    if (CanListHiddenFiles(_curChannelType)) {
        FileScrollViewManager::Singleton()->SetFileListFromDBAndUpdate(
            ScrollViewManager::Singleton()->CurScrollViewType());
    }
}

void ChannelScrollViewManager::SetShowHomeChildChannel(bool show) {
    if (std::exchange(_showHomeChildChannel, show) != show) FoldGroup(_slots.home, show);
}

void ChannelScrollViewManager::SetShowYoutubeChildChannel(bool show) {
    if (std::exchange(_showYoutubeChildChannel, show) != show) FoldGroup(_slots.youtube, show);
}

void ChannelScrollViewManager::FoldRow(ChannelType channel, bool open) {
    if (const ChannelItemEvent* button = GetCorrespondingChannel(channel)) {
        // The button's parent is the row, and it is the row that clips and folds.
        Fold(*button->Object().Parent(), open, _foldSeconds);
    }
}

void ChannelScrollViewManager::FoldGroup(const Group& group, bool open) {
    if (!group.children) return;
    // The spacer is needed only if the fold would pull the current row from under the pointer. The
    // check on the duration keeps it out of the first layout.
    if (!open && _isPointerOver && _slots.spacer && _foldSeconds > 0 && IsAboveCurrent(group)) {
        // The spacer grows as the group shrinks, on the same curve, so the rows below stay where they are.
        LayoutElement& spacer = _slots.spacer->Require<LayoutElement>();
        // The height about to vanish. A group 120 high with a minimum of 0 sends a resting spacer
        // to 120; one that already stands at 50 goes to 170.
        const float folding = RectOf(*group.children).Height() - group.children->Require<LayoutElement>().MinHeight();
        // A negative preferred height counts as no height.
        const float now = std::max(spacer.PreferredHeight(), 0.f);
        // Two tweens must not drive the same height, so the running one ends and the new one
        // starts from the height reached.
        _spacerTween.Kill();
        _spacerTween = TweenPreferredHeight(spacer, now + std::max(folding, 0.f), _foldSeconds);
    }
    Fold(*group.children, open, _foldSeconds);
    TweenLocalRotation(*group.arrow, Euler(0, 0, open ? OpenArrowAngle : 0), _foldSeconds);
}

// Compares sibling indices, which mean something only between direct children of the content, so
// the current row is first traced up to one. A channel inside a group resolves to that group,
// which is not above itself. Entering Youtube finds Home's group above it; clicking Home does not,
// as the group follows Home's row.
bool ChannelScrollViewManager::IsAboveCurrent(const Group& group) const {
    const SceneObject* row = nullptr;
    for (const ChannelItemEvent* button : _slots.content->GetAllInChildren<ChannelItemEvent>()) {
        if (button->CurrentChannelType() == _curChannelType) row = &button->Object();
    }
    while (row && row->Parent() != _slots.content.Get()) row = row->Parent();
    return row && group.children->Parent() == _slots.content.Get() &&
           group.children->SiblingIndex() < row->SiblingIndex();
}

void ChannelScrollViewManager::OnPointerExit(const PointerEvent&) {
    _isPointerOver = false;
    if (!_slots.spacer) return;
    LayoutElement& spacer = _slots.spacer->Require<LayoutElement>();
    // A spacer at rest has nothing to give back.
    if (spacer.PreferredHeight() <= 0) return;
    _spacerTween.Kill();
    _spacerTween = TweenPreferredHeight(spacer, 0, FoldSeconds);
}

ChannelItemEvent* ChannelScrollViewManager::GetCorrespondingChannel(ChannelType channel) const {
    // Searches the hierarchy on each call, so no table of buttons has to be kept in step with the
    // rows.
    for (ChannelItemEvent* button : _slots.content->GetAllInChildren<ChannelItemEvent>()) {
        if (button->CurrentChannelType() == channel) return button;
    }
    LogHelper::Error("GetCorrespondingChannel Failed : {}", channel);
    return nullptr;
}

ScrollViewType ChannelScrollViewManager::GetNeedShowScrollView(ChannelType channel) {
    // The list of PC servers is what loads, even while the files of one are on show.
    if (channel == ChannelType::Quillcast) return ScrollViewType::Quillcast;
    return ScrollViewManager::Singleton()->ScrollViewOf(channel);
}

void ChannelScrollViewManager::FollowUsbDrive() {
    // The status is ignored during a tutorial; the subscription to IsTutorialChanged runs this
    // again, so the row catches up afterwards.
    if (MainTutorialManager::IsTutorialing()) return;
    const UsbDriveStatus status = UsbDrivePlugin::Singleton()->usbDriveStatus();
    // A drive that is still pending counts as present, so its row is open before the drive is
    // ready.
    const bool isPresent = status == UsbDriveStatus::SUCCESS || status == UsbDriveStatus::PENDING;
    if (!isPresent && _curChannelType == ChannelType::USB) SetCurChannelType(ChannelType::Home);
    IsShowUSBChannel(isPresent);
}

void ChannelScrollViewManager::FollowRoom() {
    // Leaving a room changes nothing here; the channel stays where it is.
    if (!MultiPlayerManager::Singleton()->IsInRoom()) return;
    SetCurChannelType(ChannelType::Youtube);
    // SetCurChannelType does not load, so the list is requested separately.
    FileScrollViewManager::Singleton()->HandleScrollViewDisplay(GetNeedShowScrollView(ChannelType::Youtube));
}

void ChannelScrollViewManager::ShowChannelBackMask(bool show) {
    _slots.mask->SetActive(show);
}

void ChannelScrollViewManager::DisableContentInteractable() {
    // Calls are not counted: one call to EnableContentInteractable undoes any number of these.
    _slots.content->GetOrAdd<CanvasGroup>().SetBlocksRaycasts(false);
}

void ChannelScrollViewManager::EnableContentInteractable() {
    _slots.content->GetOrAdd<CanvasGroup>().SetBlocksRaycasts(true);
}

}  // namespace RidizuZO
