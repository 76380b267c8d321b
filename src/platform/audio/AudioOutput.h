#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace platform {

class AudioSink;

/// Pulls the mixer in real time for as long as it lives. Playback is clocked by this pull, so nothing plays without
/// one. The engine holds the only one. Main thread.
class AudioOutput {
public:
    /// `target` is "default", "null" or the path of a .wav file to write. Without a sound device "default" plays in
    /// silence. Throws std::runtime_error, with one line for the user, for anything else or an unwritable file.
    explicit AudioOutput(const std::string& target);
    ~AudioOutput();

    /// Once a frame. When the sound device has gone, moves to the new default one, or to silence.
    void Update();

    /// The output was opened anew. The argument says whether it is on another device.
    static inline Event<bool> OnConfigurationChanged;

private:
    std::unique_ptr<AudioSink> _sink;
};

}  // namespace platform
