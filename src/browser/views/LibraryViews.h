#pragma once

#include "browser/lists/FileScrollView.h"

/// The lists that are one query of the library. Those of media leave out a row whose file has gone.
namespace RidizuZO {

/// Every local video and picture. Only videos join it live.
class AllFileScrollView final : public FileScrollView {
public:
    explicit AllFileScrollView(Slots slots) : FileScrollView(ScrollViewType::AllFiles, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
};

/// The local videos that surround the viewer.
class VRVideoScrollView final : public FileScrollView {
public:
    explicit VRVideoScrollView(Slots slots) : FileScrollView(ScrollViewType::VrVideos, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
};

/// Every local picture.
class ImagesScrollView final : public FileScrollView {
public:
    explicit ImagesScrollView(Slots slots) : FileScrollView(ScrollViewType::LocalImage, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
};

/// The videos and pictures of hidden folders.
class HiddenVideoScrollView final : public FileScrollView {
public:
    explicit HiddenVideoScrollView(Slots slots) : FileScrollView(ScrollViewType::HiddenFiles, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
};

/// The topmost folder of each hidden tree.
class HiddenDirectoryScrollView final : public FileScrollView {
public:
    explicit HiddenDirectoryScrollView(Slots slots)
        : FileScrollView(ScrollViewType::HiddenDirectory, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
};

/// The pinned folders. A read that finds none folds their channel away and takes the browser home.
class ShortcutScrollView final : public FileScrollView {
public:
    explicit ShortcutScrollView(Slots slots) : FileScrollView(ScrollViewType::Shortcut, std::move(slots)) {}
    void SetFileListFromDB() override;

private:
    bool AcceptsInsert(const UpdateInfo& change) const override;
    void FillInfoToItem(const ViewData& data) override;
};

}  // namespace RidizuZO
