#pragma once

#include "media/records/ShareRecords.h"

/// Records of a PC server that speaks the legacy protocol. Those of the HTTP protocol are in pcserver/.
/// Such a PC offers its files through DLNA as well. A record made or `Set` from the DLNA form links to that form and
/// takes all its common fields, so that its source kind reads DLNA.
namespace RidizuZO {

struct QuillcastFields {
    OptionalText VideoID;
    OptionalText ServerComputerId;
    OptionalText ThumbnailDownloadUrl;
    int ThumbnailWidth = 0;
    int ThumbnailHeight = 0;
    bool IsExit = true;
};

class QuillcastVideoFileInfo final : public RecordOf<QuillcastVideoFileInfo, VideoFileInfo>, public QuillcastFields {
public:
    QuillcastVideoFileInfo() { VideoType = VideoType::Quillcast; }
    explicit QuillcastVideoFileInfo(std::shared_ptr<DLNAVideoFileInfo> dlna);

    void CopyDlnaInfo(const DLNAVideoFileInfo& dlna) { VideoFileInfo::Set(dlna); }
    bool IsYoutube() const override;
    /// The same class and address, whatever the time.
    bool IsSameAs(const BaseFileInfo& other) const override;
    void Set(const BaseFileInfo& source) override;

    std::shared_ptr<DLNAVideoFileInfo> DlnaVideoFileInfo;  ///< Plays in this record's place.
};

class QuillcastPictureFileInfo final : public RecordOf<QuillcastPictureFileInfo, PictureFileInfo>,
                                       public QuillcastFields {
public:
    QuillcastPictureFileInfo() { VideoType = VideoType::Quillcast; }

    /// The same class and address, whatever the time.
    bool IsSameAs(const BaseFileInfo& other) const override;
    void Set(const BaseFileInfo& source) override;
};

class QuillcastDirectoryFileInfo final : public RecordOf<QuillcastDirectoryFileInfo, DirectoryFileInfo> {
public:
    QuillcastDirectoryFileInfo() { FileFolderType = FileFolderType::Quillcast; }
    explicit QuillcastDirectoryFileInfo(std::shared_ptr<DLNADirectoryInfo> dlna);

    void CopyDlnaInfo(const DLNADirectoryInfo& dlna) { DirectoryFileInfo::Set(dlna); }
    /// The same class and `DirectoryID`.
    bool IsSameAs(const BaseFileInfo& other) const override;
    void Set(const BaseFileInfo& source) override;

    OptionalText DirectoryID;
    std::shared_ptr<DLNADirectoryInfo> DlnaDirectoryInfo;
};

}  // namespace RidizuZO
