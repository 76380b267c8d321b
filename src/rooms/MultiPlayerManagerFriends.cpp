/*
 * Turns calls on the manager into HTTP requests about the user and friends, and turns the replies
 * into events for listeners. The own-profile reply comes first in the chain: it stores the ids,
 * then opens the push subscription named after the numeric id, and push messages in turn start
 * further requests. Two endless routines poll the friends and the friend requests. Polled and
 * refreshed request lists go through one numbered reader, so an older reply cannot replace a newer
 * one. Calls that name a player by uid parse it first and send nothing if it is not valid.
 */
#include "rooms/MultiPlayerManager.h"

#include <nlohmann/json.hpp>

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "rooms/Tips.h"
#include "rooms/push/EventLoopUtil.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* ProfileUrl = "api/v1/user/profile";
constexpr const char* GetUserFriendsProfileUrl = "api/v1/user/profile/batch";
constexpr const char* GetPlatformFriendUrl = "api/v1/user/platform/friend";
constexpr const char* RemarkFriendUrl = "api/v1/user/remark";
constexpr const char* ReportFriendUrl = "api/v1/user/report";
constexpr const char* FriendUrl = "api/v1/friend";
constexpr const char* FriendRequestUrl = "api/v1/friend/req";
constexpr const char* AcceptFriendUrl = "api/v1/friend/approval";
constexpr const char* InviteFriendToRoomUrl = "api/v1/room/invite";

/// A uid of a body: the server's own ids, as numbers. One that is not a valid uid is refused before sending.
std::optional<std::int32_t> Fid(const OptionalText& uid) {
    // A missing uid and one that ReadUid refuses both come back empty, so callers need a single
    // check.
    return uid ? deviceapi::ReadUid(*uid) : std::nullopt;
}

// Has the shape of a failure callback, so it can be passed to Request as it is. The methods below
// also call it directly with 0 when they refuse a uid, so a tip showing 0 can mean that nothing
// was sent.
void NetworkErrorTip(int status) {
    rooms::ShowTip("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error, std::to_string(status));
}

}  // namespace

void MultiPlayerManager::RequestLocalUserProfile() {
    Request(ProfileUrl, MyHttpMethod::Get, {}, [this](const std::string& reply) { DealUserProfileResponse(reply); });
}

void MultiPlayerManager::DealUserProfileResponse(const std::string& reply) {
    LogHelper::Info("UserProfile Response: {}", reply);
    const auto profile = deviceapi::ReadOwnProfile(reply);
    // On an unreadable reply the ids and states keep their former values, and neither the events
    // nor the push subscription follow.
    if (!profile) return LogHelper::Error("UserProfile Response is not a profile");
    ZorvixDisPlayID = profile->display_id;
    ZorvixUserID = profile->uid;
    isOnline = profile->online;
    visibleState = profile->visible ? VisibleState::Online : VisibleState::Away;
    // The local name wins over the server's: with "Bob" stored there and "Rob" here, "Rob" is
    // uploaded. OnGetUserInfo below carries the local name too, without waiting for that upload.
    if (profile->name.empty() || profile->name != OculusDisplayName) UploadUserDisPlayName(OculusDisplayName);
    PlayerPrefsSetting::SetPlayerID(ZorvixDisPlayID);
    OnUserOnlineStatusChanged.Raise(profile->visible);
    ActionManager::OnGetUserInfo.Raise(OculusDisplayName, ZorvixDisPlayID);
    // Has to come after ZorvixUserID is set, because the subscription name is built from it.
    StartPush();
}

void MultiPlayerManager::StartPush() {
    EventLoopUtil::OnReceivedMessage.Subscribe(this, &MultiPlayerManager::HandleMessage);
    // User id 42 subscribes as "user_42". The handler is attached first, so no message can arrive
    // before someone listens.
    EventLoopUtil::StartSubAndConsumeData(_token, "user_" + std::to_string(ZorvixUserID));
}

void MultiPlayerManager::UploadUserDisPlayName(const std::string& name) {
    Request(ProfileUrl, MyHttpMethod::Post, Json{{"key", "name"}, {"value", name}}.dump(2));
}

void MultiPlayerManager::SetUserOnlineState(VisibleState state) {
    // The server takes the flag as text, "1" or "0", not as a boolean. A state other than Online
    // is sent as "0".
    const Json body{{"key", "visible"}, {"value", state == VisibleState::Online ? "1" : "0"}};
    Request(
        ProfileUrl, MyHttpMethod::Post, body.dump(2),
        [this, state](const std::string&) {
            // The local state changes only once the server has accepted it. After a failure the
            // old state stays, listeners hear nothing and the user gets the error tip.
            visibleState = state;
            OnUserOnlineStatusChanged.Raise(state == VisibleState::Online);
        },
        NetworkErrorTip);
}

