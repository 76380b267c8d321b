/*
 * Fills and compares records of a PC server whose entries may also exist in a DLNA form. A DLNA
 * source is first wrapped in a new record of this kind, which links to it and takes its common
 * fields, and that wrapper is then copied like any other source. Identity goes by class and
 * address, or by `DirectoryID` for folders, and ignores the time.
 */
#include "media/records/QuillcastRecords.h"

#include "media/records/YoutubeRecords.h"

namespace RidizuZO {
namespace {

void TakeQuillcastFields(QuillcastFields& record, const BaseFileInfo& source) {
    using Fields = QuillcastFields;
    // A source without `QuillcastFields` changes nothing. From one that has them, absent texts are
    // skipped, while the sizes and `IsExit` are always copied.
    TakeFields(record, source, &Fields::VideoID, &Fields::ServerComputerId, &Fields::ThumbnailDownloadUrl,
               &Fields::ThumbnailWidth, &Fields::ThumbnailHeight, &Fields::IsExit);
}

}  // namespace

QuillcastVideoFileInfo::QuillcastVideoFileInfo(std::shared_ptr<DLNAVideoFileInfo> dlna)
    : DlnaVideoFileInfo(std::move(dlna)) {
    // Reads the member because the parameter has been moved from and is null by now. The caller
    // must pass a non-null link.
    CopyDlnaInfo(*DlnaVideoFileInfo);
}

bool QuillcastVideoFileInfo::IsYoutube() const {
    return IsYoutubeAddress(PathOrUrl);
}

bool QuillcastVideoFileInfo::IsSameAs(const BaseFileInfo& other) const {
    return other.Is<QuillcastVideoFileInfo>() && other.PathOrUrl == PathOrUrl;
}

void QuillcastVideoFileInfo::Set(const BaseFileInfo& source) {
    // Recurses just once, as the wrapper is not itself a DLNA record. The snapshot keeps the new
    // link separate from the object passed in.
    if (const auto* dlna = source.As<DLNAVideoFileInfo>()) return Set(QuillcastVideoFileInfo(Snapshot(*dlna)));
    VideoFileInfo::Set(source);
    TakeQuillcastFields(*this, source);
    // A source without a link leaves the present one in place.
    TakeFields(*this, source, &QuillcastVideoFileInfo::DlnaVideoFileInfo);
}

bool QuillcastPictureFileInfo::IsSameAs(const BaseFileInfo& other) const {
    return other.Is<QuillcastPictureFileInfo>() && other.PathOrUrl == PathOrUrl;
}

void QuillcastPictureFileInfo::Set(const BaseFileInfo& source) {
    PictureFileInfo::Set(source);
    TakeQuillcastFields(*this, source);
}

QuillcastDirectoryFileInfo::QuillcastDirectoryFileInfo(std::shared_ptr<DLNADirectoryInfo> dlna)
    : DlnaDirectoryInfo(std::move(dlna)) {
    CopyDlnaInfo(*DlnaDirectoryInfo);
}

bool QuillcastDirectoryFileInfo::IsSameAs(const BaseFileInfo& other) const {
    const auto* folder = other.As<QuillcastDirectoryFileInfo>();
    return folder && folder->DirectoryID == DirectoryID;
}

void QuillcastDirectoryFileInfo::Set(const BaseFileInfo& source) {
    using Self = QuillcastDirectoryFileInfo;
    // The same detour as for a video. The wrapper has no `DirectoryID`, so the one held here
    // survives.
    if (const auto* dlna = source.As<DLNADirectoryInfo>()) return Set(Self(Snapshot(*dlna)));
    DirectoryFileInfo::Set(source);
    TakeFields(*this, source, &Self::DirectoryID, &Self::DlnaDirectoryInfo);
}

}  // namespace RidizuZO
