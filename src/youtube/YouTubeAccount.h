#pragma once

#include "foundation/Prelude.h"
#include "platform/core/Event.h"

namespace RidizuZO {

NAMED_ENUM(YouTubeLoginState, NotInit, NotLogin, Logining, SUCCESS);

/// Whether the user is signed in to YouTube, and the requests that the account's panels answer. Main thread.
namespace YouTubeAccount {

inline YouTubeLoginState CurrentYouTubeLoginState = YouTubeLoginState::NotInit;
inline Event<bool> OnShowLoginUI;
inline Event<> OnShowSignOutUI;

}  // namespace YouTubeAccount
}  // namespace RidizuZO
