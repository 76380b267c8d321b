#pragma once

#include "browser/lists/FileScrollView.h"

namespace RidizuZO {

class BreadcrumbTrail;
struct BreadcrumbData;

/// The folders of the current PC, one level at a time under a breadcrumb trail, read page by page as the user
/// scrolls to the bottom. Its path is the PC's address and then each folder behind a backslash. Main thread.
class QuillcastDirectoryScrollView final : public FileScrollView {
public:
    QuillcastDirectoryScrollView(Slots slots, BreadcrumbTrail& trail);

    std::optional<std::string> GetCurrentPath() const override { return _currentFilePath; }
    /// Reads the folder anew from its first page, also when it is the one on show.
    void SetCurrentPath(const std::string& path) override;
    std::optional<std::string> GetCurrentPathInDataBase() const override;
    /// Coming back keeps the list and where it was scrolled to.
    void HandleScrollViewDisplay() override;
    void SetFileListFromDBAndUpdate() override;
    void SetFileListFromDB() override { SetFileListFromDBAndUpdate(); }

    bool HasNextPage() const { return _pageToken.has_value(); }
    /// A YouTube folder of the PC keeps the order in which the PC lists it; the others are sorted as the user says.
    void SetNeedShowList(bool isNeedShowImageBackGround) override;

private:
    void Awake() override;
    void Update() override;
    /// A YouTube video that the PC relays shows its upload date in place of a file's time.
    void FillInfoToItem(const ViewData& data) override;
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }

    void SetBreadcrumb();
    void OnBreadcrumbChosen(const BreadcrumbData& crumb);
    /// The folder or device that the current path names; null, and logged, when it is not known.
    RecordPtr CurrentFolder() const;
    void StartBrowse(const RecordPtr& folder, bool isNextPage);

    Ref<BreadcrumbTrail> _breadcrumbTrail;
    std::string _currentFilePath;
    std::optional<std::string> _pageToken;
    bool _isExitBottom = true;
    bool _lastBrowseFailed = false;
    int _reads = 0;  // Tells the latest browse from those that were overtaken.
};

}  // namespace RidizuZO
