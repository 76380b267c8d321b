#pragma once

#include <atomic>

#include "foundation/Prelude.h"
#include "platform/core/Event.h"

namespace RidizuZO {

NAMED_ENUM(YouTubeLoginState, NotInit, NotLogin, Logining, SUCCESS);

/// Whether the user is signed in to YouTube, and the requests that the account's panels answer. `JSPlugin` writes the
/// state, on the main thread; anyone reads it.
namespace YouTubeAccount {

/// NotInit until the local server answers; signed-in lists load only in SUCCESS.
inline std::atomic<YouTubeLoginState> CurrentYouTubeLoginState = YouTubeLoginState::NotInit;
/// (old, new), raised on the main thread at every write of the state, also when it stays the same: a poll raises it
/// once a second, so a handler compares the two.
inline Event<YouTubeLoginState, YouTubeLoginState> YouTubeLoginMessageEvent;
inline Event<bool> OnShowLoginUI;
inline Event<> OnShowSignOutUI;

}  // namespace YouTubeAccount
}  // namespace RidizuZO
