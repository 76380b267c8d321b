/*
 * Turns the device API's JSON texts into records, checking ids and ranges on the way. Parse and
 * ParseObject report bad JSON as nullopt, the small field readers soften missing or mistyped
 * fields to defaults, and FillPlayer and ReadRoom throw on values they refuse. Each list reader
 * decides what such a throw means: the friend requests and rooms stop there and keep what came
 * before, while the batch of profiles skips the entry. ReadPushMessage differs in letting
 * exceptions reach its caller. WithoutSecrets works on raw text and needs no valid JSON.
 */
#include "rooms/api/DeviceApiReplies.h"

#include <charconv>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "platform/core/Ticks.h"

namespace RidizuZO::deviceapi {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> Parse(std::string_view text) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// Empty text fails here as well, so readers that must tell "no reply" from "bad reply" test for it
// before they call.
std::optional<Json> ParseObject(std::string_view text) {
    auto json = Parse(text);
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

/// A text field that a peer may send as a number.
OptionalText TextOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // The number 42 becomes "42", but a fraction such as 1.5 falls through to nullopt.
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    if (found->is_boolean()) return found->get<bool>() ? "true" : "false";
    return std::nullopt;
}

// Absent, null and mistyped fields all come out as "", so a caller cannot tell them from an empty
// text.
std::string StringOf(const Json& object, const char* key) {
    return TextOf(object, key).value_or("");
}

bool FlagOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    // Accepts 0 and 1 for a flag. A text, even "true", counts as false.
    if (found->is_number()) return found->get<double>() != 0;
    return false;
}

std::optional<std::int64_t> IntegerOf(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be used up: "12" gives 12, while "12ab" stops early and is refused.
        if (error == std::errc{} && end == text.data() + text.size()) return number;
    }
    return std::nullopt;
}

