#pragma once

#include "platform/core/EnumNames.h"

// Enumerations that no operation takes or stores today.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

NAMED_ENUM(GetIsRegisterStatus, WaitingResult, NotRegister, Registered);
NAMED_ENUM(CurrentTab, None, AllFiles, Directory);
NAMED_ENUM(QuillcastChannelTab, AllFiles, Directory, None);
NAMED_ENUM(SortChangeType, SortType, SortDirection);
NAMED_ENUM(YoutubeButtonType, Refresh, ShowSearchBar, CloseSearchBar, ClearText, StartSearch);
NAMED_ENUM(FileList, ShortCut, File, Favorite);
NAMED_ENUM(FileScrollViewState, Enter, Updated, Scanned);
NAMED_ENUM(QuillcastConnectStep, Init, Searching, ConnectReady, Logining, LoginSucceed, AutoConnecting);
NAMED_ENUM(QuillcastCoroutineStep, AutoConnect, FillAllFile, FillDirecotory, AddNewFileOrDeleteFile, DownloadThumbnail,
           None);
NAMED_ENUM(QuillcastServerChangeType, Add, Delete, Clear);

}  // namespace RidizuZO
