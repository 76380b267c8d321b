/*
 * Builds two joined network namespaces out of `ip` commands and runs a control point in one of
 * them against an app in the other. The constructor makes the link, EnterHeadset moves the test's
 * thread across, and ControlPoint then starts a Python process on the sender's side while the app
 * goes on running frames. Call wraps that for a single action and parses the printed JSON. A test
 * checks IsMade before anything else, since a step that fails during construction only leaves that
 * flag false.
 */
#include "casting/CastNetwork.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include "support/Files.h"

namespace test {
namespace {

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

CastNetwork::CastNetwork() {
    static std::atomic<int> made = 0;
    // Process 1234 gets 4936 for its first network, so the subnet is 10.119.72: 4936 / 256 is 19,
    // and 72 remains. The number stays below 80000, which keeps the interface names within Linux's
    // 15 characters. Within one process it repeats after four networks.
    const int number = getpid() % 20000 * 4 + made++ % 4;
    _tag = std::to_string(number);
    const std::string subnet = fmt::format("10.{}.{}", 100 + number / 256 % 100, number % 256);
    _senderAddress = subnet + ".2";
    const std::string a = "zca" + _tag;
    const std::string b = "zcb" + _tag;
    // The chain stops at the first failure. Addresses come after the move, because an interface
    // loses them when it changes namespace, and routes need their link up.
    _isMade = Run("ip netns add " + Headset()) && Run("ip netns add " + Sender()) &&
              Run(fmt::format("ip link add {} type veth peer name {}", a, b)) &&
              Run(fmt::format("ip link set {} netns {}", a, Headset())) &&
              Run(fmt::format("ip link set {} netns {}", b, Sender())) &&
              Run(fmt::format("ip -n {} addr add {}.1/24 dev {}", Headset(), subnet, a)) &&
              Run(fmt::format("ip -n {} addr add {}/24 dev {}", Sender(), _senderAddress, b)) &&
              Run(fmt::format("ip -n {} link set {} up multicast on", Headset(), a)) &&
              Run(fmt::format("ip -n {} link set {} up multicast on", Sender(), b)) &&
              Run(fmt::format("ip -n {} link set lo up", Headset())) &&
              Run(fmt::format("ip -n {} link set lo up", Sender())) &&
              Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev {}", Headset(), a)) &&
              Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev {}", Sender(), b));
    // The UPnP stack binds the interface's IPv6 address too, which cannot be bound while it is still tentative.
    for (int tries = 0; _isMade && tries < 100; ++tries) {
        if (Shell(fmt::format("ip -n {} -6 addr show tentative; ip -n {} -6 addr show tentative", Headset(), Sender()))
                .empty()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

CastNetwork::~CastNetwork() {
    // Also runs after a half-finished construction, where a delete that finds nothing is ignored.
    Run("ip netns delete " + Headset());
    Run("ip netns delete " + Sender());
}

bool CastNetwork::EnterHeadset() const {
    // Only the thread's membership has to last, so the descriptor can be closed after setns.
    const int fd = open(("/var/run/netns/" + Headset()).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    return entered;
}

std::string Quoted(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        line += '\'';
        // A quote inside a word closes the string, adds an escaped quote and opens it again: it's
        // becomes 'it'\''s'.
        for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

std::string ControlPoint(App& app, const CastNetwork& network, const std::vector<std::string>& words,
                         std::chrono::seconds patience) {
    std::vector<std::string> command{"python3", CAST_PEERS "/control_point.py"};
    command.insert(command.end(), words.begin(), words.end());
    Process point(network.InSender(Quoted(command)));
    EXPECT_TRUE(app.Until([&] { return !point.IsRunning(); }, patience)) << words[0] << " did not end";
    EXPECT_EQ(point.Wait(), 0) << words[0] << ": " << point.Errors();
    return point.Output();
}

nlohmann::json Call(App& app, const CastNetwork& network, const std::string& location, const std::string& service,
                    const std::string& action, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"call", location, service, action};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::string output = ControlPoint(app, network, words);
    app.Step(3);  // The action runs on the main thread in the frame after it came.
    // Output that is not JSON gives a discarded value instead of an exception.
    return nlohmann::json::parse(output, nullptr, false);
}

}  // namespace test
