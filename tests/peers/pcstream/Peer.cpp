// A stand-in for the PC program that streams its desktop to the headset. See Peer.h, and the wire in
// src/platform/native/tarnwire/Tarnwire.h. Prints "port N" once it listens, and "pin NNNN" whenever it shows a PIN.
//
//   pcstream_peer --monitors :1,:2 [--port N] [--host ADDRESS|auto] [--pin NNNN] [--state FILE]
//                 [--fail garbage|silent|nostreaming] [--stamp] [--paint] [--animate] [--commands FILE]
//
// "--host auto" listens on a loopback address of its own, and on the PC program's port 8018 unless another is given,
// so that the app can reach it as it reaches a PC, and tests side by side never meet. It then prints
// "port N ADDRESS".
//
// What the headset would never send (a path, method, header, body or message off the wire that the app speaks) is
// refused: a request with 400, a message by being dropped, and each is printed as "off the wire: REASON", for the
// test to fail on.
//
// Lines on its standard input, or appended to the file given with --commands: "unplug ID" takes a monitor away,
// "close" ends the streams cleanly, "garbage" turns every stream's pictures to noise from then on, "quit" ends the
// program.

#include "Peer.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include <X11/Xlib.h>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <opus.h>

namespace pcpeer {

// Stands outside the unnamed namespace, so other translation units can link to it. Parse sets it
// once for --stamp, before any thread of the program starts.
std::atomic<bool> stampFrames = false;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using json = nlohmann::ordered_json;

/// Prints a refusal for the test, and returns its reason.
std::string Refuse(const std::string& reason) {
    // The endl matters: it flushes, so a test that reads this output through a pipe sees the line
    // at once.
    std::cout << "off the wire: " << reason << std::endl;
    return reason;
}

// True only for an object with exactly these members in this order. The order can be checked
// because ordered_json keeps members as they were parsed, where the default nlohmann::json would
// sort them. Comparing the sizes first keeps the key iterator from running past its end, and a
// discarded (unparsable) value fails as no object.
bool KeysAre(const json& value, std::initializer_list<const char*> keys) {
    if (!value.is_object() || value.size() != keys.size()) return false;
    auto key = keys.begin();
    for (const auto& item : value.items()) {
        if (item.key() != *key++) return false;
    }
    return true;
}

// Call it only after KeysAre has passed: at() throws for a missing member. The && chains in the
// callers keep that order.
bool Texts(const json& value, std::initializer_list<const char*> keys) {
    return std::ranges::all_of(keys, [&](const char* key) { return value.at(key).is_string(); });
}

/// Whole numbers, as the headset writes each member of its messages, within the bounds given.
bool Integers(const json& value, std::initializer_list<const char*> keys, std::int64_t low = INT32_MIN,
              std::int64_t high = INT32_MAX) {
    // A number written with a fraction, such as 1.0, parses as a float and fails here, whatever
    // its value. As in Texts, every key must be present, since at() throws.
    return std::ranges::all_of(keys, [&](const char* key) {
        const json& number = value.at(key);
        return number.is_number_integer() && number.get<std::int64_t>() >= low && number.get<std::int64_t>() <= high;
    });
}

/// The install id of the headset: a GUID in its 36-character hyphenated form.
bool IsInstallId(const std::string& uuid) {
    if (uuid.size() != 36) return false;
    // The groups are 8-4-4-4-12 digits, which puts the hyphens at indexes 8, 13, 18 and 23. Hex
    // digits of either case pass. The cast to unsigned char is needed because isxdigit is
    // undefined for negative values.
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? uuid[i] != '-' : !std::isxdigit(static_cast<unsigned char>(uuid[i]))) return false;
    }
    return true;
}

/// Why the headset would not send this request, or nothing: every request is HTTP/1.1 to this PC's own address;
/// pairing is a POST of JSON, {"uuid"} or {"uuid", "pin_code"}, the PC server's probes share the port, and the
/// signalling handshake is a GET of "/v1/ws/signaling?uuid=" and the install id.
std::optional<std::string> OffWire(const http::request<http::string_body>& request, const std::string& host) {
    // Beast writes the version as major times ten plus minor, so 11 is HTTP/1.1.
    if (request.version() != 11) return fmt::format("HTTP version {}", request.version());
    if (request[http::field::host] != host)
        return fmt::format("the Host {:?}, not {:?}", std::string(request[http::field::host]), host);
    const std::string target(request.target());
    const std::string path = target.substr(0, target.find('?'));
    const std::string method(request.method_string());
    if (websocket::is_upgrade(request)) {
        // The prefix is 22 characters long, so substr(22) leaves just the id. With any other
        // target the id is empty, which IsInstallId refuses.
        const std::string uuid = target.starts_with("/v1/ws/signaling?uuid=") ? target.substr(22) : "";
        if (method != "GET" || !IsInstallId(uuid) || !request.body().empty()) {
            return fmt::format("the handshake {} {}", method, target);
        }
        return std::nullopt;
    }
    // The path differs from the target only when there is a query string, so this refuses a query
    // on any POST.
    if (method != "POST" || path != target) return fmt::format("{} {}", method, target);
    const std::string type(request[http::field::content_type]);
    if (type != "application/json" && type != "application/json; charset=utf-8") {
        return fmt::format("the Content-Type {:?} on {}", type, path);
    }
    // Parsing with exceptions off gives a discarded value for bad JSON. KeysAre then fails on it,
    // so the text is refused with a reason instead of throwing out of the handler.
    const json body = json::parse(request.body(), nullptr, false);
    if (path == "/check_auth" || path == "/pin" || path == "/screen_info" || path == "/pair") {
        const bool pair = path == "/pair";
        // The three tests depend on their order: KeysAre proves that the members exist, Texts that
        // they are strings, and only then may the uuid be read as one.
        if (!(pair ? KeysAre(body, {"uuid", "pin_code"}) : KeysAre(body, {"uuid"})) ||
            !(pair ? Texts(body, {"uuid", "pin_code"}) : Texts(body, {"uuid"})) ||
            !IsInstallId(body["uuid"].get<std::string>())) {
            return fmt::format("{} with {}", path, request.body());
        }
        if (pair) {
            const std::string pin = body["pin_code"];
            // The PIN travels as text, so leading zeros count: "0042" passes, "42" does not.
            if (pin.size() != 4 || !std::ranges::all_of(pin, [](unsigned char c) { return std::isdigit(c); })) {
                return fmt::format("the PIN {:?}", pin);
            }
        }
        return std::nullopt;
    }
    if (path == "/scan_subtitle") {
        // The empty search is compared as raw text, so "{ }" with a space is refused although it
        // is the same JSON.
        if (request.body() == "{}") return std::nullopt;
        if (KeysAre(body, {"video_path", "dir_path"}) && Texts(body, {"video_path", "dir_path"})) return std::nullopt;
        return "a subtitle search of " + request.body();
    }
    if (path == "/node_info") {
        if (KeysAre(body, {"base_parameters", "parameters"}) &&
            KeysAre(body["base_parameters"], {"id", "query_type"}) &&
            Texts(body["base_parameters"], {"id", "query_type"})) {
            return std::nullopt;
        }
        return "a node query of " + request.body();
    }
    return "POST " + path;
}

