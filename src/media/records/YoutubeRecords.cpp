/*
 * Recognises addresses of the video site, picks audio and subtitle streams out of a video's
 * formats, and obtains an address that the player can open. That last step asks the local server
 * over HTTP and falls back to the stored address. The stream lists are derived from
 * `FormatDetailsList` on each call, so they follow it when it is replaced.
 */
#include "media/records/YoutubeRecords.h"

#include "foundation/LogHelper.h"
#include "foundation/helpers/LocalYoutubeServer.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpClient.h"
#include "shell/MainProcedure.h"

namespace RidizuZO {
namespace {

template <class Label>
YoutubeVideoFileInfo::Streams StreamsOf(const std::vector<FormatDetails>* formats, std::string_view kind, Label label) {
    YoutubeVideoFileInfo::Streams streams;
    if (!formats) return streams;
    std::set<std::string> labels;
    for (const FormatDetails& format : *formats) {
        if (!format.MimeType.starts_with(kind)) continue;
        // The first format with a label wins: of two `audio/mp4` formats, only the earlier one's
        // address is listed.
        if (const auto [name, isNew] = labels.insert(label(format)); isNew) streams.emplace_back(*name, format.Url);
    }
    return streams;
}

}  // namespace

bool IsYoutubeAddress(std::string_view address) {
    static const Pattern OnVideoSite(
        R"(^[a-z][a-z\d+.-]*://(?:[^/?#]*@)?[^/?#@]*(?:youtube\.com|youtu\.be)[^/?#@]*(?:[/?#]|$))",
        Pattern::Case::Ignore);
    return OnVideoSite.IsMatch(address);
}

std::string YoutubeVideoFileInfo::GetPlayUrl() const {
    const std::string address = playUrl.value_or("");
    // Without formats, or for a relayed video, there is nothing to ask the local server.
    if (!FormatDetailsList || VideoType != VideoType::Youtube) return address;

    // The whole address is one query value, so its own `&` and `=` must be escaped or they would
    // split it.
    const std::string query = strings::ReplaceAll(strings::PercentEncode(address, " "), " ", "+");
    const HttpResponse reply = MainProcedure::Singleton()->Client.Send(
        {.url = fmt::format("{}decipher?url={}", LocalYoutubeServer::Address(), query),
         .headers = {LocalYoutubeServer::SecretHeader()}});
    // The answer goes to the player as it stands, so it has to be a web address.
    const std::string_view scheme = std::string_view(reply.body).substr(0, reply.body.find("://"));
    // A reply without `://` makes `find` give `npos`, so the scheme becomes the entire body and an
    // error text is turned down here.
    if (reply.IsSuccess() && (strings::EqualsIgnoreCase(scheme, "https") || strings::EqualsIgnoreCase(scheme, "http")))
        return reply.body;
    LogHelper::Warning("GetPlayUrl Failed,HTTP Request Error:{}", reply.error);
    return address;
}

void YoutubeVideoFileInfo::Set(const BaseFileInfo& source) {
    using Self = YoutubeVideoFileInfo;
    VideoFileInfo::Set(source);
    TakeFields(*this, source, &Self::FormatDetailsList, &Self::resolutionsDic, &Self::playUrl, &Self::uploader,
               &Self::viewCount, &Self::uploadDate, &Self::resolutionType);
}

YoutubeVideoFileInfo::Streams YoutubeVideoFileInfo::AudioUrlList() const {
    return StreamsOf(FormatDetailsList.get(), "audio", [](const FormatDetails& format) { return format.MimeType; });
}

YoutubeVideoFileInfo::Streams YoutubeVideoFileInfo::SubtitleList() const {
    return StreamsOf(FormatDetailsList.get(), "caption_tracks",
                     [](const FormatDetails& format) { return format.Quality + "," + format.QualityLabel; });
}

OptionalText YoutubeVideoFileInfo::ThumbnailDownloadUrl() const {
    if (!ThumbnailPath) return {};
    return HelperScript::GetConvertedTolbrinJpgString(*ThumbnailPath);
}

void YouTubeDirectoryFileInfo::Set(const BaseFileInfo& source) {
    using Self = YouTubeDirectoryFileInfo;
    DirectoryFileInfo::Set(source);
    TakeFields(*this, source, &Self::subscriberCount, &Self::thumbnailPath, &Self::videoCount, &Self::channelName);
}

}  // namespace RidizuZO
