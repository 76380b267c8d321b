#pragma once

#include "platform/core/EnumNames.h"

// The player, the screen and the room around it.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

NAMED_ENUM(VideoplayerState, READY, PLAYING, PAUSED, STOPPING, CLOSED, Loading, PLAYINGERROR);
NAMED_ENUM(VideoLoopType, ListLoop, SingleLoop, NoLoop);
NAMED_ENUM(VideoNextType, SequentialLoop, DisorderNext);

/// A layout is a projection family, a field of view and a stereo packing; see ConstValue::TextureTypesMap.
NAMED_ENUM(TextureCategory, Normal, Fisheye, Eac);
NAMED_ENUM(TextureAngleType, NoVR, Angle180, Angle190, Angle200, Angle220, Angle360);
NAMED_ENUM(TextureDirection, Same, SideBySide, TopBottom);

/// The picture size for which a cubemap mesh is cut.
NAMED_ENUM(EacMeshType, Eac_720p, Eac_1080p, Eac_2k, Eac_4k, Eac_8k);

/// The aspect ratio forced on a flat video, and how it fills the screen.
NAMED_ENUM(VideoRatio, Default, TYPE_4_3, TYPE_3_2, TYPE_16_9, TYPE_2_1, TYPE_2dot35_1);
NAMED_ENUM(VideoFillMode, Default, Resize, Fill);

/// The viewing environments. Lobby is the home, which has no scene to load.
NAMED_ENUM(SceneModelNames, CinemaSceneModel_3Cam, VoidBackground, SpaceScene, LunarCinemaMesh, IMAXCinemaScene,
           Lobby = 999);
NAMED_ENUM(SeatType, Front, Middle, Back);

/// Which panel of the play interface is open.
NAMED_ENUM(SettingPanelType, None, PlayPanel, AdvanceSetting, VideoTextureSetting, SubtitlesAndTracks,
           ResolutionSelect);
NAMED_ENUM(SubtitlesAndAudioTrackTab, Subtitles, AudioTracks);
NAMED_ENUM(SubtitleSizeItem, Mini, Small, Normal, Big, Max);

/// The state of a slider in the advanced settings.
NAMED_ENUM(AdvancedSettingStyle, Enable, Hide, Disable);

/// What the thumbstick does during playback.
NAMED_ENUM(ThumbStickOperate, ZoomAndVolume, ZoomOnly);

}  // namespace RidizuZO