std::optional<std::int32_t> UidOf(const Json& value) {
    const auto number = IntegerOf(value);
    // Checked in 64 bits before narrowing: 2147483647 passes, and 2147483648 is refused rather
    // than wrapped. Since 0 is refused too, callers may use it for "no uid".
    if (!number || *number <= 0 || *number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

// Throws on a profile that is no object or has a bad uid, possibly with the record partly filled,
// so a caller must drop the record then.
void FillPlayer(PlayerInfo& player, const Json& object) {
    if (!object.is_object()) throw std::invalid_argument("a profile is not an object");
    player.uid = TextOf(object, "uid");
    // Only a uid that is present is tested. A profile without one passes with an empty PathOrUrl,
    // and ReadProfile refuses it later.
    if (player.uid && !ReadUid(*player.uid)) throw std::invalid_argument("a profile's uid is out of range");
    player.name = TextOf(object, "name");
    player.platform = TextOf(object, "platform");
    player.platform_id = TextOf(object, "platform_id");
    player.online = FlagOf(object, "online");
    player.visible = FlagOf(object, "visible");
    player.room_id = TextOf(object, "room_id");
    player.remark = TextOf(object, "remark");
    player.display_id = TextOf(object, "display_id");
    player.PathOrUrl = player.uid.value_or("");
    player.SetFileName(player.name.value_or(""));
}

std::shared_ptr<RoomInfo> ReadRoom(const Json& object) {
    if (!object.is_object()) throw std::invalid_argument("a room is not an object");
    auto room = std::make_shared<RoomInfo>();
    room->type = StringOf(object, "type");
    room->name = StringOf(object, "name");
    room->scence = StringOf(object, "scence");
    room->pod_ip = StringOf(object, "pod_ip");
    room->thumbnail = StringOf(object, "thumbnail");
    if (const auto maxn = object.find("maxn"); maxn != object.end()) {
        const auto value = IntegerOf(*maxn);
        // A missing maxn leaves 0, but one that is there and unreadable, null included, rejects
        // the room.
        if (!value || *value < 0 || *value > 1000) throw std::invalid_argument("a room's maxn is out of range");
        room->maxn = static_cast<int>(*value);
    }
    if (const auto uids = object.find("uids"); uids != object.end() && uids->is_array()) {
        // Set even for an empty array, which tells "nobody has joined" from "the server did not
        // say".
        room->hasUids = true;
        for (const Json& uid : *uids) {
            // Counts accepted members, so refused uids do not use up the limit.
            if (room->uids.size() >= MaxListSize) break;
            if (const auto valid = UidOf(uid)) room->uids.push_back(*valid);
        }
    }
    room->room_id = StringOf(object, "room_id");
    room->room_token = StringOf(object, "room_token");
    if (const auto time = object.find("create_time"); time != object.end()) {
        const auto value = IntegerOf(*time);
        // Years 1970 to 9999.
        if (!value || *value < 0 || *value > 253'402'300'799'000) {
            throw std::invalid_argument("a room's create_time is out of range");
        }
        room->create_time = *value;
    }
    room->title = StringOf(object, "title");
    room->PathOrUrl = room->room_id;
    // A room without create_time has 0 here and sorts as if made at the Unix epoch.
    room->SortTime = platform::ticks::UnixEpoch + room->create_time * platform::ticks::PerMillisecond;
    room->SetFileName(room->name);
    return room;
}

}  // namespace

std::optional<std::int32_t> ReadUid(std::string_view text) {
    // The text is wrapped as a JSON string, not parsed as JSON, so it takes the same decimal path
    // in UidOf as a uid sent as text.
    return UidOf(Json(std::string(text)));
}

std::optional<SignIn> ReadSignIn(std::string_view text) {
    const auto json = ParseObject(text);
    if (!json) return std::nullopt;
    SignIn reply;
    // Only a real string counts as a token; unlike the TextOf fields, a number is not converted.
    if (const auto token = json->find("token"); token != json->end() && token->is_string()) {
        reply.token = token->get<std::string>();
    }
    reply.create = FlagOf(*json, "create");
    reply.code = TextOf(*json, "code");
    reply.error = StringOf(*json, "error");
    return reply;
}

std::optional<OwnProfile> ReadOwnProfile(std::string_view text) {
    const auto json = ParseObject(text);
    if (!json) return std::nullopt;
    OwnProfile profile;
    if (const auto uid = json->find("uid"); uid != json->end()) profile.uid = UidOf(*uid).value_or(0);
    // 0 stands for both a missing and a refused uid, and without a uid the whole profile is
    // refused.
    if (profile.uid == 0) return std::nullopt;
    profile.name = StringOf(*json, "name");
    profile.platform = StringOf(*json, "platform");
    profile.platform_Id = StringOf(*json, "platform_Id");
    profile.online = FlagOf(*json, "online");
    profile.visible = FlagOf(*json, "visible");
    profile.room_id = StringOf(*json, "room_id");
    profile.display_id = StringOf(*json, "display_id");
    return profile;
}

std::optional<std::vector<std::string>> ReadFriendList(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string> uids;
    const auto json = ParseObject(text);
    // A reply that is there but unreadable gives an empty list, while an empty text gives nullopt.
    if (!json) return uids;
    const auto friends = json->find("friends");
    if (friends == json->end() || !friends->is_array()) return uids;
    std::unordered_set<std::int32_t> known(friends->size());
    for (const Json& item : *friends) {
        const auto uid = UidOf(item);
        // Repeats are found by number, not by spelling: 7, "7" and "007" give a single "7".
        if (uid && known.insert(*uid).second) uids.push_back(std::to_string(*uid));
    }
    return uids;
}

// Has three outcomes: an outer nullopt for an empty text, an inner nullopt when there is no usable
// "uids" array, and otherwise the valid uids, repeats included.
std::optional<std::optional<std::vector<std::int64_t>>> ReadPlatformFriends(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto json = ParseObject(text);
    // The inner type is spelled out because a plain std::nullopt would empty the outer optional
    // and read as no reply.
    if (!json) return std::optional<std::vector<std::int64_t>>{};
    const auto found = json->find("uids");
    if (found == json->end() || !found->is_array()) return std::optional<std::vector<std::int64_t>>{};
    std::vector<std::int64_t> uids;
    for (const Json& item : *found) {
        if (const auto uid = UidOf(item)) uids.push_back(*uid);
    }
    return uids;
}

std::optional<FriendRequests> ReadFriendRequests(std::string_view text) {
    if (text.empty()) return std::nullopt;
    FriendRequests result;
    const auto json = ParseObject(text);
    if (!json) {
        result.error = "not a JSON object";
        return result;
    }
    const auto reqs = json->find("reqs");
    if (reqs == json->end() || !reqs->is_array()) return result;
    // A repeat is told by the record's own hash and equality, so that a long list costs no more than its length.
    const auto hash = [](const PlayerInfo* player) { return static_cast<std::size_t>(player->GetHashCode()); };
    const auto equal = [](const PlayerInfo* a, const PlayerInfo* b) { return *a == *b; };
    // Holds bare pointers to records that result.requests keeps alive. The size is a bucket hint
    // that spares rehashing.
    std::unordered_set<const PlayerInfo*, decltype(hash), decltype(equal)> known(reqs->size(), hash, equal);
    try {
        for (const Json& item : *reqs) {
            auto request = std::make_shared<RequestFriendPlayerInfo>();
            FillPlayer(*request, item);
            request->ts = TextOf(item, "ts");
            // Inserted only once filled, since the hash is taken from the fields. Equality leaves
            // out ts, so the same request with another time stamp is a repeat and the first one
            // stays. A repeat is not in the set and is freed with its pointer.
            if (known.insert(request.get()).second) result.requests.push_back(std::move(request));
        }
    } catch (const std::exception& error) {
        // One bad entry ends the reading: if the second of three is bad, the result holds the
        // first and the error.
        result.error = error.what();
    }
    return result;
}

std::shared_ptr<PlayerInfo> ReadBatchProfile(std::string_view text) {
    const auto json = ParseObject(text);
    if (!json) return nullptr;
    const auto profiles = json->find("profiles");
    if (profiles == json->end() || !profiles->is_array() || profiles->empty()) return nullptr;
    const Json& first = profiles->front();
    // The key must be known to exist before the const operator[] below, which does not insert a
    // missing one.
    if (!first.is_object() || !first.contains("profile")) return nullptr;
    auto player = std::make_shared<PlayerInfo>();
    try {
        FillPlayer(*player, first["profile"]);
    } catch (const std::exception&) {
        // Later entries are not tried: a bad first profile gives null even when a good one
        // follows.
        return nullptr;
    }
    // The remark beside the profile wins over one inside it; when absent, the inner one stays.
    if (auto remark = TextOf(first, "remark")) player->remark = std::move(remark);
    return player;
}

std::vector<std::shared_ptr<PlayerInfo>> ReadBatchProfiles(std::string_view text) {
    std::vector<std::shared_ptr<PlayerInfo>> players;
    const auto json = ParseObject(text);
    if (!json) return players;
    const auto profiles = json->find("profiles");
    if (profiles == json->end() || !profiles->is_array()) return players;
    for (const Json& item : *profiles) {
        // Counts the profiles kept, so skipped entries do not count towards the limit.
        if (players.size() >= MaxListSize) break;
        if (!item.is_object() || !item.contains("profile")) continue;
        auto player = std::make_shared<PlayerInfo>();
        try {
            FillPlayer(*player, item["profile"]);
        } catch (const std::exception&) {
            // A bad profile costs only itself, unlike in the lists that stop at the first fault.
            continue;
        }
        if (auto remark = TextOf(item, "remark")) player->remark = std::move(remark);
        players.push_back(std::move(player));
    }
    return players;
}

std::shared_ptr<PlayerInfo> ReadProfile(std::string_view text) {
    const auto json = ParseObject(text);
    if (!json) return nullptr;
    auto player = std::make_shared<PlayerInfo>();
    try {
        FillPlayer(*player, *json);
    } catch (const std::exception&) {
        return nullptr;
    }
    // A profile that names no one is none: a tile made of it would add or invite no one.
    if (!player->uid) return nullptr;
    return player;
}

std::optional<RoomList> ReadRoomList(std::string_view text) {
    // The room list poll relies on this difference: nullopt leaves the rooms on show, while a
    // result, even one with an error or no "room_list", replaces them.
    if (text.empty()) return std::nullopt;
    RoomList result;
    const auto json = ParseObject(text);
    if (!json) {
        result.error = "not a JSON object";
        return result;
    }
    const auto list = json->find("room_list");
    if (list == json->end() || !list->is_array()) return result;
    try {
        for (const Json& item : *list) result.rooms.push_back(ReadRoom(item));
    } catch (const std::exception& error) {
        // ReadRoom threw, so the rooms before the bad one stay and those after it are not read.
        result.error = error.what();
    }
    return result;
}

std::optional<CreatedRoom> ReadCreatedRoom(std::string_view text) {
    const auto json = ParseObject(text);
    if (!json) return std::nullopt;
    CreatedRoom room{StringOf(*json, "room_token"), StringOf(*json, "owner_token"), StringOf(*json, "room_id"),
                     StringOf(*json, "pod_ip")};
    // Without an id or a server there is no room to enter, so the reply is refused; empty tokens
    // are let through.
    if (room.room_id.empty() || room.pod_ip.empty()) return std::nullopt;
    return room;
}

PushMessage ReadPushMessage(std::string_view payload) {
    const Json root = Json::parse(payload);
    // The inner "data" is a string that itself holds JSON, hence the second parse. A missing key
    // or wrong type on the way throws.
    const std::string inner = root.at("data").at("subscribe").at("data").get<std::string>();
    const Json object = Json::parse(inner);
    PushMessage message{.type = object.at("type").get<std::string>()};
    // For other types the payload is not looked at and invite stays empty.
    if (message.type == "join_room_invite") {
        const Json& invite = object.at("payload");
        // A missing user_id throws in at() and a bad one just below, while the other fields fall
        // back to "".
        const auto uid = UidOf(invite.at("user_id"));
        if (!uid) throw std::invalid_argument("the inviter's user_id is out of range");
        message.invite = InviteMessageStruct{.user_id = *uid,
                                             .room_id = StringOf(invite, "room_id"),
                                             .room_token = StringOf(invite, "room_token"),
                                             .room_name = StringOf(invite, "room_name"),
                                             .pod_ip = StringOf(invite, "pod_ip")};
    }
    return message;
}

std::string WithoutSecrets(std::string_view text) {
    // The text may hold JSON inside a JSON text, where the quotes are escaped. Each pass copies the text once, so that
    // a list of thousands of rooms, each with its tokens, costs no more than its length.
    std::string result(text);
    for (const std::string_view key : {"room_token", "owner_token", "server_token", "token"}) {
        // A view into result, so result must not change until the rest has been copied below.
        const std::string_view source = result;
        std::string masked;
        masked.reserve(source.size());
        std::size_t copied = 0;
        std::size_t at = 0;
        while ((at = source.find(key, at)) != std::string_view::npos) {
            // Takes the name only as a complete quoted key, with a plain or an escaped closing
            // quote. In "room_token" the search for "token" finds an underscore in front and moves
            // on, so the order of the keys does not matter.
            const bool whole =
                at > 0 && source[at - 1] == '"' &&
                (source.substr(at + key.size(), 1) == "\"" || source.substr(at + key.size(), 2) == "\\\"");
            at += key.size();
            if (!whole) continue;
            const std::size_t colon = source.find(':', at);
            const std::size_t open = colon == std::string_view::npos ? colon : source.find('"', colon);
            if (open == std::string_view::npos) break;
            // Stops at a quote or a backslash, so that a value in escaped JSON ends before its
            // closing \".
            const std::size_t close = source.find_first_of("\"\\", open + 1);
            if (close == std::string_view::npos) break;
            // Copies up to and including the opening quote, then the mask, so {"token":"abc"}
            // becomes {"token":"****"}.
            masked.append(source.substr(copied, open + 1 - copied)).append("****");
            // Copying resumes at the closing quote itself, which drops the value but keeps the
            // text's form.
            copied = close;
            at = close;
        }
        // Adds what follows the last masked value, or the whole text when the key was not found.
        masked.append(source.substr(copied));
        result = std::move(masked);
    }
    return result;
}

}  // namespace RidizuZO::deviceapi