/// Why the headset would not send this signalling message, or nothing: the members of each type in their order,
/// whole numbers in their ranges, and the codecs that it decodes.
std::optional<std::string> OffWire(const json& m) {
    // Anything without a type of its own, be it an array, a number or a discarded value, gets the
    // empty type. That matches no branch below and ends as refused.
    const std::string type = m.is_object() && m.contains("type") && m["type"].is_string() ? m["type"] : "";
    // Checks a message whose members are "type" first, then the given keys in order, all integers
    // within the bounds. Since it proves that the keys are present, the narrower Integers calls
    // joined to it by && below can use at() without throwing.
    const auto numbers = [&](std::initializer_list<const char*> keys, std::int64_t low = INT32_MIN,
                             std::int64_t high = INT32_MAX) {
        std::vector<const char*> all{"type"};
        all.insert(all.end(), keys.begin(), keys.end());
        if (m.size() != all.size()) return false;
        std::size_t at = 0;
        for (const auto& item : m.items()) {
            if (item.key() != all[at++]) return false;
        }
        return Integers(m, keys, low, high);
    };
    // A codec list must be a non-empty array of allowed names, none of them twice: insert().second
    // is false for a repeated name.
    const auto names = [](const json& list, std::set<std::string> allowed) {
        if (!list.is_array() || list.empty()) return false;
        std::set<std::string> seen;
        for (const json& name : list) {
            if (!name.is_string() || !allowed.contains(name) || !seen.insert(name).second) return false;
        }
        return true;
    };
    bool on = false;
    if (type == "codecs") {
        // H.264 must come first, so ["h264","h265"] passes and ["h265","h264"] is refused. The
        // names() call before it guarantees that the list has an element 0.
        on = KeysAre(m, {"type", "video", "audio"}) && names(m["video"], {"h264", "h265"}) && m["video"][0] == "h264" &&
             names(m["audio"], {"opus", "pcm"});
    } else if (type == "ice") {
        // The user name and credential are each optional, but a member that is present must be a
        // non-empty string, and the order is fixed.
        on = KeysAre(m, {"type", "servers"}) && m["servers"].is_array() && !m["servers"].empty() &&
             std::ranges::all_of(m["servers"], [](const json& server) {
                 return (KeysAre(server, {"urls"}) || KeysAre(server, {"urls", "username"}) ||
                         KeysAre(server, {"urls", "credential"}) ||
                         KeysAre(server, {"urls", "username", "credential"})) &&
                        std::ranges::all_of(server, [](const json& field) {
                            return field.is_string() && !field.get<std::string>().empty();
                        });
             });
    } else if (type == "stream") {
        on = numbers({"bitrate", "fps", "preset", "width", "height", "mute", "pacing"});
    } else if (type == "display") {
        on = numbers({"id", "width", "height", "selectId", "multiCapture"});
    } else if (type == "start") {
        on = numbers({});
    } else if (type == "mode") {
        on = numbers({"mode"}, 0, 2);
    } else if (type == "ping") {
        // The time is the one number allowed beyond 32 bits. Handle reads it as 64 bits too, so
        // that it comes back unchanged.
        on = numbers({"t"}, 1, INT64_MAX);
    } else if (type == "mouse_pos") {
        // The id may be any 32-bit number, while both coordinates are fractions of the screen in
        // 65535ths.
        on = numbers({"id", "x", "y"}) && Integers(m, {"x", "y"}, 0, 65535);
    } else if (type == "mouse_move") {
        on = numbers({"dx", "dy"});
    } else if (type == "mouse_key") {
        on = numbers({"key", "action"}) && Integers(m, {"key"}, 0, 3) && Integers(m, {"action"}, 0, 1);
    } else if (type == "wheel") {
        on = numbers({"delta"});
    } else if (type == "key") {
        on = numbers({"key", "action"}) && Integers(m, {"key"}, 1, 254) && Integers(m, {"action"}, 0, 1);
    } else if (type == "lock") {
        on = numbers({"key", "status"}) && Integers(m, {"key"}, 0, 2) && Integers(m, {"status"}, 0, 1);
    }
    if (on) return std::nullopt;
    // A discarded value gets words of its own, since dumping it would not show what arrived.
    return "the message " + (m.is_discarded() ? std::string("that is no JSON") : m.dump());
}

struct Options {
    // Zero lets the system pick a free port, except with the host "auto", where it means 8018.
    std::uint16_t port = 0;
    std::string host = "127.0.0.1";
    // In the order of the command line, with ids from 1. Unplug removes entries, so after start-up
    // read the list through Peer::Monitors or MonitorOf.
    std::vector<Monitor> monitors;
    // When empty, each /pin request draws a random PIN.
    std::string pin;
    // File of paired install ids, one to a line: read by Peer's constructor and appended to by
    // each pairing. When empty, pairings last only as long as the process.
    std::string state;
    std::string commands;
    Failure failure = Failure::Nothing;
    bool paint = false;
    bool animate = false;
    bool h265 = false;  ///< Prefer H.265 when the headset takes it.
    bool pcm = false;   ///< Send PCM even to a headset that takes Opus.
};

