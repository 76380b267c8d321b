#pragma once

#include "browser/lists/FileScrollView.h"

namespace RidizuZO {

class QuillcastDeviceInfo;
class QuillcastNewDirectoryInfo;

/// Every media file of the current PC, read in one request and never paged. Main thread.
class QuillcastAllFileScrollView final : public FileScrollView {
public:
    explicit QuillcastAllFileScrollView(Slots slots)
        : FileScrollView(ScrollViewType::QuillcastAllFiles, std::move(slots)) {}

    void SetFileListFromDBAndUpdate() override;
    void SetFileListFromDB() override { SetFileListFromDBAndUpdate(); }
    /// Lists the files again over those that it shows.
    void RetryListing() override;

    /// The pseudo-folder whose browse lists every file of a PC.
    static std::shared_ptr<QuillcastNewDirectoryInfo> AllFilesOf(const QuillcastDeviceInfo& device);

private:
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }

    int _reads = 0;  // Tells the latest read from those that were overtaken.
};

}  // namespace RidizuZO
