#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The headset platform's user service: who is wearing the headset, who their platform friends are, and a proof of
/// that identity for another server to check.
///
/// On this system the identity lives in the data folder's settings, so that each data folder is a user of its own:
///   "PlatformUserId"      the user's id, a decimal; made at random and stored on first use when missing
///   "PlatformUserName"    the display name; "Player " + the last four digits of the id when missing
///   "PlatformUserImage"   the address of the avatar picture; none when missing
///   "PlatformFriendIds"   the platform friends, decimal ids separated by commas
///   "PlatformDirectory"   a folder that the users of this machine share, which stands for the platform's own records
///                         of its users: each user who signs in publishes their name and picture there as ID.json,
///                         and the others are looked up by id there; none when missing
///
/// Main thread. A request answers through its callback in a later `Pump`, never during the call, as the headset's
/// service answers after a round trip of its own.
namespace platform::account {

struct User {
    std::uint64_t id = 0;
    std::string displayName;
    std::string imageUrl;       ///< The large picture; may be empty.
    std::string smallImageUrl;  ///< The same picture here; may be empty.
};

/// What a request brings back: a value, or the service's error code and message.
template <class T>
struct Reply {
    std::optional<T> value;
    int errorCode = 0;
    std::string errorMessage;

    bool IsError() const { return !value; }
};

enum class InitState { NotStarted, Running, Succeeded, Failed };

/// The initialisation is shared by whoever needs the service first; the others read its state.
InitState State();
/// Starts the initialisation when it has not started or has failed. It ends in a later `Pump`.
void Initialize();

void GetLoggedInUser(std::function<void(const Reply<User>&)> done);
/// The logged-in user, or another one published in the platform directory; any other id answers with an error.
void GetUser(std::uint64_t id, std::function<void(const Reply<User>&)> done);
void GetLoggedInUserFriends(std::function<void(const Reply<std::vector<User>>&)> done);
/// A new single-use proof of the logged-in user's identity.
void GetUserProof(std::function<void(const Reply<std::string>&)> done);

/// Runs the answers that are due. The app calls it once a frame.
void Pump();

/// Back to the state of a fresh process, for tests.
void Reset();

}  // namespace platform::account
