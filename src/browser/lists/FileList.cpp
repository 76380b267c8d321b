#include "browser/lists/FileList.h"

#include "foundation/helpers/RecordLists.h"
#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {
namespace {

void Sort(RecordList& group, FileSortType sortType, bool hasSizes) {
    if (sortType == FileSortType::Date) {
        HelperScript::QuickSortByFileTime(group);
    } else if (sortType == FileSortType::Size && hasSizes) {
        HelperScript::QuickSortByFileSize(group);
    } else if (sortType == FileSortType::Size || sortType == FileSortType::Name) {
        HelperScript::QuickSortByFileName(group);
    }
}

}  // namespace

bool ListOrder::Admits(const BaseFileInfo& record) const {
    if (record.Is<VideoFileInfo>()) return HasFlag(filter, FilterType::ShowVideo);
    if (record.Is<PictureFileInfo>()) return HasFlag(filter, FilterType::ShowPicture);
    return record.Is<DirectoryFileInfo>() && HasFlag(filter, FilterType::ShowDirectory);
}

bool FileList::Add(RecordPtr record) {
    if (!_slots.try_emplace(record->PathOrUrl, static_cast<Slot>(_records.size())).second) return false;
    _records.push_back(std::move(record));
    _isShown.push_back(false);
    return true;
}

FileList::Slot FileList::MarkShown(const BaseFileInfo& record) {
    // Usually the record that was just added, which spares looking it up.
    const bool isLast = !_records.empty() && _records.back().get() == &record;
    const Slot slot = isLast ? static_cast<Slot>(_records.size() - 1) : _slots.at(record.PathOrUrl);
    _isShown[slot] = true;
    ++_shownCount;
    return slot;
}

void FileList::ShowNothing() {
    _shown.clear();
    _isShown.assign(_records.size(), false);
    _shownCount = 0;
}

bool FileList::Remove(const std::string& address) {
    const auto entry = _slots.extract(address);
    if (!entry) return false;
    _records[entry.mapped()] = nullptr;
    if (_isShown[entry.mapped()]) --_shownCount;
    return true;
}

void FileList::Arrange(const ListOrder& order) {
    auto groups = HelperScript::SplitDirectoryAndVideoFile(_records);
    ShowNothing();
    for (RecordList* group :
         {&groups.folders, &groups.drives, &groups.specialFolders, &groups.videos, &groups.pictures}) {
        if (group->empty() || !order.Admits(*group->front())) continue;
        Sort(*group, order.sortType, group->front()->Is<MediaFileInfo>());
        if (order.direction == FileSortDirection::Descending) std::ranges::reverse(*group);
        for (const RecordPtr& record : *group) ShowLast(*record);
    }
}

void FileList::Show(const RecordList& records) {
    ShowNothing();
    for (const RecordPtr& record : records) ShowLast(*record);
}

RecordPtr FileList::Find(const std::string& address) const {
    const auto entry = _slots.find(address);
    return entry == _slots.end() ? nullptr : _records[entry->second];
}

RecordList FileList::All() const {
    RecordList records = _records;
    std::erase(records, nullptr);
    return records;
}

RecordList FileList::Shown() const {
    RecordList records;
    records.reserve(ShownSlots().size());
    for (const Slot slot : ShownSlots()) records.push_back(_records[slot]);
    return records;
}

const std::deque<FileList::Slot>& FileList::ShownSlots() const {
    if (std::ssize(_shown) != _shownCount) std::erase_if(_shown, [&](Slot slot) { return !_records[slot]; });
    return _shown;
}

}  // namespace RidizuZO
