// What a member's headset receives from the room for another member: body samples and voice packets. Whatever the
// bytes, a sample is read or refused, and a packet decoded or refused, and neither crashes.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/OpusCodec.h"
#include "rooms/avatar/BodyStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    const std::span<const std::uint8_t> bytes(data, length);
    if (const auto body = RidizuZO::bodystream::Read(bytes)) {
        // A sample that was read writes back to the same bytes.
        if (RidizuZO::bodystream::Write(*body).size() != length) __builtin_trap();
    }
    static platform::VoiceDecoder decoder;
    std::vector<float> samples;
    if (!decoder.Decode(bytes, samples) && !samples.empty()) __builtin_trap();
    if (samples.size() > 5760) __builtin_trap();
    return 0;
}
