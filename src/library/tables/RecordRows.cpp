#include "library/tables/RecordRows.h"

#include <fmt/ranges.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "library/TableNames.h"
#include "media/records/Records.h"

namespace RidizuZO::rows {
namespace {

using Media = MediaFileInfo;
using Folder = DirectoryFileInfo;

constexpr std::string_view Key = "TEXT PRIMARY KEY UNIQUE NOT NULL";
constexpr std::string_view Text = "TEXT NOT NULL";
constexpr std::string_view OptionalTextType = "TEXT";
constexpr std::string_view Integer = "INTEGER NOT NULL DEFAULT (0)";
constexpr std::string_view Choice = "INTEGER NOT NULL DEFAULT ( -1)";
constexpr std::string_view Real = "REAL NOT NULL DEFAULT (0)";
constexpr std::string_view Flag = "BOOLEAN NOT NULL DEFAULT (False)";

/// A column that holds one field as it is.
template <auto Member>
struct Field {
    std::string_view name;
    std::string_view declaration;

    template <class Record>
    constexpr operator Column<Record>() const {
        return {name, declaration, [](const Record& record) { return SqlValue(record.*Member); },
                [](Record& record, const Row& row, int index) {
                    record.*Member = row.Get<std::remove_reference_t<decltype(record.*Member)>>(index);
                }};
    }
};

template <class Record>
constexpr Column<Record> FileName{
    "FileName", Text, [](const Record& record) { return SqlValue(record.FileName()); },
    [](Record& record, const Row& row, int index) { record.SetFileName(row.Get<std::string>(index)); }};

/// Always empty: a record's folders are in the location tables.
template <class Record>
constexpr Column<Record> Location{"Location", Text, [](const Record&) { return SqlValue(""); }, nullptr};

constexpr Column<Media> MediaTable[] = {
    Field<&Media::PathOrUrl>{"Url", Key},
    FileName<Media>,
    Location<Media>,
    Field<&Media::FileSize>{"FileSize", Integer},
    Field<&Media::Duration>{"Duration", Integer},
    Field<&Media::Width>{"Width", Integer},
    Field<&Media::Height>{"Height", Integer},
    Field<&Media::Framerate>{"Framerate", Real},
    Field<&Media::VideoType>{"VideoType", Text},
    Field<&Media::GoogleFish>{"GoogleFish", Flag},
    Field<&Media::ConvertedVideoFileName>{"ConvertedName", Text},
    Field<&Media::FormatedName>{"FormatedName", Text},
    Field<&Media::SortTime>{"SortTime", Integer},
    Field<&Media::AspectRatio>{"AspectRatio", Integer},
    Field<&Media::ScreenHeight>{"ScreenHeight", Integer},
    // A rotation is read back in whole degrees.
    {"ScreenRotate", Integer, [](const Media& media) { return SqlValue(media.ScreenRotate); },
     [](Media& media, const Row& row, int index) { media.ScreenRotate = static_cast<float>(row.Get<int64_t>(index)); }},
    Field<&Media::VRZoom>{"VRZoom", Real},
    Field<&Media::Monoscopic>{"Monoscopic", Flag},
    Field<&Media::ExchangeEye>{"ExchangeEye", Flag},
    Field<&Media::Offset3D>{"Offset3D", Real},
    Field<&Media::FullScreenSBS>{"FullScreenSBS", Flag},
    Field<&Media::AudioTrack>{"AudioTrack", Choice},
    Field<&Media::SubtitleTrack>{"SubtitleTrack", Choice},
    Field<&Media::LastProgressTime>{"LastProgressTime", Integer},
    Field<&Media::VideoPlayedTime>{"VideoPlayedTime", Integer},
    Field<&Media::VideoFavouritedTime>{"VideoFavaritedTime", Integer},
    Field<&Media::VideoInsertTime>{"InsertDateTime", Integer},
    Field<&Media::ShortCutVideo>{"ShortCutVideo", Flag},
    Field<&Media::HiddenVideo>{"HiddenVideo", Flag},
    Field<&Media::VideoNotWork>{"VideoNotWork", Flag},
    Field<&Media::AutoRcgType>{"AutoRcgType", Choice},
    Field<&Media::UserSetType>{"UserSetType", Choice},
    Field<&Media::RcgTypeDefault>{"RcgTypeDefault", Choice},
    Field<&Media::RcgTypeSinglePic>{"RcgTypeSinglePic", Choice},
    Field<&Media::RcgTypeMultiplePic>{"RcgTypeMultiplePic", Choice},
    Field<&Media::RcgTypeWidthHeight>{"RcgTypeWidthHeight", Choice},
    Field<&Media::RcgTypeFileName>{"RcgTypeFileName", Choice},
    Field<&Media::RcgTypeMetaInfo>{"RcgTypeMetaInfo", Choice},
};

/// Only pinning writes the pinned name and the path map.
SqlValue NotPinned(const Folder&) {
    return {};
}

void ReadShortCutMap(Folder& folder, const Row& row, int index) {
    if (auto* onPc = folder.As<QuillcastNewDirectoryInfo>()) onPc->shortCutMap = row.Get<std::string>(index);
}

SqlValue WriteServerItemId(const Folder& folder) {
    const auto* dlna = folder.As<DLNADirectoryInfo>();
    return dlna ? SqlValue(dlna->ServerItemID) : SqlValue();
}

void ReadServerItemId(Folder& folder, const Row& row, int index) {
    if (auto* dlna = folder.As<DLNADirectoryInfo>()) dlna->ServerItemID = row.Get<OptionalText>(index);
}

constexpr Column<Folder> FolderTable[] = {
    Field<&Folder::PathOrUrl>{"Url", Key},
    FileName<Folder>,
    Location<Folder>,
    {"ShortCutName", OptionalTextType, NotPinned, nullptr},
    {"ShortCutMap", OptionalTextType, NotPinned, ReadShortCutMap},
    {"ServerItemID", OptionalTextType, WriteServerItemId, ReadServerItemId},
    Field<&Folder::FileFolderType>{"FileFolderType", Text},
    Field<&Folder::FormatedName>{"FormatedName", Text},
    Field<&Folder::ConvertedVideoFileName>{"ConvertedName", Text},
    Field<&Folder::HiddenFile>{"HiddenFile", Flag},
    Field<&Folder::ShortCutFile>{"ShortCutFile", Flag},
    Field<&Folder::UIPos>{"UIPos", Integer},
    Field<&Folder::SortType>{"SortType", Text},
    Field<&Folder::SortDirection>{"Ascend", Text},
    Field<&Folder::FileListViewType>{"FileListViewType", Text},
    Field<&Folder::SortTime>{"SortTime", Integer},
};

template <class Record, size_t Count>
constexpr int IndexOf(const Column<Record> (&table)[Count], std::string_view name) {
    for (size_t index = 0; index < Count; ++index) {
        if (table[index].name == name) return static_cast<int>(index);
    }
    throw std::invalid_argument(fmt::format("No such column: {}", name));
}

constexpr int MediaSourceColumn = IndexOf(MediaTable, "VideoType");
constexpr int FolderSourceColumn = IndexOf(FolderTable, "FileFolderType");
constexpr int FirstFolderStateColumn = IndexOf(FolderTable, "HiddenFile");

template <class Record, size_t Count>
std::shared_ptr<Record> Fill(std::shared_ptr<Record> record, const Column<Record> (&table)[Count], const Row& row,
                             int firstColumn = 0) {
    for (int index = firstColumn; record && index < static_cast<int>(Count); ++index) {
        if (table[index].read) table[index].read(*record, row, index);
    }
    return record;
}

MediaPtr NewVideo(VideoType source) {
    switch (source) {
        case VideoType::Local: return std::make_shared<LocalVideoFileInfo>();
        case VideoType::DLNA: return std::make_shared<DLNAVideoFileInfo>();
        case VideoType::SMB: return std::make_shared<SMBVideoFileInfo>();
        case VideoType::Quillcast: return std::make_shared<QuillcastVideoFileInfo>();
        case VideoType::Youtube:
        case VideoType::QuillcastYoutube: return std::make_shared<YoutubeVideoFileInfo>();
        case VideoType::USB: return std::make_shared<USBVideoFileInfo>();
        case VideoType::WebDav: return std::make_shared<WebDavVideoFileInfo>();
        case VideoType::newQuillcast: return std::make_shared<QuillcastNewVideoInfo>();
        default: return nullptr;
    }
}

MediaPtr NewPicture(VideoType source) {
    switch (source) {
        case VideoType::Local: return std::make_shared<LocalPictureFileInfo>();
        case VideoType::DLNA: return std::make_shared<DLNAPictureFileInfo>();
        case VideoType::SMB: return std::make_shared<SMBPictureFileInfo>();
        case VideoType::Quillcast: return std::make_shared<QuillcastPictureFileInfo>();
        case VideoType::USB: return std::make_shared<USBPictureFileInfo>();
        case VideoType::WebDav: return std::make_shared<WebDavPictureFileInfo>();
        case VideoType::newQuillcast: return std::make_shared<QuillcastNewPictureInfo>();
        default: return nullptr;
    }
}

DirectoryPtr NewPcFolder(std::string_view url) {
    auto folder = std::make_shared<QuillcastNewDirectoryInfo>();
    try {
        const auto key = HelperScript::ParseDirectoryInfo(url);
        static_cast<QuillcastNode&>(*folder) = {key.ip, key.id, key.quillcastType};
        folder->localfs_path = key.localfsPath;
    } catch (const std::invalid_argument& error) {
        LogHelper::Warning("FillDirectoryFileInfo Failed, Exception:{}", error.what());
    }
    return folder;
}

DirectoryPtr NewRemoteFolder(FileFolderType source, std::string_view url) {
    switch (source) {
        case FileFolderType::SMB: return std::make_shared<SMBDirectoryInfo>();
        case FileFolderType::DLNA: return std::make_shared<DLNADirectoryInfo>();
        case FileFolderType::Quillcast: return std::make_shared<QuillcastDirectoryFileInfo>();
        case FileFolderType::USB: return std::make_shared<USBDirectoryInfo>();
        case FileFolderType::WebDav: return std::make_shared<WebDavDirectoryInfo>();
        case FileFolderType::newQuillcast: return NewPcFolder(url);
        default: return nullptr;
    }
}

DirectoryPtr FolderOnDisk(std::string path) {
    std::error_code error;
    const auto entry = LocalEntry::Examine(std::move(path), error);
    if (!entry || entry->kind != LocalEntry::Kind::Folder) return nullptr;
    return std::make_shared<LocalDirectoryFileInfo>(*entry);
}

RecordPtr FillVideoFileInfo(const Row& row) {
    return Fill(NewVideo(row.Get<VideoType>(MediaSourceColumn)), MediaTable, row);
}

RecordPtr FillPictureFileInfo(const Row& row) {
    return Fill(NewPicture(row.Get<VideoType>(MediaSourceColumn)), MediaTable, row);
}

RecordPtr FillDirectoryFileInfo(const Row& row) {
    const auto url = row.Get<std::string>(0);
    const auto source = row.Get<FileFolderType>(FolderSourceColumn);
    // The disk names a local folder; its row adds only the user's state.
    if (source == FileFolderType::Local) return Fill(FolderOnDisk(url), FolderTable, row, FirstFolderStateColumn);
    return Fill(NewRemoteFolder(source, url), FolderTable, row);
}

template <class Record, size_t Count>
RecordTable Describe(std::string_view name, std::string_view locationTable, std::string_view hiddenColumn,
                     const Column<Record> (&table)[Count], RecordPtr (*read)(const Row&)) {
    std::vector<std::string_view> names;
    for (const auto& column : table) names.push_back(column.name);
    const std::vector<char> parameters(Count, '?');
    const std::string row = fmt::format("({})", fmt::join(parameters, ", "));
    const std::string columns = fmt::format("{}", fmt::join(names, ", "));
    std::vector<std::string> ofRecord;
    for (const std::string_view column : names) ofRecord.push_back(fmt::format("r.{}", column));
    std::vector<std::string> insertRows(1);
    for (std::size_t count = 1; count <= InsertBatch; ++count) {
        const std::vector<std::string_view> rows(count, row);
        insertRows.push_back(
            fmt::format("INSERT OR REPLACE INTO {} ({}) VALUES {}", name, columns, fmt::join(rows, ", ")));
    }
    return {.name = name,
            .locationTable = locationTable,
            .hiddenColumn = hiddenColumn,
            .select = fmt::format("SELECT {} FROM {}", fmt::join(names, ", "), name),
            .read = read,
            .selectByRowIds = fmt::format("SELECT {}, rowid FROM {} WHERE rowid IN ", columns, name),
            .selectByMembershipIds = fmt::format(
                "SELECT {}, m.rowid, m.Location FROM {} AS m JOIN {} AS r ON r.Url = m.Url WHERE m.rowid IN ",
                fmt::join(ofRecord, ", "), locationTable, name),
            .columnCount = int(Count),
            .insert = insertRows[1],
            .insertRows = std::move(insertRows)};
}

template <class Record, size_t Count>
void AddValues(const Column<Record> (&table)[Count], const Record& record, SqlValues& values) {
    for (const auto& column : table) values.push_back(column.write(record));
}

template <class Record, size_t Count>
SqlValues AllValues(const Column<Record> (&table)[Count], const Record& record) {
    SqlValues values;
    values.reserve(Count);
    AddValues(table, record, values);
    return values;
}

template <class Record, size_t Count>
Statement Update(std::string_view name, const Column<Record> (&table)[Count], const Record& record,
                 std::span<const std::string_view> columns) {
    SqlValues values;
    for (const std::string_view column : columns) values.push_back(table[IndexOf(table, column)].write(record));
    values.emplace_back(record.PathOrUrl);
    return {fmt::format("UPDATE {} SET {} = ? WHERE Url = ?", name, fmt::join(columns, " = ?, ")), std::move(values)};
}

}  // namespace

std::span<const Column<MediaFileInfo>> MediaColumns() {
    return MediaTable;
}

std::span<const Column<DirectoryFileInfo>> DirectoryColumns() {
    return FolderTable;
}

const RecordTable& Videos() {
    static const RecordTable table = Describe(ConstValue::VideoTableName, ConstValue::VideoLocationTable, "HiddenVideo",
                                              MediaTable, FillVideoFileInfo);
    return table;
}

const RecordTable& Pictures() {
    static const RecordTable table = Describe(ConstValue::PictureTableName, ConstValue::PictureLocationTable,
                                              "HiddenVideo", MediaTable, FillPictureFileInfo);
    return table;
}

const RecordTable& Directories() {
    static const RecordTable table = Describe(ConstValue::DirectoryTableName, ConstValue::DirectoryLocationTable,
                                              "HiddenFile", FolderTable, FillDirectoryFileInfo);
    return table;
}

const RecordTable& TableOf(const MediaFileInfo& media) {
    return media.Is<VideoFileInfo>() ? Videos() : Pictures();
}

SqlValues ValuesOf(const MediaFileInfo& media) {
    return AllValues(MediaTable, media);
}

SqlValues ValuesOf(const DirectoryFileInfo& folder) {
    return AllValues(FolderTable, folder);
}

void AddValuesOf(const MediaFileInfo& media, SqlValues& values) {
    AddValues(MediaTable, media, values);
}

void AddValuesOf(const DirectoryFileInfo& folder, SqlValues& values) {
    AddValues(FolderTable, folder, values);
}

Statement UpdateOf(const MediaFileInfo& media, std::span<const std::string_view> columns) {
    return Update(TableOf(media).name, MediaTable, media, columns);
}

Statement UpdateOf(const DirectoryFileInfo& folder, std::span<const std::string_view> columns) {
    return Update(Directories().name, FolderTable, folder, columns);
}

}  // namespace RidizuZO::rows
