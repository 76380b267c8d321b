#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// Where a folder comes from, and how the user left it.
struct DirectoryFields {
    RidizuZO::FileFolderType FileFolderType = RidizuZO::FileFolderType::Local;
    bool HiddenFile = false;    ///< It lies in a hidden tree.
    bool ShortCutFile = false;  ///< It is pinned to the channel list.
    int UIPos = 0;              ///< The row at the top of its list.
    FileSortType SortType = FileSortType::Date;
    FileSortDirection SortDirection = FileSortDirection::Descending;
    RidizuZO::FileListViewType FileListViewType = RidizuZO::FileListViewType::Grid;
};

/// Anything that can be entered: a folder of any source, a drive, a partition, a channel or a playlist.
class DirectoryFileInfo : public BaseFileInfo, public DirectoryFields {
public:
    bool IsHidden() const override { return HiddenFile; }

    void Set(const BaseFileInfo& source) override {
        BaseFileInfo::Set(source);
        if (const auto* other = source.As<DirectoryFields>()) DirectoryFields::operator=(*other);
    }
};

}  // namespace RidizuZO
