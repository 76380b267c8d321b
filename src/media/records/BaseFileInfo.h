#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Ticks.h"

namespace RidizuZO {

/// The root of everything that a list can show: files, folders, devices, channels, rooms and tracks.
/// `PathOrUrl` is a record's identity throughout the app.
///
/// # Sharing records between threads
///
/// A record has no lock. It is either private or shared:
///
/// - It is **private** to the thread that made it, cloned it or read it from the library (every read gives new
///   records). That thread may do anything with it, and may hand it over whole through a queue or a job's result.
/// - It is **shared** once a list, the play list, a selection or the player holds it. They all hold the same object
///   and see each other's changes, so from then on it belongs to the main thread: no other thread reads or writes
///   it, whatever lock it holds. The one exception is `PathOrUrl`, which never changes on a shared record and may be
///   read anywhere (as may the record's class). Holding and dropping a `shared_ptr` is safe anywhere too.
///
/// So a job is given `Snapshot(*record)`, taken on the main thread, and a step queued with `UIThread` copies what
/// the job found into the shared record: only those fields, since the user may have changed others meanwhile.
/// Likewise the browser's update thread reads private records, and the main thread applies them with `Set`.
class BaseFileInfo {
public:
    virtual ~BaseFileInfo() = default;

    /// Also derives `FormatedName`, unless the name is unchanged. Set `PathOrUrl` first: the rule may depend on it.
    void SetFileName(std::string name);
    const std::string& FileName() const { return _fileName; }

    /// "My_Trip.2019.mp4" reads "My Trip 2019".
    static std::string FormatFileName(std::string_view name);

    /// The number that a name starts with; the largest `int` when there is none or it does not fit.
    static int GetFileNameStartNum(std::string_view name);

    /// Whether this is a media file or a folder in a hidden tree.
    virtual bool IsHidden() const { return false; }

    /// The same entry in the same state: equal address and `SortTime`.
    virtual bool IsSameAs(const BaseFileInfo& other) const;
    virtual bool IsSameAsPathOrUrl(std::string_view path) const { return PathOrUrl == path; }

    /// A new record of the same class. Records that this one links to are linked to, not cloned.
    virtual RecordPtr DeepClone() const = 0;

    /// Copies every field that the two classes have in common. Absent texts and links of `source` are skipped, so
    /// that a record read from the library does not erase what only the record's own source knows.
    virtual void Set(const BaseFileInfo& source);

    template <class Kind>
    bool Is() const {
        return As<Kind>() != nullptr;
    }
    /// Null when the record is of another class. `RecordCast` does the same for an owning pointer.
    template <class Kind>
    const Kind* As() const {
        return dynamic_cast<const Kind*>(this);
    }
    template <class Kind>
    Kind* As() {
        return dynamic_cast<Kind*>(this);
    }

    std::string PathOrUrl;               ///< A full local path, a URL, a "USB:/" path or a device id.
    OptionalText Location;               ///< The folder that lists it. Most reads of the library leave it absent.
    std::string FormatedName;            ///< The name shown.
    Ticks SortTime = 0;                  ///< What the date order goes by, in local time.
    std::string ConvertedVideoFileName;  ///< The name in Latin letters, where a source gives it.
    int StartNum = 0;
    FileInfoNameType NameType = FileInfoNameType::Chinese;

protected:
    BaseFileInfo() = default;
    BaseFileInfo(const BaseFileInfo&) = default;
    BaseFileInfo& operator=(const BaseFileInfo&) = delete;

    /// Whether the name is that of a file, to be tidied with `FormatFileName`, rather than a title.
    virtual bool TidiesName() const { return false; }

private:
    std::string _fileName;
};

/// `Set`'s rule for one field: an optional or a link is copied only when the source has one, anything else always.
template <class Field>
void Take(Field& field, const Field& source) {
    if constexpr (requires { *source; }) {
        if (!source) return;
    }
    field = source;
}

/// Takes the listed fields of `Kind`, if `source` is one too.
template <class Kind, class... Fields>
void TakeFields(std::type_identity_t<Kind>& record, const BaseFileInfo& source, Fields Kind::*... fields) {
    if (const Kind* other = source.As<Kind>()) (Take(record.*fields, other->*fields), ...);
}

/// Gives the concrete record class `Self` its `DeepClone`. A template such as `ShareFile` may stand between the two.
template <class Self, class Base>
class RecordOf : public Base {  // NOLINT(bugprone-crtp-constructor-accessibility)
public:
    RecordPtr DeepClone() const override { return std::make_shared<Self>(static_cast<const Self&>(*this)); }
};

/// `DeepClone` that keeps the static type: a private copy for a job.
template <class Kind>
std::shared_ptr<Kind> Snapshot(const Kind& record) {
    return std::dynamic_pointer_cast<Kind>(record.DeepClone());
}

/// Null for a null record and for one of another class.
template <class Kind, class From>
std::shared_ptr<Kind> RecordCast(const std::shared_ptr<From>& record) {
    return std::dynamic_pointer_cast<Kind>(record);
}

}  // namespace RidizuZO
