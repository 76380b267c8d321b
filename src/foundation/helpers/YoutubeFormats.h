#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Prelude.h"
#include "media/records/YoutubeRecords.h"

/// Which streams of a YouTube video are offered and in what order, and its links. Any thread.
namespace RidizuZO::HelperScript {

using FormatData = YoutubeVideoFileInfo::FormatData;

/// The rank of a codec or media type; lower is better. AV1 is 0.
int GetVideoVCodec(std::string_view codec);

bool Is8KVideo(std::string_view formatNote);

/// Whether a stream may be offered: a video of a known quality, and 8K only as AV1 on a headset that can play it.
bool IsFormatDetailsValid(const FormatDetails& format);

/// The same for the older description of a stream.
bool IsFormatValidInternal(std::string_view videoCodec, std::string_view videoExtension,
                           std::optional<std::string_view> formatNote);

/// "1080p" of "1080p,60fps".
std::string GetResolutionByFormat(std::string_view formatNote);

/// "1080p60" of "1080p60 HDR", as the resolution buttons show it.
std::string GetConvertedResolution(std::string_view qualityLabel);

/// By codec and then by quality, best first. A headset without 8K support has AV1 last.
int CompareByYouTubeFormat(const FormatData& a, const FormatData& b);
void QuickSortByYoutubeFormat(std::vector<FormatData>& formats);

/// By quality, best first.
int CompareByYouTubePriority(const FormatData& a, const FormatData& b);
void QuickSortByYoutubePriority(std::vector<FormatData>& formats);

/// The best stream of each height, except that the server's first stream keeps its height. Absent, and logged, when
/// there are no streams at all.
std::optional<YoutubeVideoFileInfo::Resolutions> GetResolutionsDic(std::span<const FormatDetails> formats);

/// The choices of the resolution menu: the best five.
std::vector<FormatData> GetDisplayFormats(const YoutubeVideoFileInfo::Resolutions& resolutions);

/// A link to the site's thumbnail server, cut after ".jpg"; absent when it has none. Other links stay as they are.
std::optional<std::string> GetConvertedTolbrinJpgString(std::string_view link);

/// The id in a watch link or a short's link; absent in any other link. A text that is no link is taken for an id.
std::optional<std::string> GetYoutubeVideoId(std::string_view link);
std::string GetYoutubeOriginUrl(std::string_view videoId);

/// Throws std::out_of_range unless the tags name exactly one order.
const std::string& GetSpStringByTag(SearchTag tags);

}  // namespace RidizuZO::HelperScript
