#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {
class QuillcastServerInfo;
class YoutubeVideoFileInfo;
struct RimeContext;
struct UpdateInfo;
}  // namespace RidizuZO

/// The changes that many parts of the app follow. Anyone may raise one or subscribe to it; see Event.h. They are raised
/// on the main thread, except where noted.
namespace RidizuZO::ActionManager {

/// A short press of Back. A panel subscribes while it shows, so the one shown last is asked first, and it returns true
/// when it has used the press.
using OnBackButtonDownDelegate = HandlerChain<>;
inline OnBackButtonDownDelegate OnBackButtonDown;

// The player.
inline Event<MediaPtr> OnCurrentMediaFileChanged;
inline Event<VideoplayerState> OnVideoplayerStateChanged;
inline Event<> OnQuillcastVideoPlay;
inline Event<std::string> OnResolutionChanged;
inline Event<std::shared_ptr<YoutubeVideoFileInfo>, std::string> OnResolutionSet;
inline Event<int> OnBatteryValueChanged;
inline Event<int> OnSystemVolumeValueChanged;
inline Event<bool> OnScrollVolume;

// The screen.
inline Event<TextureDirection> OnTextureDirectionChanged;
inline Event<TextureAngleType> OnTextureAngleTypeChanged;
inline Event<TextureCategory> OnTextureCategoryChanged;
inline Event<> OnUserChangeTextureType;
inline Event<VideoRatio> OnVideoRatioChanged;
inline Event<bool> OnForceMonoscopicChanged;
inline Event<bool> OnLockFrameChanged;
inline Event<float> OnTiltChangedByDrag;
inline Event<> OnRecenterScreenPositionCompleted;
inline Event<float> OnCinemaMeshScaleChanged;
inline Event<float> OnScrollScaleScreen;

// The room.
inline Event<SceneModelNames> OnCurrentSceneChanged;
inline Event<> OnSceneModelRotate;
inline Event<int> OnBrightnessChanged;
inline Event<int> OnReflectedlightChanged;
inline Event<bool> OnSceneModelNeedShowChanged;
inline Event<SeatType> OnSeatTypeChanged;
inline Event<> OnPassThroughChanged;

// Records and lists.
inline Event<ScrollViewType, RecordPtr> OnVideoFileAdded;
inline Event<ScrollViewType, RecordPtr> OnVideoFileDeleted;
inline Event<MediaPtr> OnVideoFileUnFavourite;
inline Event<ScrollViewType> OnVideoListCleared;
inline Event<VideoPtr> OnVideoInfoUpdated;
inline Event<std::string> OnVideoThumbnailUpdated;
inline Event<ScrollViewType, const std::vector<UpdateInfo>&, bool> OnDataBaseUpdate;
inline Event<const UpdateInfo&> OnOneDataBaseUpdate;  ///< Once the lists have taken the change in.

// Channels and tabs.
inline Event<ChannelType> OnChannelTypeChanged;
inline Event<HomeChannelTab> OnCurrentHomeChannelTabChanged;
inline Event<YoutubeSubscriptionTab> OnCurrentSubscriptionTabChanged;
inline Event<HideChannelTab> OnCurrentHideTabChanged;
inline Event<YoutubeChannelTab> OnCurrentYoutubeTabChanged;
inline Event<FileListViewType> OnFileListViewTypeChanged;
inline Event<> OnShowHiddenFileChanged;
inline Event<bool> OnIsDeviceInterfaceChanged;
inline Event<> OnInterfaceTitleNeedRefresh;
inline Event<> NotifyFolderSettingButtonRefresh;
inline Event<> ReSetFadeAlpha;
inline Event<bool> OnSearchBarVisibleChanged;
inline Event<bool> OnSearchBarSelect;

// Ticking tiles to delete, unpin or remove them.
inline Event<DeleteFileState> OnDeleteStateChanged;
inline Event<UnShortcutState> OnUnShortcutStateChanged;
inline Event<RemoveServerState> OnRemoveServerStateChanged;
inline Event<> OnCurrentDeleteCountChanged;
inline Event<> OnCurrentUnShortcutCountChanged;
inline Event<> OnCurrentRemoveServerCountChanged;
inline Event<> OnFileNormalState;
inline Event<> OnFileDeleteSelecting;
inline Event<> OnFileUnShortcutSelecting;

// Panels.
inline Event<bool> OnIsHomeInterfaceChange;
inline Event<SettingPanelType> OnSettingPanelShow;
inline Event<bool> OnShowGlobalSetting;
inline Event<> OnShowGlobalRefresh;
inline Event<GlobalPageType> OnCurrentGlobalPageChanged;
inline Event<> OnAdvanceSettingBoxExpand;
inline Event<> NeedCloseAllPopdownMenu;
inline Event<bool> OnTutorialShow;
inline Event<AudioType> OnAudioPlay;

// Input.
inline Event<> OnClick;
inline Event<> OnDoubleClick;
inline Event<> OnBackButtonLongClick;
inline Event<ScrollDirection> OnScroll;
inline Event<> OnScrollEnd;
inline Event<bool> OnHandLock;
inline Event<> OnBeginDrag;
inline Event<> OnEndDrag;
inline Event<> OnNeedStopDragging;
inline Event<const RimeContext&> OnRimeKeyboardUpdate;
inline Event<std::string> OnKeyBoardCommitReceived;

// Other devices and people.
inline Event<> OnIsCastingChanged;
inline Event<float> OnListenerLuminanceValueChanged;
inline Event<float> OnListenerContrastValueChanged;
inline Event<int> OnListenerCastVolumeValueChanged;
inline Event<std::shared_ptr<QuillcastServerInfo>> OnQuillcastServerInfoUpdate;  ///< On the discovery thread.
inline Event<std::string, std::string> OnGetUserInfo;

}  // namespace RidizuZO::ActionManager
