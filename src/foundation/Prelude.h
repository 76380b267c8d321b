#pragma once

// What every header of the app starts from: the shared enumerations, and the platform's names without their prefix.

#include <functional>
#include <memory>

#include "foundation/enums/BrowserEnums.h"
#include "foundation/enums/LibraryEnums.h"
#include "foundation/enums/MediaEnums.h"
#include "foundation/enums/PlaybackEnums.h"
#include "foundation/enums/ShellEnums.h"
#include "platform/core/Term.h"

namespace RidizuZO {

using namespace platform;

/// A piece of work to be done later or elsewhere.
using Action = std::function<void()>;

}  // namespace RidizuZO
