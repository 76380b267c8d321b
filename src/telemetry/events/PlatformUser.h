#pragma once

#include <optional>
#include <string>

namespace RidizuZO {

/// The headset platform's account service, as the usage events need it: its start and the signed-in user.
///
/// This system has no platform account, so the user is the installation: a 64-bit id made once from the machine's
/// identifier and kept in the settings. Main thread.
namespace platformuser {

enum class InitStatus { NotStarted, Initializing, Succeeded, Failed };

InitStatus Status();
void Initialize();

/// The user's id as decimal text; absent when the service cannot tell.
std::optional<std::string> LoggedInUserId();

}  // namespace platformuser
}  // namespace RidizuZO