class Peer;

/// One headset on the signalling socket. Its handlers run on the server's thread; `Post` is for any thread.
class Signalling : public std::enable_shared_from_this<Signalling> {
public:
    Signalling(Peer& peer, tcp::socket socket) : _peer(peer), _ws(std::move(socket)) {}
    ~Signalling() { Stop(); }

    // Call it on an object already owned by a shared_ptr, since it uses shared_from_this. From
    // then on the pending socket handlers keep the session alive.
    void Run(http::request<http::string_body> request);
    void Post(std::string message, bool binary);
    void Close();
    void SendDisplays();
    void Garble();

private:
    void Read();
    void Write();
    void Handle(const json& message);
    void Restart();  // Under _lock.
    void Stop();
    void Sound(std::stop_token stop);
    void Pointer(std::stop_token stop);
    void Garbage(std::stop_token stop);
    Injector* Shown();  // Under _lock.

    Peer& _peer;
    websocket::stream<beast::tcp_stream> _ws;
    beast::flat_buffer _in;
    // The front entry is the one being written, and stays until its write completes. A non-empty
    // queue therefore means that a write has been started.
    std::deque<std::pair<std::string, bool>> _out;  // The server thread's.

    int _positions = 0;  // The first few are logged.
    // Guards _wanted, _capturer and the three threads. It may be held while Peer's lock is taken,
    // as Handle does through MonitorOf, so Peer must never call into a session with its own lock
    // held.
    std::mutex _lock;
    Wanted _wanted;
    std::unique_ptr<Capturer> _capturer;
    std::jthread _sound, _pointer, _garbage;
};

// The server that all sessions share. Main constructs it, calls Listen and runs io on one thread,
// where requests are answered and sessions created. Main's own thread then calls Unplug, CloseAll
// and Garble, so whatever both sides touch is locked or atomic. A connection passes from Accept to
// Serve, which checks the request with OffWire and either answers it or hands the socket to a new
// Signalling through Upgrade.
class Peer {
public:
    explicit Peer(Options options) : _options(std::move(options)) {
        for (const Monitor& monitor : _options.monitors) {
            // One injector for each monitor for the whole life of the program. Unplug leaves it in
            // place, which is why a pointer from InjectorOf does not go stale.
            _injectors[monitor.id] = std::make_unique<Injector>(monitor.display);
            if (_options.paint) _injectors[monitor.id]->PaintQuarters(monitor.width, monitor.height);
        }
        if (!_options.state.empty()) {
            std::ifstream in(_options.state);
            for (std::string uuid; std::getline(in, uuid);) {
                if (!uuid.empty()) _paired.insert(uuid);
            }
        }
    }

    // Declared first and so destroyed last among the members, after the acceptor and the silent
    // streams that are bound to it.
    net::io_context io;
    // Returns without the lock, so read only members that stay fixed after construction through
    // it, as Signalling does with h265 and pcm. The monitors change.
    const Options& options() const { return _options; }

    void Listen() {
        if (_options.host != "auto") {
            // The acceptor's constructor opens, binds and listens in one go, and throws if the
            // address is taken or not local.
            _acceptor.emplace(io, tcp::endpoint(net::ip::make_address(_options.host), _options.port));
        } else {
            std::random_device random;
            std::uniform_int_distribution<int> byte(1, 254);
            for (int attempt = 0; attempt < 50 && !_acceptor; ++attempt) {
                const auto address =
                    net::ip::make_address(fmt::format("127.{}.{}.{}", byte(random), byte(random), byte(random)));
                try {
                    // The port is the same for each attempt. An address already in use there makes
                    // the constructor throw, and the loop draws another, up to 50 times.
                    _acceptor.emplace(io, tcp::endpoint(address, _options.port ? _options.port : 8018));
                } catch (const boost::system::system_error&) {
                    _acceptor.reset();
                }
            }
            if (!_acceptor) throw std::runtime_error("no loopback address to listen on");
        }
        // Asks the socket for its port, since the option may have been 0. The acceptor is
        // listening already, so a test may connect as soon as it reads this line, even before the
        // server thread runs.
        std::cout << "port " << _acceptor->local_endpoint().port() << " "
                  << _acceptor->local_endpoint().address().to_string() << std::endl;
        Accept();
    }

    std::vector<Monitor> Monitors() {
        std::lock_guard hold(_lock);
        return _options.monitors;
    }
    // Returns a copy, so the caller can go on using it after the lock is released and the monitor
    // unplugged.
    std::optional<Monitor> MonitorOf(int id) {
        std::lock_guard hold(_lock);
        for (const Monitor& monitor : _options.monitors) {
            if (monitor.id == id) return monitor;
        }
        return std::nullopt;
    }
    // Needs no lock: the map is filled in the constructor and never changed afterwards. Null means
    // an id that was never given on the command line.
    Injector* InjectorOf(int id) {
        const auto found = _injectors.find(id);
        return found == _injectors.end() ? nullptr : found->second.get();
    }
    void Unplug(int id) {
        {
            // The lock ends before the sessions are told, because SendDisplays takes it again
            // through Monitors() and the mutex is not recursive. An unknown id removes nothing,
            // but the list is still sent.
            std::lock_guard hold(_lock);
            std::erase_if(_options.monitors, [id](const Monitor& m) { return m.id == id; });
        }
        ForEach([](Signalling& s) { s.SendDisplays(); });
    }
    void CloseAll() {
        ForEach([](Signalling& s) { s.Close(); });
    }
    /// From now on every stream, those running too, sends pictures that do not decode.
    void Garble() {
        // Set before the sessions are told: each one's Restart reads Garbling() to choose noise
        // over a Capturer. Sessions that start later read it too.
        _garbling = true;
        ForEach([](Signalling& s) { s.Garble(); });
    }
    bool Garbling() const { return _garbling || _options.failure == Failure::Garbage; }
    void Track(const std::shared_ptr<Signalling>& s) {
        std::lock_guard hold(_lock);
        // The list holds weak pointers, so it never keeps an ended session alive. Each new session
        // clears out the expired ones.
        std::erase_if(_sessions, [](const auto& weak) { return weak.expired(); });
        _sessions.push_back(s);
    }

private:
    void ForEach(const std::function<void(Signalling&)>& step) {
        // The steps run on a copy, outside the lock. They take the lock themselves, and so do
        // threads that a session's destructor joins, should one of these pointers turn out to be
        // the last.
        std::vector<std::shared_ptr<Signalling>> live;
        {
            std::lock_guard hold(_lock);
            for (const auto& weak : _sessions) {
                if (auto s = weak.lock()) live.push_back(std::move(s));
            }
        }
        for (const auto& s : live) step(*s);
    }

