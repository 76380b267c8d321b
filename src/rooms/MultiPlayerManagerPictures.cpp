// Pictures of players and rooms: the user's own avatar, other players' pictures and the rooms' thumbnails, each
// downloaded once and kept; and the owner's upload of what the room is watching.

#include "rooms/MultiPlayerManager.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/TextFitting.h"
#include "foundation/helpers/Textures.h"
#include "platform/account/UserService.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/core/Strings.h"
#include "platform/native/image/PictureCodec.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "playback/environment/places/PlacePicture.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/friends/PlayerItemEvent.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* UpdateRoomInfoUrl = "api/v1/room/update";
constexpr const char* GetRoomThumbnailUrl = "thumbnails/";
/// A room without a thumbnail yet is asked again no sooner than its owner uploads one.
constexpr double ThumbnailRetry = MultiPlayerManager::UploadRoomThumbnailInterval;

// The span only views the bytes of the string, so the string must live until the conversion
// returns.
std::shared_ptr<Texture> ToTexture(const std::string& bytes) {
    return HelperScript::Bytes2Texture2D(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

std::shared_ptr<Texture> MultiPlayerManager::GetSpriteByScene(SceneModelNames scene) {
    // Lives as long as the program, so each scene's picture is taken once and then shared. The
    // reference below points into the map, which is how the assignment stores the picture; a null
    // result is tried again on the next call.
    static std::map<SceneModelNames, std::shared_ptr<Texture>> pictures;
    auto& picture = pictures[scene];
    if (!picture) picture = TakePictureOf(scene, {320, 200});
    return picture;
}

std::shared_ptr<Texture> MultiPlayerManager::CachedImage(const std::string& key) const {
    // Uses find and not the index operator, so a lookup leaves no empty entry behind. Room
    // thumbnails and player pictures share this map, keyed by room id or by uid.
    const auto found = FriendsAvatarImageDic.find(key);
    return found == FriendsAvatarImageDic.end() ? nullptr : found->second;
}

void MultiPlayerManager::GetRoomThumbnailAndSet(const std::string& roomId, Image& image) {
    if (auto texture = CachedImage(roomId)) return image.SetTexture(texture);
    if (!IsConfigured()) return;
    const auto tried = _imageAsked.find(roomId);
    // Example with a pause of 30 seconds: after a download asked for at 100, a call at 110 only
    // queues its image, while a call at 131 starts a new download.
    if (tried != _imageAsked.end() && Clock::Now() - tried->second < ThumbnailRetry) {
        // The image is not lost: the running download fills it, or the next one started for this
        // room does.
        _imageWaiting[roomId].emplace_back(image);
        return;
    }
    // Noted before the download starts, so a second image for the same room in the same frame
    // joins the queue instead of starting another download.
    _imageAsked[roomId] = Clock::Now();
    _imageWaiting[roomId].emplace_back(image);
    StartRoutine(
        DownloadAndSetImage(BaseUrl() + GetRoomThumbnailUrl + strings::PercentEncode(roomId) + ".jpg", roomId));
}

void MultiPlayerManager::GetUserImageAndSet(const PlayerInfo& player, Image& image) {
    const std::string uid = player.uid.value_or("");
    if (auto texture = CachedImage(uid)) return image.SetTexture(texture);
    const auto platformId = strings::Parse<std::uint64_t>(player.platform_id.value_or(""));
    // The platform id is needed to ask for the user and the uid is the key of the cache, so
    // without either there is nothing to do.
    if (!platformId || uid.empty()) return;
    // The image may be destroyed before the account service answers; the callback tests this
    // reference instead of using a plain one.
    Ref<Image> target(image);
    platform::account::GetUser(*platformId,
                               [this, target, uid](const platform::account::Reply<platform::account::User>& reply) {
                                   if (reply.IsError() || reply.value->smallImageUrl.empty() || !target) return;
                                   // Looks again, because another tile may have brought the same
                                   // picture while this reply was on its way.
                                   if (auto texture = CachedImage(uid)) return target->SetTexture(texture);
                                   _imageWaiting[uid].push_back(target);
                                   // emplace succeeds only for the first caller with this uid, and
                                   // that one starts the download. Later callers have just queued
                                   // their image above.
                                   if (_imageAsked.emplace(uid, Clock::Now()).second) {
                                       StartRoutine(DownloadAndSetImage(reply.value->smallImageUrl, uid));
                                   }
                               });
}

void MultiPlayerManager::GetUserInfoAndFill(PlayerItemEvent& tile) {
    const std::shared_ptr<PlayerInfo> player = tile.Player();
    // A tile without a player yields an empty text, which does not parse, so the tile is left as
    // it is.
    const auto platformId = strings::Parse<std::uint64_t>(player ? player->platform_id.value_or("") : "");
    if (!platformId) return;
    Ref<PlayerItemEvent> target(tile);
    platform::account::GetUser(*platformId,
                               [this, target, player](const platform::account::Reply<platform::account::User>& reply) {
                                   // A pooled tile may show another player by now.
                                   if (reply.IsError() || !target || target->Player() != player) return;
                                   // Writes into the player object that the tile shares, so other
                                   // holders of the same object see the new name too.
                                   player->name = reply.value->displayName;
                                   if (target->Parts().name)
                                       HelperScript::AddEllipsisToTextEnd(*target->Parts().name, *player->name, 1, 160);
                                   if (target->Parts().picture) GetUserImageAndSet(*player, *target->Parts().picture);
                               });
}

// Url and key are taken by value because the routine outlives the call that started it. Images are
// collected in _imageWaiting under the key, so one download serves them all.
Routine MultiPlayerManager::DownloadAndSetImage(std::string url, std::string key) {
    platform::PendingRequest pending = _client.Start({.url = url, .method = "GET"});
    while (!pending.IsDone()) co_await NextFrame();
    const platform::HttpResponse& response = pending.Response();
    std::shared_ptr<Texture> texture = response.IsSuccess() ? ToTexture(response.body) : nullptr;
    // Takes the whole queue out of the map before looking at the outcome. A failure thus drops the
    // waiting images as well, and images queued later start a fresh list.
    std::vector<Ref<Image>> waiting = std::move(_imageWaiting[key]);
    _imageWaiting.erase(key);
    if (!texture) {
        LogHelper::Error("Image is mull, URL：{}", url);
        co_return;
    }
    // The first picture stored for a key stays.
    texture = FriendsAvatarImageDic.emplace(key, texture).first->second;
    for (const Ref<Image>& image : waiting) {
        // Images destroyed during the download are skipped by the test of their reference.
        if (image) image->SetTexture(texture);
    }
    OnPictureDownloaded.Raise(key, texture);
}

// Fetches the user's own avatar. Unlike DownloadAndSetImage it uses neither queue nor cache; the
// picture goes to one member, to an event and to disk.
Routine MultiPlayerManager::DownloadImage(std::string url) {
    platform::PendingRequest pending = _client.Start({.url = url, .method = "GET"});
    while (!pending.IsDone()) co_await NextFrame();
    const platform::HttpResponse& response = pending.Response();
    std::shared_ptr<Texture> texture = response.IsSuccess() ? ToTexture(response.body) : nullptr;
    if (!texture) {
        LogHelper::Error("Failed to download image: {}", response.IsSuccess() ? "not a picture" : response.error);
        co_return;
    }
    // The member and the event come before saving, so a full or unwritable disk costs only the
    // file and the avatar still appears.
    AvatarImageTexture = texture;
    OnLocalUserImage.Raise(texture);
    try {
        HelperScript::SaveAvatarImage(texture, HelperScript::GetPersistentDataPath(), "Avatar.png");
    } catch (const std::exception& failure) {
        LogHelper::Error("Failed to save the avatar: {}", failure.what());
    }
}

void MultiPlayerManager::ManageUpdateRoomThumbnailCoroutine(PlayerEnterRoomStatus status) {
    // Stopping first keeps a single upload loop even if InRoom is reported twice. A status other
    // than InRoom only stops it.
    _thumbnailRoutine.Stop();
    if (status == PlayerEnterRoomStatus::InRoom) _thumbnailRoutine = StartRoutine(GetCurrentTextureAndPush());
}

Routine MultiPlayerManager::GetCurrentTextureAndPush() {
    while (true) {
        const VideoPlayerCtrl* player = VideoPlayerCtrl::Singleton();
        // A paused video still has a frame to show, so it counts as well as a playing one.
        const bool isShowing = player && (player->CurrentState() == VideoplayerState::PLAYING ||
                                          player->CurrentState() == VideoplayerState::PAUSED);
        if (isShowing && player->CurrentMediaFileInfo()) {
            const RgbImage frame = VideoTextureManager::GetCurrentTexture();
            const std::vector<std::uint8_t> png = EncodePng(frame);
            Json body;
            body["room_id"] = RoomID;
            // An array with one key and value pair. The PNG is binary and JSON carries text, so
            // the bytes go as base64.
            body["kvs"] =
                Json::array({{{"key", "thumbnail"},
                              {"value", crypto::ToBase64({reinterpret_cast<const char*>(png.data()), png.size()})}}});
            LogHelper::Info("Upload RoomThumbnail ID: {}", RoomID);
            // Waiting here means the next frame is taken only after this upload has ended. A
            // failure is logged and the loop goes on.
            co_await SendRequest(
                BaseUrl() + UpdateRoomInfoUrl, MyHttpMethod::Post, body.dump(2), {},
                [](int) { LogHelper::Info("Upload room thumbnail failed"); }, false);
        } else if (isShowing) {
            LogHelper::Warning("CurrentMediaFileInfo is null while need get current texture");
        }
        // Stands outside the branches on purpose: in a round without an upload it is the only
        // point where the routine gives way, and without it the loop would spin forever.
        co_await Delay(UploadRoomThumbnailInterval);
    }
}

}  // namespace RidizuZO
