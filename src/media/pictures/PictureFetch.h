#pragma once

#include <optional>
#include <string>

#include "foundation/Prelude.h"
#include "foundation/jobs/Job.h"
#include "media/records/RecordFwd.h"
#include "shares/smb/DownloadSMBArgs.h"

/// Gets a picture's file from wherever it lives, for its thumbnail and for the screen alike. No more than
/// `SpriteManager::MaxPictureByteLength` is ever read. These are parts of jobs: await them from one.
namespace RidizuZO {

struct FetchedPicture {
    enum class Outcome {
        Fetched,
        Unavailable,       ///< A local file that cannot be read, or an SMB download that failed.
        FileTooLarge,      ///< A local file. Nothing has been logged or stored.
        DownloadTooLarge,  ///< This has been logged, and the record is marked as not working in the library.
        UnknownSource,     ///< A class of record that has no way to its file.
    };

    Outcome outcome = Outcome::Fetched;
    std::string bytes;  ///< See `AsEncodedPicture`.
};

/// `picture` is private to the job. Throws on an HTTP status other than 2xx, on a network failure and after 120 s,
/// and then leaves the record as it was.
Job<FetchedPicture> FetchPicture(PicturePtr picture);

/// Absent when the body is over the limit. Throws like FetchPicture.
Job<std::optional<std::string>> DownloadFileWithSizeLimit(std::string url);

/// The same from the folder of `url`, which is not escaped, with the login that is saved for its server.
Job<std::optional<std::string>> DownloadFileWithWebDav(std::string url, std::string fileName);

/// Reads the SMB address of a file, "smb://[vDIALECT/]HOST[:PORT]/share/path", and adds the login that is saved for
/// that host. Throws std::invalid_argument for any other text.
DownloadSMBArgs ParseSMBArgs(const std::string& address);

/// Sets `VideoNotWork` on a private record and in its row, which is made if there is none.
void MarkPictureNotWorking(PictureFileInfo& picture);

}  // namespace RidizuZO
