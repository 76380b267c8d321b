/*
 * Turns the command line into LaunchOptions with CLI11. Describe registers each option through
 * Add, which ties a field to a small parser and to the words for help and errors. Each parser
 * returns nothing for text it refuses, and Add makes the error line from that. Fields whose option
 * is not given keep the initialisers of LaunchOptions.
 */
#include "platform/engine/LaunchOptions.h"

#include <charconv>
#include <map>

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <fmt/format.h>

#include "platform/headset/window/WindowHeadset.h"

namespace platform {
namespace {

/// Absent unless all of the text is one number within the bounds.
template <class Number>
std::optional<Number> ParseWithin(std::string_view text, Number min, Number max) {
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The end must be reached, so "60deg" is refused, as is a number too large for its type. Both
    // bounds are allowed, and "nan" fails the comparisons.
    if (error == std::errc() && end == text.end() && number >= min && number <= max) return number;
    return std::nullopt;
}

std::optional<std::string> ParseText(const std::string& text) {
    // An explicit empty value, as in --data "", is an error and does not mean the default.
    return text.empty() ? std::nullopt : std::optional(text);
}

std::optional<HeadsetKind> ParseHeadset(const std::string& text) {
    static const std::map<std::string, HeadsetKind> Kinds = {{"auto", HeadsetKind::Auto},
                                                             {"openxr", HeadsetKind::OpenXr},
                                                             {"window", HeadsetKind::Window},
                                                             {"stereo", HeadsetKind::Stereo}};
    // Names match exactly, in lower case.
    return Kinds.contains(text) ? std::optional(Kinds.at(text)) : std::nullopt;
}

std::optional<Vector2Int> ParseSize(const std::string& text) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    const auto width = ParseWithin(text.substr(0, cross), 16, 16384);
    // For "1280x720x2" this part is "720x2", which is not one number, so the size is refused.
    const auto height = ParseWithin(text.substr(cross + 1), 16, 16384);
    return width && height ? std::optional(Vector2Int(*width, *height)) : std::nullopt;
}

std::optional<float> ParseFieldOfView(const std::string& text) {
    return ParseWithin(text, 1.0f, 170.0f);
}

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
    ListenAddress address;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) address.host = text.substr(0, colon);
    // Without a colon, npos + 1 wraps to 0 and the whole text is the port: "8080" keeps the host
    // 127.0.0.1. Port 0 is below the minimum, and 65536 does not fit the type.
    const auto port = ParseWithin<uint16_t>(text.substr(colon + 1), 1, UINT16_MAX);
    in_addr parsed{};
    // Only a dotted IPv4 address passes, so "localhost:8080" is refused, and so is ":8080", whose
    // host is empty.
    if (!port || inet_pton(AF_INET, address.host.c_str(), &parsed) != 1) return std::nullopt;
    address.port = *port;
    return address;
}

// The words for one option, used for both its help and its error.
struct Description {
    std::string name;
    std::string value;
    std::string help;
    /// Completes "NAME needs ...".
    std::string needs;
};

// Field may be an optional or a plain type, as long as what the parser yields can be assigned to
// it.
template <class Field, class Parser>
void Add(CLI::App& parser, Field& field, Parser parse, const Description& option) {
    // The option is copied, since the caller's is a temporary and this runs later, during the
    // parse. The field is held by reference, so the options must live until the parse is over.
    const auto take = [&field, parse, option](const std::string& text) {
        const auto value = parse(text);
        // Reads, for example: --size needs a size such as 1280x720, not "big". The quoting escapes
        // line breaks, which keeps the message to one line. It is no CLI11 error, so it passes the
        // handlers in Parse unaltered.
        if (!value) throw std::runtime_error(fmt::format("{} needs {}, not {:?}", option.name, option.needs, text));
        field = *value;
    };
    parser.add_option_function<std::string>(option.name, take, option.help)
        ->type_name(option.value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// The defaults named in these texts are only words. The values come from elsewhere, such as the
// initialisers of LaunchOptions, so a change there needs one here.
void Describe(CLI::App& parser, LaunchOptions& options) {
    Add(parser, options.folders.storage, ParseText,
        {"--storage", "DIR", "The folder to scan and browse (default: your Videos folder)", "a folder"});
    Add(parser, options.folders.data, ParseText,
        {"--data", "DIR", "The folder for library, settings and logs (default: $XDG_DATA_HOME/zorvix)", "a folder"});
    Add(parser, options.headset, ParseHeadset,
        {"--headset", "KIND", "auto (OpenXR when a headset answers, else a window), openxr, window or stereo",
         "auto, openxr, window or stereo"});
    Add(parser, options.model, ParseText,
        {"--model", "NAME",
         "The headset model to report (default: the runtime's, or \"Quest 3\" in a window); a model that the "
         "player does not know counts as \"Quest 2\"",
         "a name"});
    Add(parser, options.windowSize, ParseSize,
        {"--size", "WxH",
         "The window's size (default: 1280x720); with stereo, each eye fills half and sees all that the window would",
         "a size such as 1280x720"});
    Add(parser, options.verticalFieldOfView, ParseFieldOfView,
        {"--fov", "DEGREES", "The vertical field of view in a window (default: 60)", "an angle from 1 to 170"});
    Add(parser, options.audio, ParseText,
        {"--audio", "OUT", "default, null, or a .wav file to write", "default, null or a .wav file"});
    Add(parser, options.automation, ParseListenAddress,
        {"--automation", "[ADDRESS:]PORT",
         "Start the automation server, for tests (off unless given; default address: 127.0.0.1). It has no login: "
         "any program or user of this machine can read the names in its lists and press any of its buttons, as you",
         "a port, or an IPv4 address and a port"});
    Add(parser, options.roomServer, ParseListenAddress,
        {"--room-server", "[ADDRESS:]PORT",
         "Run headless as a dedicated room server (default address: 127.0.0.1; tokens from the environment)",
         "a port, or an IPv4 address and a port"});
}

}  // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(std::span<const char* const> commandLine,
                                                  const std::string& version) {
    LaunchOptions options;
    CLI::App parser("A media player for virtual reality, in a headset or in a window.", "zorvix");
    parser.set_help_flag("--help", "Print this help");
    parser.set_version_flag("--version", version, "Print the version");
    parser.footer(std::string(WindowHeadset::Controls));
    parser.get_formatter()->column_width(32);
    // Binds the parser to the fields of options, which is why this comes before the parse and
    // options is returned only after it.
    Describe(parser, options);
    try {
        parser.parse(int(commandLine.size()), commandLine.data());
    } catch (const CLI::Success& request) {
        parser.exit(request);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw std::runtime_error(fmt::format("{} (see --help)", error.what()));
    }
    return options;
}

}  // namespace platform