void MultiPlayerManager::RequestZorvixPlatformFriends(const std::vector<std::string>& platformIds) {
    if (platformIds.empty()) return;
    const Json body{{"platform", "oculus"}, {"platform_ids", platformIds}};
    Request(GetPlatformFriendUrl, MyHttpMethod::Post, body.dump(2),
            [this](const std::string& reply) { DealGetPlatformFriendResponse(reply); });
}

void MultiPlayerManager::DealGetPlatformFriendResponse(const std::string& reply) {
    LogHelper::Info("GetPlatformFriend response: {}", reply);
    const auto uids = deviceapi::ReadPlatformFriends(reply);
    // The result is an optional inside an optional, and both levels must hold a value. Otherwise
    // the earlier PlatFormFriends stays and no event is raised.
    if (!uids || !*uids) return;
    PlatFormFriends = **uids;
    OnGetPlatFormFriendList.Raise(PlatFormFriends);
    for (const std::int64_t uid : PlatFormFriends) LogHelper::Info("Platform Friend: {}", uid);
}

// The loop has no exit of its own and runs until the routine is stopped from outside. The pause
// begins after the request is finished, so two polls of this routine do not overlap. A failed
// round has no handler; the next round simply asks again.
Routine MultiPlayerManager::PollFriendList() {
    while (true) {
        co_await SendRequest(BaseUrl() + FriendUrl, MyHttpMethod::Get, std::nullopt,
                             [this](const std::string& reply) { UpdateFriendListUI(reply); }, {});
        co_await Delay(PollingInterval);
    }
}

void MultiPlayerManager::UpdateFriendListUI(const std::string& reply) {
    const auto friends = deviceapi::ReadFriendList(reply);
    if (!friends) return;
    LogHelper::Info("Receive Friend List Jobject: {}", reply);
    // Stored before the event is raised, so a handler that looks at _lastFriendList finds the same
    // list it was given. An unreadable reply returned above and leaves the last good list in
    // place.
    _lastFriendList = *friends;
    OnGetFriendsList.Raise(*_lastFriendList);
}

Routine MultiPlayerManager::PollFriendRequestList() {
    while (true) {
        co_await SendRequest(BaseUrl() + FriendRequestUrl, MyHttpMethod::Get, std::nullopt,
                             [this](const std::string& reply) { UpdateFriendRequestListUI(reply); }, {});
        co_await Delay(PollingAddFriendRequestInterval);
    }
}

// Asks at once, beside the polling routine and without resetting its timer. Both replies end in
// UpdateFriendRequestListUI, so two may be in progress together; the order number there settles
// which one counts.
void MultiPlayerManager::RefreshFriendRequests() {
    Request(FriendRequestUrl, MyHttpMethod::Get, {},
            [this](const std::string& reply) { UpdateFriendRequestListUI(reply); });
}

void MultiPlayerManager::UpdateFriendRequestListUI(const std::string& reply) {
    if (reply.empty()) return;
    // The number is taken when the reply arrives, before the slow reading starts, so it records
    // arrival and not the end of parsing. An empty reply uses up no number.
    StartRoutine(ReadFriendRequestList(reply, ++_friendRequestReplies));
}

// Takes the text by value, because the routine goes on over several frames after the caller's
// string may be gone. The worker gets that text and nothing else of the manager; members are
// touched only after the wait, back in the routine, so they need no lock.
Routine MultiPlayerManager::ReadFriendRequestList(std::string reply, std::uint64_t order) {
    // A list of thousands takes longer than a frame to read, so another thread reads it.
    auto reading = platform::ThreadPool::Shared().Run([reply = std::move(reply)] {
        LogHelper::Info("Receive Friend Request List Jobject: {}", reply);
        return deviceapi::ReadFriendRequests(reply);
    });
    while (!platform::IsReady(reading)) co_await NextFrame();
    // The loop above has waited until the result is ready, so get does not hold up the frame.
    auto requests = reading.get();
    // A list that came after a newer one was shown is older than what the user sees.
    if (!requests || order < _friendRequestsShown) co_return;
    // Example: replies 4 and 5 are read at once and 5 finishes first, so the shown number becomes
    // 5. When 4 finishes, 4 < 5 holds and its list is dropped.
    _friendRequestsShown = order;
    // An error is logged but does not end the routine: the requests that came with it still
    // replace the list and are raised.
    if (requests->error) LogHelper::Error("Parsing FriendRequest JSON Failed：{}", *requests->error);
    _lastFriendRequests = std::move(requests->requests);
    OnGetFriendRequestList.Raise(*_lastFriendRequests);
}