    void Accept() {
        _acceptor->async_accept([this](beast::error_code failed, tcp::socket socket) {
            if (!failed) Serve(std::make_shared<beast::tcp_stream>(std::move(socket)));
            // Asks for the next connection whether or not this one failed; without it the server
            // would take no more. Serve only starts a read, so a slow client does not hold up the
            // others.
            Accept();
        });
    }

    void Serve(std::shared_ptr<beast::tcp_stream> stream) {
        if (_options.failure == Failure::Silent) {
            _silent.push_back(stream);  // Held open, and never answered.
            return;
        }
        // Buffer and request live on the heap because the read outlasts this call. The handler's
        // captures keep them and the stream alive until it has run.
        auto buffer = std::make_shared<beast::flat_buffer>();
        auto request = std::make_shared<http::request<http::string_body>>();
        http::async_read(*stream, *buffer, *request, [this, stream, buffer, request](beast::error_code failed, size_t) {
            if (failed) return;
            const auto& at = _acceptor->local_endpoint();
            if (const auto reason = OffWire(*request, fmt::format("{}:{}", at.address().to_string(), at.port()))) {
                auto refusal = std::make_shared<http::response<http::string_body>>(http::status::bad_request, 11);
                refusal->set(http::field::content_type, "application/json");
                refusal->body() = json{{"error", "off the wire: " + Refuse(*reason)}}.dump();
                refusal->prepare_payload();
                refusal->keep_alive(false);
                // The handler is empty but its captures are not: they hold the stream and the
                // reply until the write ends. Dropping them then closes the connection, as
                // keep_alive(false) announced.
                http::async_write(*stream, *refusal, [stream, refusal](beast::error_code, size_t) {});
                return;
            }
            if (websocket::is_upgrade(*request)) return Upgrade(stream, *request);
            auto reply = std::make_shared<http::response<http::string_body>>(Answer(*request));
            http::async_write(*stream, *reply, [this, stream, reply](beast::error_code failed, size_t) {
                // Reads the next request on the same connection. When keep-alive is off, the last
                // reference to the stream goes here and the socket closes.
                if (!failed && reply->keep_alive()) Serve(stream);
            });
        });
    }

    void Upgrade(const std::shared_ptr<beast::tcp_stream>& stream, http::request<http::string_body>& request) {
        const std::string target(request.target());
        const auto query = target.find("?uuid=");
        // The id starts 6 characters after the question mark, past "?uuid=".
        const std::string uuid = query == std::string::npos ? "" : target.substr(query + 6);
        const bool known = target.starts_with("/v1/ws/signaling") && IsPaired(uuid);
        // An unpaired headset gets a plain HTTP 403 in place of the handshake, so no session is
        // ever made for it.
        if (!known) {
            std::cout << "refused " << (uuid.empty() ? "an unnamed peer" : uuid) << std::endl;
            auto reply = std::make_shared<http::response<http::string_body>>(http::status::forbidden, 11);
            reply->body() = "not paired";
            reply->prepare_payload();
            reply->keep_alive(false);
            http::async_write(*stream, *reply, [stream, reply](beast::error_code, size_t) {});
            return;
        }
        auto session = std::make_shared<Signalling>(*this, stream->release_socket());
        // Tracked before it runs, so that a command given from now on reaches the session too.
        Track(session);
        session->Run(std::move(request));
    }

    bool IsPaired(const std::string& uuid) {
        std::lock_guard hold(_lock);
        return !uuid.empty() && _paired.contains(uuid);
    }

