/*
 * Keeps two play panel buttons in step with what is playing, with the panels and with the room.
 * The favourite state belongs to the playing record, where a time of 0 means no favourite; the
 * button's selection mirrors it, and a click writes both and then the library. The browser button
 * holds no such record: its selection follows clicks and is dropped when another panel opens or
 * the media changes.
 */
#include "browser/PlayBarButtons.h"

#include "browser/history/HistoryButtons.h"
#include "foundation/ActionManager.h"
#include "library/DataBaseManager.h"
#include "media/records/CastRecords.h"
#include "platform/core/Clock.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Theme.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

void FavoriteButtonScript::Awake() {
    MainButtonBehaviour::Awake();
    ActionManager::OnVideoFileUnFavourite.Subscribe(this, &FavoriteButtonScript::OnVideoFileUnFavourite);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &FavoriteButtonScript::OnCurrentMediaFileChanged);
    // The event tells only of later changes, so what is already playing is taken over here.
    OnCurrentMediaFileChanged(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo());
}

void FavoriteButtonScript::OnEnable() {
    MainButtonBehaviour::OnEnable();
    // A change of media may activate the button again in a room; this hides it once more as it
    // comes on.
    if (MultiPlayerManager::Singleton()->EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) Object().SetActive(false);
}

void FavoriteButtonScript::SetCurVideoIsFavourite(bool isFavourite) {
    _isSelected = isFavourite;
    _spriteButton->SetIsSelected(isFavourite);
    // One sprite for both states, so that hovering does not bring back the icon of the other
    // state.
    _normalSprite = _hoverSprite = isFavourite ? theme::icons::Favourite : "favorite_border"_icon;
    _image->SetSprite(_normalSprite);
    _tipGo->GetInChildren<Text>()->SetText(isFavourite ? "Favorite Tip UnFavorite"_term : "Favorite Tip Favorite"_term);
}

void FavoriteButtonScript::OnCurrentMediaFileChanged(const MediaPtr& media) {
    Object().SetActive(!media || !(media->Is<DlnaCastVideoFileInfo>() || media->Is<AirPlayVideoFileInfo>()));
    // With nothing playing the button stays visible and keeps its last icon.
    if (media) SetCurVideoIsFavourite(media->VideoFavouritedTime != 0);
}

void FavoriteButtonScript::OnVideoFileUnFavourite(const MediaPtr& media) {
    const MediaPtr& playing = VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
    // Compared by address, because the event may carry another record of the same file.
    if (!playing || !playing->IsSameAsPathOrUrl(media->PathOrUrl)) return;
    playing->VideoFavouritedTime = 0;
    SetCurVideoIsFavourite(false);
}

void FavoriteButtonScript::OnButtonClicked() {
    const MediaPtr media = VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
    // Flips `_isSelected`, which the lines below read as the new state: from off, it is true here
    // and the current time is stored; from on, 0 is stored. With nothing playing it always ends up
    // off.
    SetCurVideoIsFavourite(media && !_isSelected);
    if (!media) return;

    media->VideoFavouritedTime = _isSelected ? ticks::LocalNow() : 0;
    DataBaseManager::Singleton()->UpdateMediaMeta(*media, DBMediaTableColumn::FavoriteTime, media->VideoFavouritedTime);
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
    ZorvixEventTrackManager::UploadFavoriteFileEvent(CountMediaWith(DBMediaTableColumn::FavoriteTime), _isSelected);
}

void DirItemScript::Awake() {
    MainButtonBehaviour::Awake();
    ActionManager::OnSettingPanelShow.Subscribe(this, [this](SettingPanelType panel) {
        // None has to be let through: this button's own click raises it and would otherwise undo
        // its selection at once.
        if (panel != SettingPanelType::None && panel != SettingPanelType::PlayPanel) SetDeselect();
    });
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, [this] { SetDeselect(); });
    // In a room the browser only offers YouTube.
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(
        this, [this, ownIcon = _normalSprite](PlayerEnterRoomStatus status) {
            // The own icon was captured at subscription, before a room could replace it, and
            // returns with any status but InRoom.
            _normalSprite = _hoverSprite = status == PlayerEnterRoomStatus::InRoom ? Sprite("public"_icon) : ownIcon;
            _image->SetSprite(_normalSprite);
        });
}

void DirItemScript::OnButtonClicked() {
    if (Clock::Now() - _lastClickTime < ClickGuard) {
        // The ignored click may already have changed the look of the button, so the true state is
        // painted again. The time is not renewed, so steady clicking cannot hold the button shut.
        _spriteButton->SetIsSelected(_isSelected);
        return;
    }
    _lastClickTime = Clock::Now();
    MainButtonBehaviour::OnButtonClicked();
    InterfaceAnimation::Singleton()->ShowOrHideDirInPlay();
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
}

}  // namespace RidizuZO
