/*
 * Answers questions about the headset's user from stored preferences, and about other users from
 * JSON records in a shared directory. A request only queues a closure in one process-wide service;
 * `Pump` runs the closures, and only then does a request check the state and read the preferences.
 * `Initialize` queues its completion the same way, so a request made right after it already finds
 * the service ready when its turn comes. Nothing here locks, so the calls must stay on one thread.
 */
#include "platform/account/UserService.h"

#include <charconv>
#include <deque>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/core/Crypto.h"
#include "platform/core/FileIo.h"
#include "platform/system/Preferences.h"

namespace platform::account {
namespace {

struct Service {
    InitState state = InitState::NotStarted;
    std::deque<std::function<void()>> due;
};

Service& Instance() {
    static Service service;
    return service;
}

// Accepts only a text that is a decimal number from end to end: "42" gives 42, while "", "42x",
// "-1", "0" and a number too large for 64 bits give nothing.
std::optional<std::uint64_t> ParseId(std::string_view text) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

/// The stored id, or a new random one, stored for the next start.
std::uint64_t OwnId() {
    // A stored text that does not parse counts as missing and is overwritten below.
    if (const auto stored = ParseId(preferences::GetString("PlatformUserId"))) return *stored;
    std::uint64_t id = 0;
    // Each byte shifts the earlier ones up by eight bits. Seven bytes reach at most 2^56 - 1, so
    // adding 1 cannot overflow. The cast keeps a negative `char` from filling the higher bits with
    // ones.
    for (const char byte : crypto::RandomBytes(7)) id = (id << 8) | static_cast<unsigned char>(byte);
    id += 1;  // Never 0, which means no user.
    preferences::SetString("PlatformUserId", std::to_string(id));
    return id;
}

User OwnUser() {
    User user{.id = OwnId()};
    user.displayName = preferences::GetString("PlatformUserName");
    if (user.displayName.empty()) {
        const std::string digits = std::to_string(user.id);
        // The id 123456 gives "Player 3456"; an id of four digits or fewer is used whole, so 42
        // gives "Player 42".
        user.displayName = "Player " + digits.substr(digits.size() > 4 ? digits.size() - 4 : 0);
    }
    user.imageUrl = user.smallImageUrl = preferences::GetString("PlatformUserImage");
    return user;
}

/// Where a user is published for the others, or nothing without a platform directory.
std::optional<std::filesystem::path> Published(std::uint64_t id) {
    const std::string directory = preferences::GetString("PlatformDirectory");
    if (directory.empty()) return std::nullopt;
    return std::filesystem::path(directory) / (std::to_string(id) + ".json");
}

// A failure to write ends as a warning, so signing in succeeds even when the record cannot be
// stored.
void Publish(const User& user) {
    const auto file = Published(user.id);
    if (!file) return;
    try {
        std::filesystem::create_directories(file->parent_path());
        // `dump` throws on a name that is not valid UTF-8, and the handler below turns that into a
        // warning too.
        files::Replace(*file, nlohmann::json{{"displayName", user.displayName}, {"imageUrl", user.imageUrl}}.dump());
    } catch (const std::exception& error) {
        console::Warning(std::string("The platform directory cannot be written: ") + error.what());
    }
}

/// Another user as they published themselves; absent when they have not, or the record is not one.
std::optional<User> FindPublished(std::uint64_t id) {
    const auto file = Published(id);
    const auto text = file ? files::Read(*file) : std::nullopt;
    if (!text) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which is no object and so
    // fails the next check.
    const auto record = nlohmann::json::parse(*text, nullptr, false);
    if (!record.is_object() || !record.value("displayName", nlohmann::json()).is_string()) return std::nullopt;
    User user{.id = id, .displayName = record["displayName"]};
    if (const auto image = record.value("imageUrl", nlohmann::json()); image.is_string())
        user.imageUrl = user.smallImageUrl = image;
    return user;
}

// The value stays unset, and that is what makes `IsError` true.
template <class T>
Reply<T> NotInitialized() {
    return {.errorCode = 1, .errorMessage = "The platform is not initialized"};
}

// Initialisation and requests share this queue, so they finish in the order in which they were
// called.
void Answer(std::function<void()> answer) {
    Instance().due.push_back(std::move(answer));
}

}  // namespace

InitState State() {
    return Instance().state;
}

// The state becomes Running at once, so a second call before the next pump queues nothing.
void Initialize() {
    Service& service = Instance();
    if (service.state == InitState::Running || service.state == InitState::Succeeded) return;
    service.state = InitState::Running;
    Answer([] {
        Instance().state = InitState::Succeeded;
        Publish(OwnUser());
    });
}

void GetLoggedInUser(std::function<void(const Reply<User>&)> done) {
    Answer([done = std::move(done)] {
        done(State() == InitState::Succeeded ? Reply<User>{.value = OwnUser()} : NotInitialized<User>());
    });
}

void GetUser(std::uint64_t id, std::function<void(const Reply<User>&)> done) {
    Answer([id, done = std::move(done)] {
        if (State() != InitState::Succeeded) return done(NotInitialized<User>());
        // The own id is compared first, so the wearer is found without a platform directory, and
        // with the current preferences instead of the published record.
        User own = OwnUser();
        if (own.id == id) return done({.value = std::move(own)});
        if (auto other = FindPublished(id)) return done({.value = std::move(other)});
        done({.errorCode = 404, .errorMessage = "No such user"});
    });
}

void GetLoggedInUserFriends(std::function<void(const Reply<std::vector<User>>&)> done) {
    Answer([done = std::move(done)] {
        if (State() != InitState::Succeeded) return done(NotInitialized<std::vector<User>>());
        std::vector<User> friends;
        const std::string list = preferences::GetString("PlatformFriendIds");
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            // Only the id is filled in; a name or picture takes a `GetUser` call. Items that do
            // not parse are skipped, so "12, x,,7" gives 12 and 7, and duplicates are kept.
            if (const auto id = ParseId(item)) friends.push_back({.id = *id});
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        done({.value = std::move(friends)});
    });
}

void GetUserProof(std::function<void(const Reply<std::string>&)> done) {
    Answer([done = std::move(done)] {
        if (State() != InitState::Succeeded) return done(NotInitialized<std::string>());
        done({.value = crypto::ToHex(crypto::RandomBytes(16))});
    });
}

void Pump() {
    // Most frames have nothing due, and an empty queue of answers is not free to make.
    if (Instance().due.empty()) return;
    // Answers queued by an answer wait for the next pump, as a second round trip would.
    std::deque<std::function<void()>> now;
    // Swapping the queue out lets an answer add to `due` without disturbing the loop below.
    now.swap(Instance().due);
    for (auto& answer : now) answer();
}

// Answers still queued are discarded with the state, so their callbacks never run.
void Reset() {
    Instance() = {};
}

}  // namespace platform::account
