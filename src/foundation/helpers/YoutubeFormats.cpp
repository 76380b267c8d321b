#include "foundation/helpers/YoutubeFormats.h"

#include <algorithm>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "platform/core/Maths.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"

namespace RidizuZO::HelperScript {
namespace {

constexpr int Av1Rank = 0;
constexpr int OtherRank = 5;
constexpr std::size_t MaxChoices = 5;

bool IsOffered(std::string_view codec, std::string_view note, std::string_view label) {
    if (Is8KVideo(note) && (!IsSupported8KVideo() || GetVideoVCodec(codec) != Av1Rank)) return false;
    if (ConstValue::ResolutionMap.contains(label)) return true;
    LogHelper::Warning("ResolutionMap is not Contain: {}", note);
    return false;
}

FormatData ToFormatData(const FormatDetails& format) {
    const ConstValue::Quality quality = ConstValue::ResolutionMap.at(format.QualityLabel);
    return {.resolution = format.QualityLabel,
            .url = format.Url,
            .width = *format.Width,
            .height = *format.Height,
            .vcodec = format.MimeType,
            .videoExt = format.MimeType,
            .type = quality.height,
            .priority = static_cast<float>(quality.order)};
}

}  // namespace

int GetVideoVCodec(std::string_view codec) {
    for (const auto& [name, rank] : {std::pair{"av01", Av1Rank}, {"vp9", 2}, {"vp8", 3}, {"mp4v", 4}}) {
        if (strings::Contains(codec, name)) return rank;
    }
    LogHelper::Info("undefined vcode : {}", codec);
    return OtherRank;
}

bool Is8KVideo(std::string_view formatNote) {
    return strings::Contains(formatNote, "4320");
}

bool IsFormatDetailsValid(const FormatDetails& format) {
    if (!format.Width || !format.Height || format.Quality.empty() || format.QualityLabel.empty() ||
        !format.MimeType.starts_with("video")) {
        return false;
    }
    LogHelper::Info("formatDetails  MimeType:{}", format.MimeType);
    return IsOffered(format.MimeType, format.QualityLabel, format.QualityLabel);
}

bool IsFormatValidInternal(std::string_view videoCodec, std::string_view videoExtension,
                           std::optional<std::string_view> formatNote) {
    return videoCodec != "none" && videoExtension != "none" && formatNote &&
           IsOffered(videoCodec, *formatNote, GetResolutionByFormat(*formatNote));
}

std::string GetResolutionByFormat(std::string_view formatNote) {
    if (formatNote.starts_with(',')) LogHelper::Warning("GetResolutionString Failed, resolution: {}", formatNote);
    return std::string(formatNote.substr(0, formatNote.find(',')));
}

std::string GetConvertedResolution(std::string_view qualityLabel) {
    return std::string(qualityLabel.substr(0, qualityLabel.find(' ')));
}

int CompareByYouTubeFormat(const FormatData& a, const FormatData& b) {
    const int rankA = GetVideoVCodec(a.vcodec);
    const int rankB = GetVideoVCodec(b.vcodec);
    if (!IsSupported8KVideo() && (rankA == Av1Rank || rankB == Av1Rank)) return (rankA == Av1Rank) - (rankB == Av1Rank);
    return rankA != rankB ? rankA - rankB : CompareByYouTubePriority(a, b);
}

void QuickSortByYoutubeFormat(std::vector<FormatData>& formats) {
    std::ranges::sort(formats, [](const auto& a, const auto& b) { return CompareByYouTubeFormat(a, b) < 0; });
}

int CompareByYouTubePriority(const FormatData& a, const FormatData& b) {
    return Compare(a.priority, b.priority);
}

void QuickSortByYoutubePriority(std::vector<FormatData>& formats) {
    std::ranges::sort(formats, {}, &FormatData::priority);
}

std::optional<YoutubeVideoFileInfo::Resolutions> GetResolutionsDic(std::span<const FormatDetails> formats) {
    if (formats.empty()) {
        LogHelper::Error("GetResolutionsDic: the video has no formats");
        return std::nullopt;
    }
    YoutubeVideoFileInfo::Resolutions resolutions;
    std::vector<FormatData> offered;
    for (const FormatDetails& format : formats) {
        if (!IsFormatDetailsValid(format)) continue;
        const FormatData& data = offered.emplace_back(ToFormatData(format));
        if (&format == &formats.front()) resolutions.emplace(data.type, data);
    }
    QuickSortByYoutubeFormat(offered);
    for (const FormatData& data : offered) resolutions.emplace(data.type, data);
    return resolutions;
}

std::vector<FormatData> GetDisplayFormats(const YoutubeVideoFileInfo::Resolutions& resolutions) {
    std::vector<FormatData> formats;
    for (const auto& [height, format] : resolutions) formats.push_back(format);
    QuickSortByYoutubePriority(formats);
    formats.resize(std::min(formats.size(), MaxChoices));
    return formats;
}

std::optional<std::string> GetConvertedTolbrinJpgString(std::string_view link) {
    constexpr std::string_view Extension = ".jpg";
    if (!strings::Contains(link, "i.ytimg.com")) return std::string(link);
    const std::size_t at = link.find(Extension);
    if (at == 0 || at == std::string_view::npos) return std::nullopt;
    return std::string(link.substr(0, at + Extension.size()));
}

std::optional<std::string> GetYoutubeVideoId(std::string_view link) {
    static const Pattern shortVideo(R"(youtube\.com/shorts/([^/?#]+))");
    static const Pattern address(R"(^[a-zA-Z][-+.\w]*://[^?#]+(?:\?(?:[^#]*?&)??(?<parameter>v=(?<id>[^&#]*)))?)");

    if (const auto match = shortVideo.Find(link)) return (*match)[1];
    const auto match = address.Find(link);
    if (!match) return std::string(link);
    if ((*match)["parameter"].empty()) return std::nullopt;
    return strings::PercentDecode((*match)["id"]);
}

std::string GetYoutubeOriginUrl(std::string_view videoId) {
    return "https://www.youtube.com/watch?v=" + strings::PercentEncode(videoId);
}

const std::string& GetSpStringByTag(SearchTag tags) {
    return ConstValue::SearchTagLinkMap.at(tags);
}

}  // namespace RidizuZO::HelperScript