    http::response<http::string_body> Answer(const http::request<http::string_body>& request) {
        // Echoes the version and keep-alive of the request. prepare_payload must come after the
        // body, as it works out the Content-Length from it.
        auto reply = [&](http::status status, const std::string& body) {
            http::response<http::string_body> out(status, request.version());
            out.set(http::field::content_type, "application/json");
            out.keep_alive(request.keep_alive());
            out.body() = body;
            out.prepare_payload();
            return out;
        };
        const json body = json::parse(request.body(), nullptr, false);
        // The value can be read as a string because OffWire has already refused a uuid of any
        // other type. The two media probes carry none, and give an empty one.
        const std::string uuid = body.is_object() ? body.value("uuid", "") : "";
        // The media probes are answered ahead of the NoStreaming and uuid tests, so a PC that
        // cannot stream still shows itself as a PC.
        const std::string path(request.target());
        // The PC program's media server shares the port; of it, only what shows that a PC is there, with no folders.
        if (path == "/scan_subtitle") return reply(http::status::bad_request, R"({"error":"video_path is required"})");
        if (path == "/node_info") return reply(http::status::ok, R"({"child_nodes":[]})");
        // A PC program that cannot stream its screen, as on a Mac, knows none of the pairing.
        if (_options.failure == Failure::NoStreaming) return reply(http::status::not_found, "{}");
        if (request.method() != http::verb::post || uuid.empty()) return reply(http::status::bad_request, "{}");
        // Held to the end of the method, over the paired ids, the PIN and the monitors. Use
        // _paired directly below: IsPaired would lock again and deadlock.
        std::lock_guard hold(_lock);
        if (path == "/check_auth") return reply(http::status::ok, json{{"OK", _paired.contains(uuid)}}.dump());
        if (path == "/pin") {
            // There is one pending headset and one PIN. A new /pin request replaces both, so only
            // the last headset to ask can pair.
            _pending = uuid;
            if (_options.pin.empty()) {
                std::random_device random;
                // Padded to four digits, as OffWire demands of the answer: 7 is shown as "0007".
                _shownPin = fmt::format("{:04}", std::uniform_int_distribution(0, 9999)(random));
            } else {
                _shownPin = _options.pin;
            }
            std::cout << "pin " << _shownPin << std::endl;
            return reply(http::status::ok, "{}");
        }
        if (path == "/pair") {
            const std::string pin = body.value("pin_code", "");
            // The empty test refuses a pairing when no PIN is on show, be it before the first /pin
            // or after one was used. A wrong PIN leaves the shown one valid, so the headset may
            // try again.
            if (uuid != _pending || _shownPin.empty() || pin != _shownPin) {
                std::cout << "wrong pin " << pin << std::endl;
                return reply(http::status::bad_request, R"({"error":"wrong pin"})");
            }
            _paired.insert(uuid);
            _shownPin.clear();  // A PIN admits once.
            // The temporary stream is closed at the end of this statement, so the id is in the
            // file before "paired" is printed for the test.
            if (!_options.state.empty()) std::ofstream(_options.state, std::ios::app) << uuid << '\n';
            std::cout << "paired " << uuid << std::endl;
            return reply(http::status::ok, R"("")");
        }
        if (path == "/screen_info") {
            if (!_paired.contains(uuid)) return reply(http::status::unauthorized, "{}");
            json screens = json::array();
            // The edges are places on one desktop with the monitors side by side: the second of
            // two that are 1920 wide has left 1920 and right 3840. The monitor with id 1 is the
            // primary.
            for (const Monitor& m : _options.monitors) {
                screens.push_back({{"bottom", m.top + m.height},
                                   {"dpi", 96},
                                   {"id", m.id},
                                   {"left", m.left},
                                   {"primary", m.id == 1 ? 1 : 0},
                                   {"resolutions", {{{"Width", m.width}, {"Height", m.height}}}},
                                   {"right", m.left + m.width},
                                   {"top", m.top}});
            }
            return reply(http::status::ok, json{{"Screen", screens}}.dump());
        }
        return reply(http::status::not_found, "{}");
    }

    Options _options;
    // Never hold it while calling into a Signalling; see ForEach.
    std::mutex _lock;
    std::set<std::string> _paired;  // Guarded by _lock, as are the next two and the monitors.
    std::string _pending, _shownPin;
    std::map<int, std::unique_ptr<Injector>> _injectors;
    std::optional<tcp::acceptor> _acceptor;
    std::vector<std::weak_ptr<Signalling>> _sessions;
    std::vector<std::shared_ptr<beast::tcp_stream>> _silent;
    std::atomic<bool> _garbling = false;
};

void Signalling::Run(http::request<http::string_body> request) {
    _ws.binary(false);
    // The handshake was already read by Serve, so it is passed in rather than read again. The
    // handler's shared_ptr is what first keeps the session alive once Upgrade returns.
    _ws.async_accept(request, [self = shared_from_this()](beast::error_code failed) {
        if (failed) return;
        std::cout << "signalling open" << std::endl;
        // Both ends of the pair in use, as this PC sees them, so that the headset can report the connection.
        beast::error_code unknown;
        // The endpoint calls below take an error code so that they do not throw if the headset has
        // already gone.
        const auto& socket = beast::get_lowest_layer(self->_ws).socket();
        const auto endpoint = [](const tcp::endpoint& at) {
            return json{{"ip", at.address().to_string()},
                        {"port", at.port()},
                        {"family", at.address().is_v6() ? "ipv6" : "ipv4"},
                        {"type", "host"},
                        {"transport", "tcp"}};
        };
        self->Post(json{{"type", "hello"},
                        {"local", endpoint(socket.local_endpoint(unknown))},
                        {"remote", endpoint(socket.remote_endpoint(unknown))}}
                       .dump(),
                   false);
        // Hello and the displays are posted before the first read, so they go out ahead of any
        // reply to the headset.
        self->SendDisplays();
        self->Read();
    });
}

void Signalling::SendDisplays() {
    json screens = json::array();
    for (const Monitor& m : _peer.Monitors()) {
        screens.push_back({{"id", m.id},
                           {"dpi", 96},
                           {"primary", m.id == 1 ? 1 : 0},
                           {"resolutionIndex", 0},
                           {"resolutions", {{m.width, m.height}}}});
    }
    Post(json{{"type", "displays"}, {"screens", screens}}.dump(), false);
}

// The one way out for every message, from any thread. It hands the message to the server thread,
// which alone touches _out and the socket, and so needs no lock. It may thus be called with _lock
// held, as Restart does.
void Signalling::Post(std::string message, bool binary) {
    // Fails once the last owner is gone, as while the destructor waits for threads that may still
    // post. Their messages are then dropped.
    auto self = weak_from_this().lock();
    if (!self) return;  // Ending.
    net::post(_ws.get_executor(), [self, message = std::move(message), binary]() mutable {
        // A headset that stops reading loses pictures, never the control messages.
        if (self->_out.size() > 200 && binary) return;
        self->_out.emplace_back(std::move(message), binary);
        // A size of 1 means that the queue was empty and no write is running. Otherwise the
        // handler in Write goes on to this message, as the stream allows only one write at a time.
        if (self->_out.size() == 1) self->Write();
    });
}

void Signalling::Write() {
    // Text or binary is a setting of the stream, not an argument of the write, so it is set anew
    // for each message. The queue must not be empty here.
    _ws.binary(_out.front().second);
    _ws.async_write(net::buffer(_out.front().first), [self = shared_from_this()](beast::error_code failed, size_t) {
        // The failed message stays at the front, so the queue never gets back to a size of 1 and
        // no later Post writes to the dead socket.
        if (failed) return self->Stop();
        self->_out.pop_front();
        if (!self->_out.empty()) self->Write();
    });
}

void Signalling::Close() {
    // Posted because the commands run on main's thread, while the socket belongs to the server's.
    // Stop comes first, so that no new pictures are made while the stream closes.
    net::post(_ws.get_executor(), [self = shared_from_this()] {
        self->Stop();
        self->_ws.async_close(websocket::close_code::normal, [self](beast::error_code) {});
    });
}

