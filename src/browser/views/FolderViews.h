#pragma once

#include "browser/lists/FileScrollView.h"
#include "platform/native/usb/UsbDriveStatus.h"

namespace RidizuZO {

class BreadcrumbTrail;
struct BreadcrumbData;

/// Shows one folder at a time, under a breadcrumb trail. A folder opens at the row where it was left. Nothing joins the
/// list live: whoever brings the folder up to date hands over what is new.
class FolderScrollView : public FileScrollView {
public:
    std::optional<std::string> GetCurrentPath() const override { return _currentFilePath; }
    void SetCurrentPath(const std::string& path) override;
    void SetFileListFromDB() override { ReadFolder(); }

protected:
    FolderScrollView(ScrollViewType type, Slots slots, BreadcrumbTrail& trail);

    void Awake() override;
    virtual void OnBreadcrumbChosen(const BreadcrumbData& crumb);
    /// Leaves the current folder for one above it, which opens at the row where it was left.
    void GoUpTo(const BreadcrumbData& crumb);
    /// What a crumb says for a folder so many levels below the root, counted from 0.
    virtual std::string CrumbName(const std::string& folderName, int /*level*/) const { return folderName; }
    /// Reads what the library has of the current folder.
    void ReadFolder(Action then = {});

    std::string _currentFilePath;

private:
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }
    void SetBreadcrumb();

    Ref<BreadcrumbTrail> _breadcrumbTrail;
};

/// The shared storage. Its path is relative to that, as "Movies/2023", and each folder is scanned as it is shown.
class LocalDirectoryScrollView final : public FolderScrollView {
public:
    LocalDirectoryScrollView(Slots slots, BreadcrumbTrail& trail)
        : FolderScrollView(ScrollViewType::Directory, std::move(slots), trail) {}

    std::optional<std::string> GetCurrentPathInDataBase() const override;
    void SetFileListFromDBAndUpdate() override;

private:
    void OnBreadcrumbChosen(const BreadcrumbData& crumb) override;
};

/// The attached drives. Its path is empty at the list of partitions, and otherwise reads "/MyDisk_1/Films".
class USBScrollView final : public FolderScrollView {
public:
    USBScrollView(Slots slots, BreadcrumbTrail& trail)
        : FolderScrollView(ScrollViewType::USB, std::move(slots), trail) {}

    std::optional<std::string> GetCurrentPathInDataBase() const override;
    void SetFileListFromDBAndUpdate() override;
    bool IsLoading() const override;

private:
    void Awake() override;
    std::string CrumbName(const std::string& folderName, int level) const override;
    void HandleUsbStatusChanged(UsbDriveStatus status);
    void RequestListing() const;
};

}  // namespace RidizuZO
