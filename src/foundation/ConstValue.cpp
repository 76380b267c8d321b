/*
 * Builds the app's fixed tables and address patterns once, during static initialization. The
 * larger maps are generated by loops, so their keys and ranks follow from the order of the lists
 * looped over. The patterns are joined from smaller ones, and each piece must be defined above the
 * one that uses it, since initialization runs from top to bottom.
 */
#include "foundation/ConstValue.h"

#include "platform/core/Crypto.h"
#include "platform/core/Strings.h"

namespace RidizuZO::ConstValue {
namespace {

// Matches 0 to 65535 without leading zeros. The whole group is optional, so an address without a
// port still matches.
const std::string Port = R"((?<port>\d|[1-9]\d{1,3}|[1-5]\d{4}|6[0-4]\d{3}|65[0-4]\d{2}|655[0-2]\d|6553[0-5])?)";
// The password may be empty or hold colons. It is lazy but grows past an @ when no host follows,
// so a@b can be read whole.
const std::string Login = "(?<username>.[^:]+):(?<password>.*?)@";

std::map<int, TextureType> MakeTextureTypes() {
    using enum TextureCategory;
    using enum TextureAngleType;
    using enum TextureDirection;

    std::map<int, TextureType> types;
    // The key is the map's size before the insertion, so types are numbered from 0 in the order
    // added: 0 to 8 Normal, 9 and 10 Eac, 11 to 22 Fisheye. A type put in anywhere but at the end
    // renumbers those after it.
    const auto add = [&](TextureType type) { types.emplace(types.size(), type); };
    for (const auto direction : {Same, SideBySide, TopBottom}) {
        for (const auto angle : {Angle180, Angle360, NoVR}) add({Normal, angle, direction});
    }
    for (const auto direction : {Same, SideBySide}) add({Eac, Angle360, direction});
    for (const auto angle : {Angle180, Angle190, Angle200, Angle220}) {
        for (const auto direction : {Same, SideBySide, TopBottom}) add({Fisheye, angle, direction});
    }
    return types;
}

std::map<std::string, Quality, std::less<>> MakeQualities() {
    constexpr std::array Heights{4320, 2160, 1440, 1080, 720, 480, 360, 240, 144};
    constexpr std::array Forms{"p60 HDR", "p50 HDR", "p HDR", "s60", "s50", "s", "p60", "p50", "p"};

    std::map<std::string, Quality, std::less<>> qualities;
    for (int i = 0; i < std::ssize(Heights); ++i) {
        for (int j = 0; j < std::ssize(Forms); ++j) {
            // The second number ranks height first and form second: 1080p60 has i = 3 and j = 6,
            // giving 60 + 12 + 2 = 74. Each height has a span of 20, so an eleventh form would
            // collide with the first of the next height.
            qualities[fmt::format("{}{}", Heights[i], Forms[j])] = {Heights[i], 20 * i + 2 * j + 2};
        }
    }
    return qualities;
}

/// A Protocol Buffers field whose number is below 2048 and whose value is below 128.
std::string VarintField(int number, int value) {
    // The low three bits are the wire type, 0 for a varint. Numbers from 16 up need a second tag
    // byte: field 25 gives 200, written as 0xC8 0x01.
    const int tag = number << 3;
    std::string field(1, static_cast<char>(tag < 0x80 ? tag : tag | 0x80));
    if (tag >= 0x80) field += static_cast<char>(tag >> 7);
    return field + static_cast<char>(value);
}

/// The search message: an order in field 1, and in field 2 a message of switches.
std::string SearchParameter(SearchTag order, SearchTag filters) {
    using enum SearchTag;
    constexpr std::pair<SearchTag, int> FilterFields[] = {{HD, 4},     {Video3D, 7}, {Video4K, 14},
                                                          {VR360, 15}, {HDR, 25},    {VR180, 26}};
    // Relevance is written out only when there are no filters; with filters, leaving out field 1
    // stands for it.
    const bool namesOrder = order != Relevance || filters == SearchTag{};
    const bool namesVideos = namesOrder && (order | filters) != (Date | HDR | Video3D | VR180 | VR360);

    std::string switches = namesVideos ? VarintField(2, 1) : "";
    for (const auto& [filter, number] : FilterFields) {
        if (HasFlag(filters, filter)) switches += VarintField(number, 1);
    }
    std::string message = namesOrder ? VarintField(1, order == Date ? 2 : order == View ? 3 : 0) : "";
    // 0x12 is the tag of field 2 as a length-delimited message. One length byte is enough, as the
    // switches take at most 16 bytes. Date with HD gives 08 02 12 04 10 01 20 01.
    message += {'\x12', static_cast<char>(switches.size())};
    // The padding is percent-encoded twice: = becomes %3D, then %253D.
    return strings::ReplaceAll(crypto::ToBase64(message + switches), "=", "%253D");
}

std::map<SearchTag, std::string> MakeSearchParameters() {
    std::map<SearchTag, std::string> parameters;
    for (const auto order : {SearchTag::Relevance, SearchTag::Date, SearchTag::View}) {
        // Runs through all combinations of the bits below Relevance, so a filter flag has to be
        // lower than Relevance to be reached. Each key includes its order; filters alone find no
        // entry.
        for (int bits = 0; bits < fmt::underlying(SearchTag::Relevance); ++bits) {
            parameters[order | SearchTag{bits}] = SearchParameter(order, SearchTag{bits});
        }
    }
    return parameters;
}

constexpr FilterType ShowAll = FilterType::ShowDirectory | FilterType::ShowVideo | FilterType::ShowPicture;

}  // namespace

const std::map<int, TextureType> TextureTypesMap = MakeTextureTypes();

const std::map<SceneModelNames, std::string> VideoPlaySceneMap{
    {SceneModelNames::CinemaSceneModel_3Cam, "CinemaScene"},
    {SceneModelNames::VoidBackground, "VoidScene"},
    {SceneModelNames::SpaceScene, "SpaceScene"},
    {SceneModelNames::LunarCinemaMesh, "LunarScene"},
    {SceneModelNames::IMAXCinemaScene, "IMAXTheater_V2_2"},
};

// Each of the four numbers is 0 to 255. The word boundary after the optional dot keeps 1234 from
// being read as four numbers.
const std::string ipv4_port_pattern = R"((?<ipv4>((25[0-5]|(2[0-4]|1\d|[1-9]|)\d)\.?\b){4})\:?\b)" + Port;
const std::string whole_ipv4_port_pattern = "^" + ipv4_port_pattern + "$";
// Login and path are required, and the host group takes in the port as well.
const std::string smb_url_pattern =
    R"(smb:\/\/v(?<dialect>\d+)\/)" + Login + "(?<host>" + ipv4_port_pattern + R"()\/(?<path>.+))";
const std::string whole_smb_url_pattern = "^" + smb_url_pattern + "$";
// Here login, port and path are optional, and host leaves the port out. A host name needs a dot
// and an ending of two or more letters, so a bare machine name does not match.
const std::string whole_webDav_url_pattern =
    R"(^https?:\/\/(?:)" + Login + R"()?(?:(?<host>(?:(?:(?:25[0-5]|(?:2[0-4]|1\d|[1-9]|)\d)\.?\b){4})" +
    R"(|(?:[-\w\u00a1-\uffff]+\.)+[a-zA-Z]{2,})):?\b)" + Port + R"()(?:\/(?<path>.*))?$)";

const std::map<std::string, Quality, std::less<>> ResolutionMap = MakeQualities();
const std::map<SearchTag, std::string> SearchTagLinkMap = MakeSearchParameters();

// The size is written by hand: raised without a new row, it would add a default entry unnoticed.
const std::array<ScrollViewConfig, 16> ScrollViewConfigMap{{
    {ScrollViewType::AllFiles, FilterType::ShowVideo},
    {ScrollViewType::Directory, ShowAll},
    {ScrollViewType::VrVideos, FilterType::ShowVideo},
    {ScrollViewType::LocalImage, FilterType::ShowPicture},
    {ScrollViewType::USB, ShowAll},
    {ScrollViewType::NetworkDevices, FilterType::None},
    {ScrollViewType::NetworkDirectory, ShowAll},
    {ScrollViewType::Quillcast, FilterType::ShowDirectory},
    {ScrollViewType::HiddenFiles, FilterType::ShowVideo},
    {ScrollViewType::HiddenDirectory, FilterType::ShowDirectory},
    {ScrollViewType::Shortcut, FilterType::ShowDirectory},
    {ScrollViewType::YoutubeHome, FilterType::None},
    {ScrollViewType::Youtube360, FilterType::None},
    {ScrollViewType::YoutubeSearch, FilterType::None},
    {ScrollViewType::QuillcastDirectory, ShowAll},
    {ScrollViewType::QuillcastAllFiles, ShowAll},
}};

}  // namespace RidizuZO::ConstValue
