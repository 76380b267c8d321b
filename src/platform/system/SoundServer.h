#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Follows the desktop's sound server (PulseAudio, or PipeWire through its PulseAudio interface) to tell whether its
/// default output is a Bluetooth device, as it is when a Bluetooth headset plays the sound. Without a server, and until
/// it answers, the output is not Bluetooth; a server that goes away is looked for again. It only reads: nothing of the
/// server is changed. Any thread.
class SoundServer {
public:
    /// `address` as PulseAudio takes it; empty means the user's own server.
    explicit SoundServer(const std::string& address = {});
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool IsConnected() const;
    bool IsDefaultOutputBluetooth() const;

    /// Whether an output with these properties plays through Bluetooth: PulseAudio names the bus, PipeWire the API,
    /// and both name their Bluetooth outputs after BlueZ.
    static bool IsBluetoothOutput(std::string_view name, std::string_view bus, std::string_view api);

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
};

}  // namespace platform
