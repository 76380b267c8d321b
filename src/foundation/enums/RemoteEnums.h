#pragma once

#include "platform/core/EnumNames.h"

// Network logins, the PC server and the feedback form. Few files need these, so Prelude.h leaves them out.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

/// Why a login dialog asks for another account.
NAMED_ENUM(SwitchingAccountType, NoSwitching, AutoSwitching, ManualSwitching);

/// The "command" of a message in the older PC protocol.
NAMED_ENUM(ServerCammandType, error, addDeviceResult, getMediaListResult, updatePlaylist, updateItemListFromTree,
           activeDisconnect, activePlay, activePause, activeResume, activeStop, activeSetTime, activeSetMirrorScreen,
           activeSetVRSetting, deleteMedia, deleteMedias, deleteAllMedias, updatePlayerState, updatePlayerSpeed,
           updatePlayerRandomAndLoopMode, updatePlayerAbLoop, updateRandomPlaylist, startBlocking, stopBlocking,
           updateNewMediasToClients, updateReadyMediaToClients, activeSetRotationFor2DScreen,
           activeSetRatioTypeFor2DScreen);

/// The category of a piece of feedback, then the second menu of each category.
NAMED_ENUM(UserFeedbackMenu1, SelectCategory, NoFileAccess, VideoPlaybackIssue, VersionUpdate, AppCrash, Others);
NAMED_ENUM(Menu2NoFileAccess, Default, FilesInHeadset, UsingDLNA, UsingSMB, UsingQuillcast, NoVideos, Others);
NAMED_ENUM(Menu2VideoPlayIssue, Default, CanNotPlay, WrongDisplay, FreezingStutter, VideoLagging, AudioRelated,
           SubtitlesRelated, Others);
NAMED_ENUM(Menu2VersionIssue, Default, CanNotUpdate, NewIssueAfterUpdate, Others);
NAMED_ENUM(Menu2AppCrash, Default, ReproducibleCrash, RandomCrash, Others);

/// The field of the feedback form that has the focus.
NAMED_ENUM(SelectedFieldType, None, Menu1, Menu2, Email, Content);

}  // namespace RidizuZO
