#pragma once

// What every header of the app starts from: the shared enumerations, and the platform's names without their prefix.

#include "foundation/enums/BrowserEnums.h"
#include "foundation/enums/LibraryEnums.h"
#include "foundation/enums/MediaEnums.h"
#include "foundation/enums/PlaybackEnums.h"
#include "foundation/enums/ShellEnums.h"
#include "platform/core/Event.h"
#include "platform/core/Term.h"

namespace RidizuZO {

using namespace platform;

}  // namespace RidizuZO
