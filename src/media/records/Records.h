#pragma once

// Every class of record, for the few source files that tell all of them apart.

#include "browser/ChannelItemInfo.h"
#include "media/records/CastRecords.h"
#include "media/records/LocalRecords.h"
#include "media/records/QuillcastRecords.h"
#include "media/records/ShareRecords.h"
#include "media/records/SubtitlesAndAudioTracksInfo.h"
#include "media/records/UsbRecords.h"
#include "media/records/YoutubeRecords.h"
#include "pcserver/PcServerRecords.h"
#include "rooms/RoomInfo.h"
#include "shares/NetworkDeviceInfo.h"