void Signalling::Read() {
    _ws.async_read(_in, [self = shared_from_this()](beast::error_code failed, size_t) {
        if (failed) {
            std::cout << "signalling closed" << std::endl;
            return self->Stop();
        }
        // Text that is no JSON becomes a discarded value rather than an exception, and OffWire
        // names it as such.
        const json message = json::parse(beast::buffers_to_string(self->_in.data()), nullptr, false);
        // Emptied before the next read, which would otherwise append its message to this one.
        self->_in.consume(self->_in.size());
        if (!self->_ws.got_text()) {
            Refuse("a binary message from the headset");
        } else if (const auto reason = OffWire(message)) {
            Refuse(*reason);
        } else {
            self->Handle(message);
        }
        // Reads on after a refusal as well: a bad message is dropped, but the session lives. Only
        // a failed read ends the chain.
        self->Read();
    });
}

// The injector of the monitor last chosen by a "display" message, or null when that id was never a
// monitor. Buttons, wheel and keys go there, while mouse_pos names its own monitor.
Injector* Signalling::Shown() {
    return _peer.InjectorOf(_wanted.selectId);
}

// Applies one message on the server thread. It relies on OffWire having passed the message, so
// that each member read by num() is there and an integer.
void Signalling::Handle(const json& m) {
    const std::string type = m.value("type", "");
    auto num = [&m](const char* key) { return m.value(key, 0); };
    // The counter moves only for mouse_pos, since the || stops short for other types. The first
    // three positions are printed, and pings never are.
    if ((type != "mouse_pos" || _positions++ < 3) && type != "ping") std::cout << "got " << m.dump() << std::endl;
    std::lock_guard hold(_lock);
    if (type == "stream") {
        _wanted.bitrate = num("bitrate");
        // OffWire lets any 32-bit number through, so the rate is brought into range here: 0
        // becomes 1, and 240 becomes 120.
        _wanted.fps = std::clamp(num("fps"), 1, 120);
        _wanted.preset = num("preset");
        _wanted.width = num("width");
        _wanted.height = num("height");
        _wanted.mute = num("mute");
        _wanted.pacing = num("pacing");
        Restart();
    } else if (type == "display") {
        _wanted.selectId = num("selectId");
        Restart();
    } else if (type == "codecs") {
        const auto names = [&m](const char* key) { return m.value(key, json::array()); };
        const auto has = [](const json& list, const char* name) { return std::ranges::find(list, name) != list.end(); };
        // Codecs alone restart nothing: h265 reaches the Capturer at the next Restart, while opus
        // is read by Sound for each block.
        _wanted.h265 = _peer.options().h265 && has(names("video"), "h265");
        _wanted.opus = !_peer.options().pcm && has(names("audio"), "opus");
    } else if (type == "ice") {
        // The headset's ICE servers. Both ends already share the signalling socket, which carries everything.
    } else if (type == "start") {
        // Until this is set, Restart starts no pictures, so "stream" and "display" may come first
        // and only record what is wanted.
        _wanted.started = true;
        Restart();
        // Started once; a second "start" only renews the pictures. The thread captures a bare
        // this, because a shared_ptr would keep the session alive and its destructor, which stops
        // the thread, would never run.
        if (!_sound.joinable()) _sound = std::jthread([this](std::stop_token stop) { Sound(stop); });
        if (!_pointer.joinable()) _pointer = std::jthread([this](std::stop_token stop) { Pointer(stop); });
    } else if (type == "ping") {
        // Read as 64 bits rather than with num(), which would cut the time down to an int.
        Post(json{{"type", "pong"}, {"t", m.value("t", std::int64_t{0})}}.dump(), false);
    } else if (type == "mouse_pos") {
        const auto monitor = _peer.MonitorOf(num("id"));
        // Both are checked because an unplugged monitor still has its injector.
        if (Injector* input = _peer.InjectorOf(num("id")); monitor && input) {
            // Maps 0 to 65535 onto the first to the last pixel: on a monitor 1920 wide, 65535
            // gives 1919 and 32768 gives 960.
            input->MoveTo(static_cast<int>(std::lround(num("x") * (monitor->width - 1) / 65535.0)),
                          static_cast<int>(std::lround(num("y") * (monitor->height - 1) / 65535.0)));
        }
    } else if (type == "mouse_key") {
        // X button numbers, indexed by the key from 0 to 3. X uses 4 to 7 for scrolling, so the
        // fourth button is 8.
        static constexpr int Buttons[] = {1, 2, 3, 8};
        if (Injector* input = Shown(); input && num("key") >= 0 && num("key") < 4) {
            input->Button(Buttons[num("key")], num("action") == 0);
        }
    } else if (type == "wheel") {
        if (Injector* input = Shown()) {
            // X has no wheel amount, only clicks of button 4 (up) or 5 (down). A delta of 240
            // makes two clicks, and -40, less than a full notch of 120, still makes one.
            for (int notch = 0; notch < std::max(1, std::abs(num("delta")) / 120); ++notch) {
                input->Button(num("delta") > 0 ? 4 : 5, true);
                input->Button(num("delta") > 0 ? 4 : 5, false);
            }
        }
    } else if (type == "key") {
        if (Injector* input = Shown()) input->Key(num("key"), num("action") == 0);
    } else if (type == "lock") {
        if (Injector* input = Shown()) input->Lock(num("key"), num("status") == 0);
    }
}

void Signalling::Restart() {
    // The old Capturer goes before anything else is decided, so a session never has two, and each
    // early return below leaves it without pictures.
    _capturer.reset();
    if (!_wanted.started) return;
    if (_peer.Garbling()) {
        // Started at most once. It runs until Stop, even through later restarts.
        if (!_garbage.joinable()) _garbage = std::jthread([this](std::stop_token stop) { Garbage(stop); });
        return;
    }
    // The chosen monitor may have been unplugged since, or never have existed. Then no pictures
    // are sent until another is chosen.
    auto monitor = _peer.MonitorOf(_wanted.selectId);
    if (!monitor) return;
    // The encoder pads an odd side to an even one; the headset shows only this much of each picture that follows.
    Post(json{{"type", "video"},
              {"width", _wanted.width > 0 ? _wanted.width : monitor->width},
              {"height", _wanted.height > 0 ? _wanted.height : monitor->height}}
             .dump(),
         false);
    // Made only after the size has been posted: the queue keeps its order, so the headset knows
    // the size before the first picture arrives.
    _capturer =
        std::make_unique<Capturer>(*monitor, _wanted, [this](std::string bytes) { Post(std::move(bytes), true); });
}

