#pragma once

#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"

/// Records of SMB, WebDAV and DLNA servers. Only the share's browser fills their own fields; the library stores none.
namespace RidizuZO {

class YoutubeVideoFileInfo;

/// Where a file lies on an SMB or WebDAV server, and the login that reached it.
struct ShareFields {
    OptionalText IP;
    OptionalText Share;
    OptionalText Folder;
    OptionalText User;
    OptionalText Password;
    OptionalText Thumbnail;
};

/// Whether two addresses are equal from the id of the device being browsed onwards. Main thread.
bool IsSameOnCurrentDevice(std::string_view first, std::string_view second);

/// A video or picture on an SMB or WebDAV server.
template <class Self, class Branch, VideoType Source>
class ShareFile : public RecordOf<Self, Branch>, public ShareFields {
public:
    /// What stands before the device id, such as a dialect folder, does not count.
    bool IsSameAsPathOrUrl(std::string_view path) const override {
        return IsSameOnCurrentDevice(this->PathOrUrl, path);
    }

    void Set(const BaseFileInfo& source) override {
        Branch::Set(source);
        TakeFields(*this, source, &ShareFields::IP, &ShareFields::Share, &ShareFields::Folder, &ShareFields::User,
                   &ShareFields::Password, &ShareFields::Thumbnail);
    }

private:
    friend Self;
    ShareFile() { this->VideoType = Source; }
};

class SMBVideoFileInfo final : public ShareFile<SMBVideoFileInfo, VideoFileInfo, VideoType::SMB> {};
class SMBPictureFileInfo final : public ShareFile<SMBPictureFileInfo, PictureFileInfo, VideoType::SMB> {};
class WebDavPictureFileInfo final : public ShareFile<WebDavPictureFileInfo, PictureFileInfo, VideoType::WebDav> {};

class WebDavVideoFileInfo final : public ShareFile<WebDavVideoFileInfo, VideoFileInfo, VideoType::WebDav> {
public:
    /// `PathOrUrl` with each segment of its path percent-escaped.
    std::string GetPlayUrl() const override;
};

class SMBDirectoryInfo final : public RecordOf<SMBDirectoryInfo, DirectoryFileInfo> {
public:
    SMBDirectoryInfo() { FileFolderType = FileFolderType::SMB; }
};

class WebDavDirectoryInfo final : public RecordOf<WebDavDirectoryInfo, DirectoryFileInfo> {
public:
    WebDavDirectoryInfo() { FileFolderType = FileFolderType::WebDav; }
};

class DLNAVideoFileInfo final : public RecordOf<DLNAVideoFileInfo, VideoFileInfo> {
public:
    DLNAVideoFileInfo() { VideoType = VideoType::DLNA; }
    bool IsYoutube() const override;
    /// From a `QuillcastVideoFileInfo` it copies that record's DLNA form, or nothing when it has none.
    void Set(const BaseFileInfo& source) override;

    OptionalText ServerItemID;
    OptionalText Suffix;
    std::shared_ptr<YoutubeVideoFileInfo> youtubeVideoFileInfo;  ///< Plays in this record's place.

private:
    bool TidiesName() const override { return false; }
};

class DLNAPictureFileInfo final : public RecordOf<DLNAPictureFileInfo, PictureFileInfo> {
public:
    DLNAPictureFileInfo() { VideoType = VideoType::DLNA; }
    void Set(const BaseFileInfo& source) override;

    OptionalText ServerItemID;
    OptionalText Suffix;
};

class DLNADirectoryInfo final : public RecordOf<DLNADirectoryInfo, DirectoryFileInfo> {
public:
    DLNADirectoryInfo() { FileFolderType = FileFolderType::DLNA; }
    /// From a `QuillcastDirectoryFileInfo` it copies that record's DLNA form, or nothing when it has none.
    void Set(const BaseFileInfo& source) override;

    OptionalText ServerItemID;  ///< Stored with the folder's row.
};

}  // namespace RidizuZO
