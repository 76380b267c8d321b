#include "browser/lists/FileList.h"

#include <bit>

#include "foundation/helpers/RecordLists.h"
#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {
namespace {

std::size_t LowestBit(std::size_t node) {
    return node & (~node + 1);
}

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
    _placeOf.push_back(0);
    return true;
}

void FileList::ShowLast(const BaseFileInfo& record) {
    MarkShown(record);
}

void FileList::ShowFirst(const BaseFileInfo& record) {
    const RecordList others = Shown();
    ShowNothing();
    MarkShown(record);
    for (const RecordPtr& other : others) MarkShown(*other);
}

void FileList::MarkShown(const BaseFileInfo& record) {
    const Slot slot = _slots.at(record.PathOrUrl);
    _isShown[slot] = true;
    _placeOf[slot] = static_cast<Slot>(_shown.size());
    _shown.push_back(slot);
    _isLive.Append(1);
    ++_shownCount;
}

void FileList::ShowNothing() {
    _shown.clear();
    _isShown.assign(_records.size(), false);
    _isLive.Clear();
    _shownCount = 0;
}

bool FileList::Remove(const std::string& address) {
    const auto entry = _slots.extract(address);
    if (!entry) return false;
    const Slot slot = entry.mapped();
    _records[slot] = nullptr;
    if (_isShown[slot]) {
        _isShown[slot] = false;
        _isLive.Remove(_placeOf[slot]);
        --_shownCount;
        CompactShown();
    }
    return true;
}

void FileList::CompactShown() {
    constexpr std::ptrdiff_t Slack = 64;
    if (std::ssize(_shown) < 2 * _shownCount + Slack) return;
    std::erase_if(_shown, [&](Slot slot) { return !_records[slot]; });
    for (std::size_t place = 0; place < _shown.size(); ++place) _placeOf[_shown[place]] = static_cast<Slot>(place);
    _isLive.Assign(std::vector<int>(_shown.size(), 1));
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
    records.reserve(_shownCount);
    for (const Slot slot : _shown) {
        if (_records[slot]) records.push_back(_records[slot]);
    }
    return records;
}

void FileList::Places::Append(int isLive) {
    const std::size_t node = _tree.size() + 1;
    _tree.push_back(isLive + PrefixSum(node - 1) - PrefixSum(node - LowestBit(node)));
}

void FileList::Places::Remove(std::size_t place) {
    for (std::size_t node = place + 1; node <= _tree.size(); node += LowestBit(node)) --_tree[node - 1];
}

void FileList::Places::Assign(const std::vector<int>& isLive) {
    _tree = isLive;
    for (std::size_t node = 1; node <= _tree.size(); ++node) {
        const std::size_t parent = node + LowestBit(node);
        if (parent <= _tree.size()) _tree[parent - 1] += _tree[node - 1];
    }
}

int FileList::Places::PrefixSum(std::size_t count) const {
    int sum = 0;
    for (std::size_t node = count; node > 0; node -= LowestBit(node)) sum += _tree[node - 1];
    return sum;
}

std::size_t FileList::Places::Find(int index) const {
    std::size_t below = 0;  // Places known to come before the one sought.
    int wanted = index + 1;
    for (std::size_t step = std::bit_floor(_tree.size()); step > 0; step /= 2) {
        if (below + step <= _tree.size() && _tree[below + step - 1] < wanted) {
            below += step;
            wanted -= _tree[below - 1];
        }
    }
    return below;
}

}  // namespace RidizuZO
