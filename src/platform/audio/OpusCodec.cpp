/*
 * Wraps libopus for mono speech, with one codec state to each object. Encode turns one fixed-size
 * frame into a packet, and Decode appends a packet's samples to the caller's vector. Since the
 * decoder's state runs on from packet to packet, packets go in by their order in time, with
 * Conceal called in the place of each lost one.
 */
#include "platform/audio/OpusCodec.h"

#include <stdexcept>

#include <fmt/format.h>
#include <opus.h>

#include "platform/audio/Mixer.h"

namespace platform {
namespace {

// The most that one packet may carry: 120 ms.
constexpr int LongestFrame = audio::SampleRate / 1000 * 120;

}  // namespace

void VoiceEncoder::Free::operator()(OpusEncoder* encoder) const {
    opus_encoder_destroy(encoder);
}

VoiceEncoder::VoiceEncoder(int bitsPerSecond) {
    int error = OPUS_OK;
    _encoder.reset(opus_encoder_create(audio::SampleRate, 1, OPUS_APPLICATION_VOIP, &error));
    if (error != OPUS_OK || !_encoder) {
        throw std::runtime_error(fmt::format("The voice encoder cannot start: {}", opus_strerror(error)));
    }
    opus_encoder_ctl(_encoder.get(), OPUS_SET_BITRATE(bitsPerSecond));
    opus_encoder_ctl(_encoder.get(), OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Lost packets are told from the next one's redundancy, at a small cost in bits.
    opus_encoder_ctl(_encoder.get(), OPUS_SET_INBAND_FEC(1));
    // The encoder spends bits on redundancy only if it expects loss, so the switch above needs a
    // percentage above zero.
    opus_encoder_ctl(_encoder.get(), OPUS_SET_PACKET_LOSS_PERC(10));
    opus_encoder_ctl(_encoder.get(), OPUS_SET_COMPLEXITY(5));
}

// A moved-from encoder holds null and may only be assigned to or destroyed.
VoiceEncoder::~VoiceEncoder() = default;
VoiceEncoder::VoiceEncoder(VoiceEncoder&&) noexcept = default;
VoiceEncoder& VoiceEncoder::operator=(VoiceEncoder&&) noexcept = default;

std::vector<std::uint8_t> VoiceEncoder::Encode(std::span<const float> frame) {
    if (frame.size() != opus::FrameSamples) {
        throw std::invalid_argument(
            fmt::format("A voice frame holds {} samples, not {}", opus::FrameSamples, frame.size()));
    }
    // The buffer starts at the largest size and is then cut to the length that the encoder
    // returns.
    std::vector<std::uint8_t> packet(opus::MaxPacketBytes);
    const int bytes = opus_encode_float(_encoder.get(), frame.data(), opus::FrameSamples, packet.data(),
                                        static_cast<opus_int32>(packet.size()));
    if (bytes < 0) throw std::runtime_error(fmt::format("The voice encoder failed: {}", opus_strerror(bytes)));
    packet.resize(static_cast<std::size_t>(bytes));
    return packet;
}

void VoiceDecoder::Free::operator()(OpusDecoder* decoder) const {
    opus_decoder_destroy(decoder);
}

VoiceDecoder::VoiceDecoder() {
    int error = OPUS_OK;
    _decoder.reset(opus_decoder_create(audio::SampleRate, 1, &error));
    if (error != OPUS_OK || !_decoder) {
        throw std::runtime_error(fmt::format("The voice decoder cannot start: {}", opus_strerror(error)));
    }
}

VoiceDecoder::~VoiceDecoder() = default;
VoiceDecoder::VoiceDecoder(VoiceDecoder&&) noexcept = default;
VoiceDecoder& VoiceDecoder::operator=(VoiceDecoder&&) noexcept = default;

bool VoiceDecoder::Decode(std::span<const std::uint8_t> packet, std::vector<float>& samples) {
    // To the codec an empty packet means a lost one, which is for `Conceal` to ask for. The upper
    // bound is 6 * 1276 = 7656 bytes, room for six frames of 20 ms.
    if (packet.empty() || packet.size() > opus::MaxPacketBytes * 6) return false;
    // The packet says how long it is before anything is decoded, so a forged one cannot write past the buffer.
    const int frames =
        opus_decoder_get_nb_samples(_decoder.get(), packet.data(), static_cast<opus_int32>(packet.size()));
    if (frames <= 0 || frames > LongestFrame) return false;
    // Whatever the caller had before `start` stays. With 100 samples there and a packet of 960 the
    // vector grows to 1060; if decoding fails, the negative result counts as 0 and it shrinks back
    // to 100.
    const std::size_t start = samples.size();
    samples.resize(start + static_cast<std::size_t>(frames));
    const int decoded = opus_decode_float(_decoder.get(), packet.data(), static_cast<opus_int32>(packet.size()),
                                          samples.data() + start, frames, 0);
    samples.resize(start + static_cast<std::size_t>(std::max(decoded, 0)));
    return decoded > 0;
}

// A null packet of length 0 makes the decoder extrapolate from its own state, and the frame size
// tells it how much to make up: 960 samples, or 20 ms. An error leaves the vector at its old
// length.
void VoiceDecoder::Conceal(std::vector<float>& samples) {
    const std::size_t start = samples.size();
    samples.resize(start + opus::FrameSamples);
    const int decoded = opus_decode_float(_decoder.get(), nullptr, 0, samples.data() + start, opus::FrameSamples, 0);
    samples.resize(start + static_cast<std::size_t>(std::max(decoded, 0)));
}

}  // namespace platform
