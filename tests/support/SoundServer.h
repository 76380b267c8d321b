#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// A sound server of the test's own, on a socket of its own, with no devices but two null outputs: "speakers", the
/// default, and "headset", which says that it is on the Bluetooth bus as a Bluetooth headset's output does.
class PrivateSoundServer {
public:
    static bool IsInstalled() { return std::system("command -v pulseaudio pactl >/dev/null") == 0; }

    std::string Address() const { return "unix:" + (_folder / "native").string(); }

    void Start() {
        WriteFile(_folder / "server.pa",
                  "load-module module-native-protocol-unix auth-anonymous=1 socket=" + (_folder / "native").string() +
                      "\n"
                      "load-module module-null-sink sink_name=speakers\n"
                      "load-module module-null-sink sink_name=headset "
                      "sink_properties=device.bus=bluetooth\n"
                      "set-default-sink speakers\n");
        const std::string home = Quote(_folder.Path().string());
        _server = std::make_unique<Process>("env HOME=" + home + " XDG_RUNTIME_DIR=" + home +
                                            " pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no "
                                            "--disable-shm=yes -F " +
                                            Quote((_folder / "server.pa").string()));
        if (!Eventually([&] { return std::filesystem::exists(_folder / "native"); }))
            throw std::runtime_error(Errors());
    }

    void Stop() { _server.reset(); }

    void SetDefaultOutput(const std::string& name) const {
        Shell("env PULSE_SERVER=" + Quote(Address()) + " pactl set-default-sink " + name);
    }

    std::string Errors() const { return _server ? _server->Errors() : std::string(); }

private:
    TempFolder _folder;
    std::unique_ptr<Process> _server;
};

}  // namespace test