void Signalling::Garble() {
    // Called from main's thread, while Handle may be running on the server's, and Restart requires
    // the lock.
    std::lock_guard hold(_lock);
    Restart();
}

void Signalling::Stop() {
    // Takes everything out of the members under the lock, then lets these locals be destroyed
    // after it, which asks each thread to stop and joins it. A second call finds nothing left, so
    // the failed read, the failed write, Close and the destructor may each call it.
    std::jthread sound, pointer, garbage;
    std::unique_ptr<Capturer> capturer;
    {
        std::lock_guard hold(_lock);
        capturer = std::move(_capturer);
        sound = std::move(_sound);
        pointer = std::move(_pointer);
        garbage = std::move(_garbage);
    }
    // Joined outside the lock, which the threads take.
}

/// A 440 Hz tone, quietly, in blocks of 10 ms: as Opus packets when the headset takes them, else as PCM.
void Signalling::Sound(std::stop_token stop) {
    // 10 ms at 48000 samples a second, for each of the two channels.
    constexpr int Frames = 480;
    int failed = 0;
    // If the encoder cannot be made, failed is not OPUS_OK and each block goes out as PCM. The
    // unique_ptr frees the encoder when the thread ends.
    const std::unique_ptr<OpusEncoder, void (*)(OpusEncoder*)> opus(
        opus_encoder_create(48000, 2, OPUS_APPLICATION_RESTRICTED_LOWDELAY, &failed), &opus_encoder_destroy);
    double phase = 0;
    float samples[Frames * 2];
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        // Counts from the last deadline, not from now, so the time spent on encoding does not add
        // up to a drift. After a delay the missed blocks follow at once.
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        bool mute, asOpus;
        {
            // Read afresh for each block, so a change of mute or codec takes effect within about
            // 10 ms. The lock is not held while encoding.
            std::lock_guard hold(_lock);
            mute = _wanted.mute != 0;
            asOpus = _wanted.opus && failed == OPUS_OK;
        }
        // The deadline has already moved on, so unmuting does not release a burst of overdue
        // blocks.
        if (mute) continue;
        for (int i = 0; i < Frames; ++i) {
            samples[2 * i] = samples[2 * i + 1] = static_cast<float>(0.25 * std::sin(phase));
            phase += 2 * M_PI * 440 / 48000;
        }
        // Wrapped by whole turns, which leaves no click between blocks and keeps the phase small
        // enough to stay precise however long the tone runs.
        phase = std::fmod(phase, 2 * M_PI);
        // One byte for the kind, then room for 480 x 2 floats of 4 bytes, 3841 bytes in all. PCM
        // fills it; an Opus packet is cut to its size below.
        std::string block(1 + sizeof samples, '\0');
        if (asOpus) {
            block[0] = 5;
            const int size = opus_encode_float(opus.get(), samples, Frames,
                                               reinterpret_cast<unsigned char*>(block.data() + 1), sizeof samples);
            if (size <= 0) continue;
            block.resize(1 + static_cast<std::size_t>(size));
        } else {
            block[0] = 2;
            std::memcpy(block.data() + 1, samples, sizeof samples);
        }
        Post(std::move(block), true);
    }
}

/// The cursor of the shown monitor: its image when it changes, and its place, in pixels of the picture sent.
void Signalling::Pointer(std::stop_token stop) {
    std::vector<std::uint8_t> lastImage;
    // Below any pixel, so that a first place of 0, 0 still counts as a change and is sent.
    int lastX = -1, lastY = -1;
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        Injector* input;
        Wanted wanted;
        {
            // Shown() reads _wanted, so both are fetched under the one lock and belong together.
            // The pointer remains good afterwards, because Peer never removes an injector.
            std::lock_guard hold(_lock);
            input = Shown();
            wanted = _wanted;
        }
        const auto monitor = _peer.MonitorOf(wanted.selectId);
        int x, y, hotX, hotY, width, height;
        std::vector<std::uint8_t> rgba;
        if (!input || !monitor || !input->Cursor(x, y, hotX, hotY, width, height, rgba)) continue;
        // A larger image is not sent, but the place of the cursor still is, below.
        if (rgba != lastImage && width <= 256 && height <= 256) {
            // The header is 9 bytes: the kind, then width, height and the two hot spot coordinates
            // as 2 bytes each, at 1, 3, 5 and 7, in this machine's byte order. The pixels follow.
            std::string message(9 + rgba.size(), '\0');
            message[0] = 3;
            const std::uint16_t w = width, h = height;
            const std::int16_t hx = hotX, hy = hotY;
            std::memcpy(message.data() + 1, &w, 2);
            std::memcpy(message.data() + 3, &h, 2);
            std::memcpy(message.data() + 5, &hx, 2);
            std::memcpy(message.data() + 7, &hy, 2);
            std::memcpy(message.data() + 9, rgba.data(), rgba.size());
            Post(std::move(message), true);
            lastImage = std::move(rgba);
        }
        // A wanted size of 0 or less means the monitor's own, the same rule as in Restart, so that
        // cursor and picture agree.
        const int sentW = wanted.width > 0 ? wanted.width : monitor->width;
        const int sentH = wanted.height > 0 ? wanted.height : monitor->height;
        // From desktop pixels to picture pixels: x 960 on a monitor 1920 wide, sent 1280 wide,
        // becomes 640.
        const int px = x * sentW / monitor->width, py = y * sentH / monitor->height;
        if (px != lastX || py != lastY) {
            Post(json{{"type", "cursor"}, {"x", px}, {"y", py}, {"visible", 1}}.dump(), false);
            lastX = px;
            lastY = py;
        }
    }
}

