#pragma once

#include "foundation/Prelude.h"
#include "platform/audio/AudioClip.h"

namespace RidizuZO {

/// Synthesises one of the interface's sounds: a soft tap, like a mallet on wood, of at most a tenth of a second. It
/// starts and ends in silence. Any thread.
AudioClip MakeInterfaceSound(AudioType type);

}  // namespace RidizuZO
