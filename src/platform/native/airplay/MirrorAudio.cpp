/*
 * Receives RTP sound on a loopback UDP socket and turns it into floats for a player that pulls at
 * its own pace. Open starts a thread that runs Read, which hands each datagram to Take; Take
 * strips the RTP framing and appends samples to a queue that Fill drains from the front. The lock
 * guards that queue alone, so a slow socket never holds up Fill.
 */
#include "platform/native/airplay/MirrorAudio.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::airplay {
namespace {

constexpr std::size_t MostSamples = 48000;  // Half a second of stereo.

}  // namespace

bool MirrorAudio::Open() {
    Close();
    _socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The port was left at zero, so bind picks a free one and getsockname reads back which.
    if (_socket < 0 || bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        Close();
        return false;
    }
    _port = ntohs(address.sin_port);
    // Close has just set the flag; left so, the new thread would end at once.
    _isClosing = false;
    _reader = std::thread([this] {
        try {
            Read();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "airplay: the mirrored sound stops: %s\n", error.what());
        }
    });
    return true;
}

void MirrorAudio::Close() {
    _isClosing = true;
    // The join comes before the close, so that Read never polls a descriptor that is gone, and
    // before Clear, so that no late packet refills the queue.
    if (_reader.joinable()) _reader.join();
    if (_socket >= 0) close(_socket);
    _socket = -1;
    _port = 0;
    Clear();
}

void MirrorAudio::Clear() {
    const std::scoped_lock guard(_lock);
    _samples.clear();
}

void MirrorAudio::Fill(std::span<float> samples) {
    const std::scoped_lock guard(_lock);
    const std::size_t taken = std::min(samples.size(), _samples.size());
    std::copy_n(_samples.begin(), taken, samples.begin());
    _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(taken));
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(taken), samples.end(), 0.0f);
}

void MirrorAudio::Read() {
    std::array<std::uint8_t, 65536> packet{};
    while (!_isClosing) {
        pollfd ready{_socket, POLLIN, 0};
        // The timeout bounds how long Close waits: the flag is looked at again after 100 ms at
        // most, even when nothing arrives.
        if (poll(&ready, 1, 100) <= 0) continue;
        const ssize_t size = recv(_socket, packet.data(), packet.size(), 0);
        if (size > 0) Take(std::span(packet.data(), static_cast<std::size_t>(size)));
    }
}

void MirrorAudio::Take(std::span<const std::uint8_t> packet) {
    if (packet.size() < 12 || (packet[0] >> 6) != 2) return;
    // Each contributing source adds four bytes to the fixed twelve: with two of them the payload
    // starts at 20.
    std::size_t start = 12 + 4 * static_cast<std::size_t>(packet[0] & 0x0f);
    if ((packet[0] & 0x10) != 0 && packet.size() >= start + 4) {
        start += 4 + 4 * static_cast<std::size_t>((packet[start + 2] << 8) | packet[start + 3]);
    }
    std::size_t end = packet.size();
    // The last byte of a padded packet counts the padding; the min keeps a count larger than the
    // packet from wrapping below zero.
    if ((packet[0] & 0x20) != 0) end -= std::min<std::size_t>(packet.back(), end);
    if (start >= end) return;

    const std::scoped_lock guard(_lock);
    for (std::size_t at = start; at + 1 < end; at += 2) {
        const auto sample = static_cast<std::int16_t>((packet[at] << 8) | packet[at + 1]);
        _samples.push_back(static_cast<float>(sample) / 32768.0f);
    }
    // The oldest samples go first, which bounds the delay: 47800 held and 960 new make 48760, so
    // 760 are dropped.
    if (_samples.size() > MostSamples) {
        _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(_samples.size() - MostSamples));
    }
}

}  // namespace platform::airplay