/// Pictures that are no H.264 at all.
void Signalling::Garbage(std::stop_token stop) {
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::uint32_t number = 0;
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        // A header of 13 bytes, then 2000 of noise. The kind is at 0 and the picture's number at 1
        // to 4; the rest of the header stays zero.
        std::string message(13 + 2000, '\0');
        message[0] = 1;
        ++number;
        std::memcpy(message.data() + 1, &number, 4);
        // The first five noise bytes are then overwritten with an Annex B start code and 0x65,
        // whose low five bits give 5, the type of an IDR slice.
        for (std::size_t i = 13; i < message.size(); ++i) message[i] = static_cast<char>(random());
        // Starts like a slice, so that the decoder tries it and fails.
        message[13] = 0, message[14] = 0, message[15] = 0, message[16] = 1, message[17] = 0x65;
        Post(std::move(message), true);
    }
}

Options Parse(int argc, char** argv) {
    Options options;
    static const std::set<std::string> Switches = {"--stamp", "--paint", "--animate", "--h265", "--pcm"};
    // Walks the words in pairs of key and value. A last word without a successor is never visited,
    // which is why the switches are looked up separately at the end.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (Switches.contains(argv[i])) {
            // With the loop's step of 2 this moves on by one word.
            --i;  // A switch takes no value: the next word is a key.
            continue;
        }
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--port") options.port = static_cast<std::uint16_t>(std::stoi(value));
        if (key == "--host") options.host = value;
        if (key == "--pin") options.pin = value;
        if (key == "--state") options.state = value;
        if (key == "--commands") options.commands = value;
        if (key == "--fail") {
            // Any value other than "garbage" and "silent" means nostreaming.
            options.failure = value == "garbage"  ? Failure::Garbage
                              : value == "silent" ? Failure::Silent
                                                  : Failure::NoStreaming;
        }
        if (key == "--monitors") {
            int left = 0, id = 0;
            // Splits at the commas: ":1,:2" gives ":1" with at moving to 3, then ":2" with at
            // moving to 6, past the size of 5, which ends the loop.
            for (std::size_t at = 0; at <= value.size();) {
                const auto comma = std::min(value.find(',', at), value.size());
                Monitor monitor{.id = ++id, .display = value.substr(at, comma - at), .left = left};
                // Opened only to learn its size in pixels. A display that cannot be opened ends
                // the program with status 2, the same as wrong usage.
                if (Display* x = XOpenDisplay(monitor.display.c_str())) {
                    monitor.width = DisplayWidth(x, DefaultScreen(x));
                    monitor.height = DisplayHeight(x, DefaultScreen(x));
                    XCloseDisplay(x);
                } else {
                    std::cerr << "peer: no display " << monitor.display << std::endl;
                    std::exit(2);
                }
                // Places each monitor to the right of the one before it.
                left += monitor.width;
                options.monitors.push_back(monitor);
                at = comma + 1;
            }
        }
    }
    if (std::find(argv, argv + argc, std::string("--stamp")) != argv + argc) stampFrames = true;
    if (std::find(argv, argv + argc, std::string("--paint")) != argv + argc) options.paint = true;
    if (std::find(argv, argv + argc, std::string("--animate")) != argv + argc) options.animate = true;
    if (std::find(argv, argv + argc, std::string("--h265")) != argv + argc) options.h265 = true;
    if (std::find(argv, argv + argc, std::string("--pcm")) != argv + argc) options.pcm = true;
    return options;
}

}  // namespace
}  // namespace pcpeer

int main(int argc, char** argv) {
    using namespace pcpeer;
    // Has to come before any other Xlib call, and Parse already opens displays.
    XInitThreads();
    Options options = Parse(argc, argv);
    if (options.monitors.empty()) {
        std::cerr << "usage: pcstream_peer --monitors :1[,:2...] [--port N] [--host ADDRESS|auto] [--pin NNNN] "
                     "[--state FILE]\n";
        return 2;
    }
    // These copies are taken before the options are moved into the peer, which leaves the original
    // unspecified.
    const std::string commands = options.commands;
    const bool animate = options.animate;
    const auto monitors = options.monitors;
    Peer peer(std::move(options));
    peer.Listen();
    // Bands that sweep across the first desktop, so that every picture differs, as a film's would.
    std::jthread sweep;
    if (animate) {
        // Captures its own copy of the monitor, so an "unplug" does not disturb it. The injector
        // it looks up was made in Peer's constructor and stays, so it is never null.
        sweep = std::jthread([monitor = monitors.front(), &peer](std::stop_token stop) {
            for (int step = 0; !stop.stop_requested(); ++step) {
                peer.InjectorOf(monitor.id)->Sweep(monitor.width, monitor.height, step);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
            }
        });
    }
    // Keeps run() from returning for want of work.
    auto work = boost::asio::make_work_guard(peer.io);
    std::jthread server([&peer] { peer.io.run(); });
    // Runs on main's thread, and returns false only for "quit". A line that it does not know is
    // ignored.
    auto obey = [&peer](const std::string& line) {
        if (line.starts_with("unplug ")) peer.Unplug(std::stoi(line.substr(7)));
        if (line == "close") peer.CloseAll();
        if (line == "garbage") peer.Garble();
        return line != "quit";
    };
    if (commands.empty()) {
        for (std::string line; std::getline(std::cin, line);) {
            // Ends the process on the spot. Returning would wait in the server thread's destructor
            // for run(), which goes on accepting. Nothing printed is lost, since endl has flushed
            // it.
            if (!obey(line)) std::_Exit(0);
        }
    }
    // Without input it runs until a signal ends it.
    std::ifstream file;
    for (std::string line;;) {
        // Tried again on each round until it succeeds, so the test may create the file after the
        // program has started.
        if (!file.is_open() && !commands.empty()) file.open(commands);
        if (file.is_open() && std::getline(file, line)) {
            if (!obey(line)) std::_Exit(0);
            continue;
        }
        // Clears the end-of-file state, without which getline would never see lines appended
        // later. Append each command whole, with its newline: a part of a line found at the end of
        // the file is taken as a command.
        file.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
