#pragma once

namespace platform {

/// Sends what ALSA itself has to say, such as that a machine has no sound card, to the console as information rather
/// than to the terminal. Any thread; the first call does it for the whole process, which holds one ALSA.
void RouteAlsaMessages();

}  // namespace platform
