/*
 * Copies, compares and hashes player records and derives what is shown of them. Equality and hash
 * cover the same fields, so records can serve as keys in hashed sets; a field added to one must be
 * added to the other if it tells records apart.
 */
#include "rooms/PlayerInfo.h"

#include <charconv>

namespace RidizuZO {
namespace {

/// The text hash of the lists' value equality: the same texts hash alike in every run.
std::int32_t HashOf(const OptionalText& text) {
    // An absent text hashes to 0 and an empty one to the start value, as equality tells them apart
    // too.
    if (!text) return 0;
    std::uint32_t hash = 2166136261u;
    for (const char byte : *text) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return static_cast<std::int32_t>(hash);
}

}  // namespace

void PlayerInfo::Set(const BaseFileInfo& source) {
    BaseFileInfo::Set(source);
    const auto* other = source.As<PlayerInfo>();
    // A source that is no player gives only its base fields.
    if (!other) return;
    for (auto field : {&PlayerFields::uid, &PlayerFields::name, &PlayerFields::platform, &PlayerFields::platform_id,
                       &PlayerFields::room_id, &PlayerFields::remark, &PlayerFields::display_id}) {
        Take(this->*field, other->*field);
    }
    online = other->online;
    visible = other->visible;
}

bool PlayerInfo::operator==(const PlayerInfo& other) const {
    return typeid(*this) == typeid(other) && uid == other.uid && name == other.name && online == other.online &&
           visible == other.visible && room_id == other.room_id && remark == other.remark;
}

std::int32_t PlayerInfo::GetHashCode() const {
    std::uint32_t hash = 17;
    for (const std::int32_t field :
         {HashOf(uid), HashOf(name), std::int32_t{online}, std::int32_t{visible}, HashOf(room_id), HashOf(remark)}) {
        // Unsigned arithmetic wraps, where signed overflow would be undefined.
        hash = hash * 23 + static_cast<std::uint32_t>(field);
    }
    return static_cast<std::int32_t>(hash);
}

std::int64_t PlayerInfo::Uid() const {
    std::int64_t number = 0;
    // Reads leading digits, so "12ab" gives 12; on failure the 0 stays.
    if (uid) std::from_chars(uid->data(), uid->data() + uid->size(), number);
    return number;
}

std::string PlayerInfo::ShownName() const {
    if (remark && !remark->empty()) return *remark;
    return name.value_or("");
}

RecordPtr RequestFriendPlayerInfo::DeepClone() const {
    auto clone = std::make_shared<PlayerInfo>();
    clone->Set(*this);
    return clone;
}

}  // namespace RidizuZO