void MultiPlayerManager::GetFriendInfo(const std::string& uid) {
    const auto fid = deviceapi::ReadUid(uid);
    if (!fid) return;
    // The inner braces make a list of one, so uid 42 is sent as "fids": [42], the same body shape
    // that GetFriendsInfo uses for many.
    Request(GetUserFriendsProfileUrl, MyHttpMethod::Post, Json{{"fids", {std::int64_t{*fid}}}}.dump(2),
            [this](const std::string& reply) { OnFriendInfoReceived(reply); });
}

void MultiPlayerManager::GetFriendsInfo(const std::vector<std::string>& uids) {
    // One request for each friend would hold a connection and a thread for each of a thousand friends at once.
    std::vector<std::int64_t> fids;
    // Captures the local list by reference, which holds because send is called only inside this
    // method. The reply callback must not use it: it runs later and therefore captures just the
    // manager.
    const auto send = [&] {
        if (fids.empty()) return;
        Request(GetUserFriendsProfileUrl, MyHttpMethod::Post, Json{{"fids", fids}}.dump(2),
                [this](const std::string& reply) {
                    for (const auto& player : deviceapi::ReadBatchProfiles(reply)) OnGetPlayerInfo.Raise(player);
                });
        // dump has already turned the ids into text, so clearing the list does not affect the
        // request just made.
        fids.clear();
    };
    for (const std::string& uid : uids) {
        // Uids that cannot be read are skipped and do not count towards the batch size.
        if (const auto fid = deviceapi::ReadUid(uid)) fids.push_back(*fid);
        if (fids.size() == ProfilesPerRequest) send();
    }
    // Sends the rest. If the limit were 100, 250 valid uids would go out as 100, 100 and 50; with
    // 200 the list is already empty here and send returns at once.
    send();
}

void MultiPlayerManager::OnFriendInfoReceived(const std::string& reply) {
    LogHelper::Info("Receive Friend Profile: {}", reply);
    OnGetPlayerInfo.Raise(deviceapi::ReadBatchProfile(reply));
}

void MultiPlayerManager::RequestUserProfile(const std::string& uid,
                                            std::function<void(const std::shared_ptr<PlayerInfo>&)> success) {
    // A refused uid ends quietly: no request, no tip and no call of success. The parsed number
    // serves only as a check; the text itself goes into the address.
    if (!deviceapi::ReadUid(uid)) return;
    Request(std::string(ProfileUrl) + "?uid=" + platform::strings::PercentEncode(uid), MyHttpMethod::Get, {},
            [success = std::move(success)](const std::string& reply) {
                LogHelper::Info("Get UserProfile Response: {}", reply);
                // A reply that is no profile is dropped here, so success can rely on a player that
                // is not null.
                if (auto player = deviceapi::ReadProfile(reply); player && success) success(player);
            });
}

// Searches by display id, not by uid, so there is no uid check. The callbacks are handed on
// unchanged, which leaves reading the reply to the caller.
void MultiPlayerManager::FindFriend(const std::string& displayId, SuccessCallback success, FailureCallback failure) {
    Request(std::string(ProfileUrl) + "?display_id=" + platform::strings::PercentEncode(displayId), MyHttpMethod::Get,
            {}, std::move(success), std::move(failure));
}

void MultiPlayerManager::RequestAddFriend(const PlayerInfo& player, std::function<void()> success) {
    Request(
        FriendRequestUrl, MyHttpMethod::Post, Json{{"friend_id", player.display_id.value_or("")}}.dump(2),
        [success = std::move(success)](const std::string&) {
            if (success) success();
        },
        NetworkErrorTip);
}

void MultiPlayerManager::AcceptFriend(const PlayerInfo& player, std::function<void()> success) {
    const auto fid = Fid(player.uid);
    if (!fid) return NetworkErrorTip(0);
    Request(
        AcceptFriendUrl, MyHttpMethod::Post, Json{{"fid", *fid}}.dump(2),
        [success = std::move(success)](const std::string&) {
            if (success) success();
        },
        NetworkErrorTip);
}

