/*
 * Turns a click on a channel's button into a change of channel, and keeps the button's selected
 * state in step with the current one. The click sets the channel on ChannelScrollViewManager,
 * whose OnChannelTypeChanged runs SetButtonStatus on the subscribed buttons. Then the click
 * settles which groups are open and has the list loaded.
 */
#include "browser/channels/ChannelItemEvent.h"

#include "browser/FileScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/MainProcedure.h"

namespace RidizuZO {
namespace {

/// Whether a group is open after a click on `target`. Its head opens it, or toggles it when it was current already;
/// its members leave it alone; any other channel folds it.
bool IsOpenAfterClick(bool isOpen, ChannelType head, std::initializer_list<ChannelType> members, ChannelType source,
                      ChannelType target) {
    // With the head current and its group open, both halves are false and the group folds. Coming
    // from another channel, the first half is true and it opens or stays open.
    if (target == head) return source != head || !isOpen;
    return isOpen && std::ranges::count(members, target) > 0;
}

}  // namespace

void ChannelItemEvent::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnChannelTypeChanged.Subscribe(this, &ChannelItemEvent::SetButtonStatus);
}

void ChannelItemEvent::OnEnable() {
    _spriteButton->SetDisabled(_channel != ChannelType::Youtube && MultiPlayerManager::Singleton()->IsInRoom());
}

void ChannelItemEvent::Start() {
    SetButtonStatus();
}

void ChannelItemEvent::SetButtonStatus() {
    if (_channel == ChannelType::PubRooms) {
        _spriteButton->SetDisabled(MainProcedure::Singleton()->IsSubAccount ||
                                   MultiPlayerManager::Singleton()->IsInRoom());
    }
    _spriteButton->SetIsSelected(ChannelScrollViewManager::Singleton()->CurChannelType() == _channel);
}

void ChannelItemEvent::OnButtonClicked() {
    using enum ChannelType;
    LogHelper::Debug("ChannelItemEvent OnButtonClicked: {}", _channel);
    ChannelScrollViewManager& channels = *ChannelScrollViewManager::Singleton();
    // Read before the setter overwrites it, since the group rule and the load below depend on it.
    const ChannelType source = channels.CurChannelType();
    channels.SetCurChannelType(_channel);

    // Runs after the channel is set, because a folding group checks whether it lies above the
    // current row.
    channels.SetShowHomeChildChannel(
        IsOpenAfterClick(channels.ShowHomeChildChannel(), Home, {VrVideos, LocalImages}, source, _channel));
    channels.SetShowYoutubeChildChannel(IsOpenAfterClick(channels.ShowYoutubeChildChannel(), Youtube,
                                                         {YouTubeSubscription, YouTubeYou}, source, _channel));
    // The setter loads nothing, so a new channel's list is loaded here.
    if (source != _channel) {
        FileScrollViewManager::Singleton()->HandleScrollViewDisplay(channels.GetNeedShowScrollView(_channel));
    }
}

}  // namespace RidizuZO
