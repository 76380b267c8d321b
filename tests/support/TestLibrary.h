#pragma once

#include "foundation/UIThread.h"
#include "library/DataBaseManager.h"
#include "media/records/Records.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "support/Files.h"

namespace test {

/// Temporary storage and data folders, and a scene without graphics that holds the media library.
class TestLibrary {
public:
    TestLibrary() {
        std::filesystem::create_directories(Storage());
        platform::folders::Open({.storage = Storage(), .data = Data()});
        platform::SceneObject::Create("Queue").Add<RidizuZO::UIThread>();
        Open();
    }

    RidizuZO::DataBaseManager* operator->() const { return RidizuZO::DataBaseManager::Singleton(); }

    std::filesystem::path Storage() const { return _folder / "storage"; }
    std::filesystem::path Data() const { return _folder / "data"; }
    std::filesystem::path File() const { return Data() / "DBTest"; }

    /// Between these two, no connection to the file is open.
    void Close() {
        _holder->Destroy();
        Frame();
    }
    void Open() {
        _holder = platform::SceneObject::Create("Library");
        _holder->Add<RidizuZO::DataBaseManager>();
    }
    void Restart() {
        Close();
        Open();
    }

    void Frame() {
        _scene.Update();
        _scene.EndFrame();
    }

    /// What the sqlite3 shell answers, without the last line break.
    std::string Sql(const std::string& statements) const { return Sql(statements, File()); }
    static std::string Sql(const std::string& statements, const std::filesystem::path& file) {
        std::string answer = Shell("sqlite3 -cmd '.timeout 10000' " + Quote(file.string()) + " " + Quote(statements));
        if (answer.ends_with('\n')) answer.pop_back();
        return answer;
    }

    /// Stores a record and lists it in its folder.
    template <class Record>
    std::shared_ptr<Record> Add(const std::shared_ptr<Record>& record) const {
        if constexpr (std::derived_from<Record, RidizuZO::VideoFileInfo>) (*this)->InsertVideoMeta(*record);
        if constexpr (std::derived_from<Record, RidizuZO::PictureFileInfo>) (*this)->InsertPictureMeta(*record);
        if constexpr (std::derived_from<Record, RidizuZO::DirectoryFileInfo>) (*this)->InsertDirectory(*record);
        (*this)->InsertFileLocation({record});
        return record;
    }

private:
    TempFolder _folder;
    platform::Scene _scene;
    platform::Ref<platform::SceneObject> _holder;
};

/// A record named and placed by its address. No file need be there.
template <class Record = RidizuZO::LocalVideoFileInfo>
std::shared_ptr<Record> MakeRecord(const std::string& address) {
    auto record = std::make_shared<Record>();
    record->PathOrUrl = address;
    record->Location = address.substr(0, address.rfind('/'));
    record->SetFileName(address.substr(address.rfind('/') + 1));
    if constexpr (std::derived_from<Record, RidizuZO::MediaFileInfo>) record->FileSize = 1 << 20;
    return record;
}

inline std::vector<std::string> AddressesOf(const RidizuZO::RecordList& records) {
    std::vector<std::string> addresses;
    for (const auto& record : records) addresses.push_back(record->PathOrUrl);
    return addresses;
}

}  // namespace test