void MultiPlayerManager::DenyFriendRequest(const PlayerInfo& player, std::function<void()> success) {
    const auto fid = Fid(player.uid);
    if (!fid) return NetworkErrorTip(0);
    std::int64_t ts = 0;
    // Only RequestFriendPlayerInfo has a ts. For a plain PlayerInfo the cast gives null and 0 is
    // sent. The text "1500" becomes the number 1500, and text that does not start with a number
    // becomes 0.
    if (const auto* request = dynamic_cast<const RequestFriendPlayerInfo*>(&player); request && request->ts) {
        ts = std::strtoll(request->ts->c_str(), nullptr, 10);
    }
    Request(
        FriendRequestUrl, MyHttpMethod::Delete, Json{{"fid", *fid}, {"ts", ts}}.dump(2),
        [success = std::move(success)](const std::string&) {
            if (success) success();
        },
        NetworkErrorTip);
}

void MultiPlayerManager::RemoveFriend(const std::string& uid) {
    const auto fid = deviceapi::ReadUid(uid);
    if (!fid) return NetworkErrorTip(0);
    // Nothing here changes _lastFriendList; the removal shows up when a later poll brings a new
    // list.
    Request(FriendUrl, MyHttpMethod::Delete, Json{{"fid", *fid}}.dump(2), {}, NetworkErrorTip);
}

void MultiPlayerManager::RemarkFriend(const std::string& uid, const std::string& remark) {
    const auto fid = deviceapi::ReadUid(uid);
    if (!fid) return NetworkErrorTip(0);
    Request(
        RemarkFriendUrl, MyHttpMethod::Post, Json{{"remark", remark}, {"fid", *fid}}.dump(2),
        [this, uid](const std::string&) { GetFriendInfo(uid); }, NetworkErrorTip);
}

void MultiPlayerManager::ReportFriend(const std::string& uid, const std::string& reason) {
    const auto fid = deviceapi::ReadUid(uid);
    if (!fid) return NetworkErrorTip(0);
    Request(
        ReportFriendUrl, MyHttpMethod::Post, Json{{"fid", *fid}, {"reason", reason}}.dump(2),
        [](const std::string&) {
            rooms::ShowTip("UserFeedback Send Success Title"_term, TipsManager::TipLevel::Succeed);
        },
        NetworkErrorTip);
}

void MultiPlayerManager::InviteFriendEnterRoom(const PlayerInfo& player, std::function<void()> success) {
    const auto fid = Fid(player.uid);
    // Used in two ways: called directly with 0 for a bad uid, and passed on as the failure
    // callback of the request.
    const auto inviteFailed = [](int status) {
        rooms::ShowTip("邀请失败"_term, TipsManager::TipLevel::Error, std::to_string(status));
    };
    if (!fid) return inviteFailed(0);
    Request(
        InviteFriendToRoomUrl, MyHttpMethod::Post, Json{{"room_id", RoomID}, {"fid", *fid}}.dump(2),
        [success = std::move(success)](const std::string&) {
            if (success) success();
        },
        inviteFailed);
}

void MultiPlayerManager::HandleMessage(const std::string& payload) {
    if (payload.empty()) return;
    LogHelper::Info("Receive message: {}", deviceapi::WithoutSecrets(payload));
    try {
        // Reading stands inside the try so that one malformed message is logged and dropped
        // instead of ending the handling of pushes. Types not named below are ignored.
        const deviceapi::PushMessage message = deviceapi::ReadPushMessage(payload);
        if (message.type == "add_friend_request") {
            LogHelper::Info("Receive Add Friend Request");
            // The message is only a signal; its content is not used, and the whole request list is
            // fetched again.
            RefreshFriendRequests();
        } else if (message.type == "join_room_invite" && message.invite) {
            LogHelper::Info("Receive Enter Room Invite");
            // The invite carries just the inviter's id, so the profile is fetched first and the
            // panel event waits for its name. If the profile cannot be had, the panel is not
            // raised. The invite is copied into the callback because message ends with this block.
            RequestUserProfile(std::to_string(message.invite->user_id),
                               [this, invite = *message.invite](const std::shared_ptr<PlayerInfo>& inviter) {
                                   OnShowInviteToRoomPanel.Raise(invite, inviter->name.value_or(""));
                               });
        }
    } catch (const std::exception& error) {
        LogHelper::Info("DeserializeObject Failed: {}", error.what());
    }
}

}  // namespace RidizuZO
