// The replies of the servers that the app reads as JSON: the shares' envelope, the local YouTube server and the
// device API. Whatever the bytes, each reader gives a record or its own refusal, and never crashes.

#include <stdexcept>
#include <string_view>

#include "rooms/api/DeviceApiReplies.h"
#include "shares/smb/JsonRPC.h"
#include "youtube/YoutubeReplies.h"

namespace {

template <class Read>
void Refused(Read&& read) {
    try {
        read();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace RidizuZO;
    const std::string_view text(reinterpret_cast<const char*>(data), length);

    Response<SMBManager::BrowseSMBResult>::Create(text);
    Response<SMBManager::DownloadSMBResult>::Create(text);
    MaskCredentials(text);

    using namespace YoutubeReplies;
    Refused([&] { ParseVideos(text); });
    Refused([&] { ParsePlaylists(text); });
    Refused([&] { ParseChannels(text); });
    Refused([&] { ParseLoginStatus(text); });
    Refused([&] { ParseChannelStatus(text); });
    Refused([&] { ParseAccountPicture(text); });
    Refused([&] { ParseBasicInfo(text); });

    using namespace deviceapi;
    ReadUid(text);
    ReadSignIn(text);
    ReadOwnProfile(text);
    ReadFriendList(text);
    ReadPlatformFriends(text);
    ReadFriendRequests(text);
    ReadBatchProfile(text);
    ReadBatchProfiles(text);
    ReadProfile(text);
    ReadRoomList(text);
    return 0;
}
