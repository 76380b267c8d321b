#pragma once

#include "platform/core/EnumNames.h"

// The lists of the file browser, their tabs and their order.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

/// The identity of a list, and the first half of its settings keys.
NAMED_ENUM(ScrollViewType, Channel, AllFiles, Directory, VrVideos, LocalImage, NetworkDevices, NetworkVideo,
           NetworkDirectory, Quillcast, HiddenFiles, HiddenDirectory, Favorite, Recently, QuillcastServer, Subtitles,
           AudioTracks, VideoGallery, Shortcut, YoutubeHome, Youtube360, YoutubeSearch, PubRooms, Friends, AddFriends,
           FindFriends, Audiences, USB, MayKnowFriend, YoutubeSubscriptionVideos, YoutubeSubscriptionChannels,
           YouTubeYou, QuillcastAllFiles, QuillcastDirectory);

/// An entry of the channel list.
NAMED_ENUM(ChannelType, Home, VrVideos, LocalImages, USB, Network, Quillcast, Youtube, HiddenFiles, Shortcut, PubRooms,
           YouTubeSubscription, YouTubeYou);

/// How a list is shown and ordered.
NAMED_ENUM(FileListViewType, Grid, List);
NAMED_ENUM(FileSortType, Date, Name, Size, FavouriteTime, RecentlyTime);
NAMED_ENUM(FileSortDirection, Descending, Ascending);
NAMED_ENUM(YoutubeSortType, Default, Date, Views);
NAMED_ENUM(PubRoomSortType, Data, Name, AudienceNum);

/// What a list shows, and the buttons that choose it.
NAMED_FLAGS(FilterType, None = 0, ShowDirectory = 2, ShowVideo = 4, ShowPicture = 8);
NAMED_ENUM(FilterFileButtonType, Directory, Video, Picture);

/// The tabs of each channel.
NAMED_ENUM(HomeChannelTab, AllFiles, Directory);
NAMED_ENUM(FavoriteRecentlyTab, Favorite, Recently);
NAMED_ENUM(HideChannelTab, AllFiles, Directory);
NAMED_ENUM(QuillcastFileTab, AllFiles, Directory);
NAMED_ENUM(YoutubeChannelTab, Home, Youtube360, Null);
NAMED_ENUM(YoutubeSubscriptionTab, AllVideos, Channles);
NAMED_ENUM(FriendsAudienceTab, Friends, AddFriends, Audience);

/// The steps of the three modes in which tiles are ticked.
NAMED_ENUM(DeleteFileState, Selecting, Ok, Cancel, Reconfirm);
NAMED_ENUM(UnShortcutState, Selecting, Ok, Cancel, Reconfirm);
NAMED_ENUM(RemoveServerState, Selecting, Ok, Cancel, Reconfirm);

}  // namespace RidizuZO
