#pragma once

#include "platform/core/EnumNames.h"

// How callers of the media library name its tables and columns.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

NAMED_ENUM(DataBaseTableType, VideoTable, DirectoryTable, ThumbnailTable, CustomThumbnailTable, VideoLocationTable,
           DirectoryLocationTable, PictureTable, PictureLocationTable, PictureThumbnailTable, DeviceTable,
           VideoTrackTable, SearchHistoryTable, UserStatTable);

/// The storage class of a column.
NAMED_ENUM(DataBaseColumnType, TEXT, INTEGER);

/// A column that videos and pictures both have. The next two start with the same members, so one converts by a cast.
NAMED_ENUM(DBMediaTableColumn, UserSetType, HiddenVideo, VRVideo, ShortCutVideo, FavoriteTime, VideoPlayedTime,
           VideoType, AspectRatio, ScreenRotate, ScreenHeight, VRZoom, Monoscopic, ExchangeEye, Offset3D, FullScreenSBS,
           LastProgressTime, SubtitleTrack, AudioTrack);
NAMED_ENUM(DBPictureTableColumn, UserSetType, HiddenVideo, VRVideo, ShortCutVideo, FavoriteTime, VideoPlayedTime,
           VideoType, AspectRatio, ScreenRotate, ScreenHeight, VRZoom, Monoscopic, ExchangeEye, Offset3D, FullScreenSBS,
           LastProgressTime, SubtitleTrack, AudioTrack);
NAMED_ENUM(DBVideoTableColumn, UserSetType, HiddenVideo, VRVideo, ShortCutVideo, FavoriteTime, VideoPlayedTime,
           VideoType, AspectRatio, ScreenRotate, ScreenHeight, VRZoom, Monoscopic, ExchangeEye, Offset3D, FullScreenSBS,
           LastProgressTime, SubtitleTrack, AudioTrack, FileSize, Width, Height, SortTime);

/// A column of the folder table that can be updated.
NAMED_ENUM(DBDirectoryTableColumn, HiddenFile, ShortCutFile, UIPos, SortType, SortDirection, FileListView, FolderType,
           ShortCutMap, ShortCutName);

/// A queued write, as older versions of the library named it.
NAMED_ENUM(DataBaseOperateType, InsertLocalVideoFile, InsertNetworkVideoFile, InsertHiddenDirectory, InsertShortCut,
           RetrieveNetworkVideoFile, UpdateLocalVideoFile, UpdateNetworkVideoFile, DeleteHiddenDirectory,
           DeleteShortCut);

}  // namespace RidizuZO
