/*
 * Turns the lines of an old credentials file into offline SMB rows of the device table and then
 * removes the file. ImportCredentialsFile checks that the file exists and runs Import under a
 * guard; Import passes each line through ParseLine and inserts the logins it gets in one
 * transaction.
 */
#include "library/legacy/CredentialsFile.h"

#include "foundation/LogHelper.h"
#include "library/tables/DeviceRows.h"
#include "platform/core/Crypto.h"
#include "platform/core/FileIo.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

struct Login {
    std::string server;
    std::string user;
    std::string password;
};

/// A line reads "{protocol:P,user:U,server:S,port:N}:PASSWORD", with each value in Base64.
std::optional<Login> ParseLine(std::string_view line) {
    // Splitting at the punctuation yields names at even positions and values at odd ones, with the
    // password ninth. Base64 uses none of these separators, so an encoded value stays in one
    // piece.
    static const Pattern Piece("[^{:,}]+");
    std::vector<std::string> pieces;
    for (const auto& match : Piece.FindAll(strings::Trim(line))) pieces.push_back(match[0]);

    // Protocol and port are compared in encoded form, so nothing is decoded for lines of another
    // kind. An empty value yields no piece, which makes the count differ from nine.
    const bool isSmbLogin = pieces.size() == 9 && pieces[0] == "protocol" && pieces[1] == crypto::ToBase64("smb") &&
                            pieces[2] == "user" && pieces[4] == "server" && pieces[6] == "port" &&
                            pieces[7] == crypto::ToBase64("445");
    if (!isSmbLogin) return {};

    const auto user = crypto::FromBase64(pieces[3]);
    const auto server = crypto::FromBase64(pieces[5]);
    const auto password = crypto::FromBase64(pieces[8]);
    if (user && server && password) return Login{*server, *user, *password};
    LogHelper::Warning("ManageDeviceTable skipped a damaged line of the saved credentials");
    return {};
}

void Import(SQLiteWrapper& library, const std::filesystem::path& file) {
    // The file's modification time, cut to whole seconds, serves as the last discovery time of
    // every imported server.
    const auto changed = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file));
    const auto lastSeen = std::chrono::floor<std::chrono::seconds>(changed).time_since_epoch().count();
    const auto lines = strings::Split(files::Read(file).value_or(""), "\n");

    library.Write([&](Transaction& transaction) {
        for (const std::string& line : lines) {
            const auto login = ParseLine(line);
            if (!login) continue;
            // OR IGNORE lets a row that is already there win over the old file. The password is
            // sealed before it is bound, not stored as decoded.
            transaction.Run(
                "INSERT OR IGNORE INTO DeviceTable (DeviceID, DeviceType, Status, Username, Password, "
                "Credential_Expired_Time, Last_Discovery_Time) VALUES (?, 'SMB', 'Offline', ?, ?, ?, ?)",
                {login->server, login->user, rows::SealPassword(login->password), rows::NeverExpires, lastSeen});
        }
    });
}

}  // namespace

void ImportCredentialsFile(SQLiteWrapper& library, const std::filesystem::path& file) {
    if (!files::IsFile(file)) return;
    console::Guard([&] { Import(library, file); });
    // Removal comes after the import because the file is the only source of these logins.
    std::filesystem::remove(file);
}

}  // namespace RidizuZO
