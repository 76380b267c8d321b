#pragma once

#include "platform/core/EnumNames.h"

// Where records come from and what is known of them.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

/// The source of a video or picture.
NAMED_ENUM(VideoType, Local, DLNA, SMB, Quillcast, Youtube, DlnaCast, USB, WebDav, newQuillcast, AirPlay,
           QuillcastYoutube);

/// The source of a folder.
NAMED_ENUM(FileFolderType, Local, SMB, DLNA, Quillcast, USB, WebDav, newQuillcast, YouTubeNormal, YouTubeChannel,
           YouTubePlaylist);
NAMED_ENUM(LocalSpecialDirType, Desktop, Download, Videos);

/// What a name starts with.
NAMED_ENUM(FileInfoNameType, Chinese, English, Number, Symbol);

/// Which recogniser found the layout of a record.
NAMED_ENUM(RecognitionPriority, Default, SinglePicture, MultiplePictures, WidthHeight, Filename, MetaInfo);

/// The pixel format of a stored thumbnail.
NAMED_ENUM(ThumbnailType, RGB, YUV, PNG);

/// How far the scan of local storage has come.
NAMED_ENUM(LoadStatus, Filtering, Scaning, ScanHalf, ScanFinish, Completed);

/// The kinds of DLNA server that are told apart.
NAMED_ENUM(DLNADevicesType, UnKnown, Win10, NAS, UMS, PlexTv, KodiTv, EmbyVideo, BubbleUPnP, Serviio, Quillcast);

/// SMB dialects; those of SMB 2 and 3 by their revision numbers on the wire.
NAMED_ENUM(SMBVersionCode, UNDEFINED, SMB1, SMB2_02 = 0x0202, SMB2_10 = 0x0210, SMB3_00 = 0x0300, SMB3_02 = 0x0302,
           SMB3_11 = 0x0311);

/// The filters and the order of a YouTube search.
NAMED_FLAGS(SearchTag, VR360 = 1, VR180 = 2, Video3D = 4, Video4K = 8, HD = 16, HDR = 32, Relevance = 64, Date = 128,
            View = 256);

/// The codec family of a YouTube stream.
NAMED_ENUM(YoutubeVideoCode, AVC1, HEVC, VP9, VP8, Meng, Other);

}  // namespace RidizuZO
