/*
 * Packs a folder into a ZIP file through libzip. List gathers the files with their names, sizes
 * and times, newest first, and Pack adds them in that order within the byte limit. The work goes
 * to a ".part" file that is renamed only after libzip has closed it; errors are thrown inside Pack
 * and turned into its false result and reason at the end.
 */
#include "telemetry/logs/LogArchive.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <zip.h>

namespace RidizuZO::logarchive {
namespace {

namespace fs = std::filesystem;

struct Entry {
    fs::path file;
    std::string name;
    // Read once while listing; it serves both the limit and the length handed to libzip.
    std::uintmax_t size = 0;
    fs::file_time_type time;
};

std::vector<Entry> List(const fs::path& folder, Layout layout) {
    std::vector<Entry> entries;
    for (const auto& item : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        if (!item.is_regular_file()) continue;
        // For "logs/a/b.log" in the folder "logs", Tree gives "a/b.log" and Flat gives "b.log".
        const std::string name = layout == Layout::Flat ? item.path().filename().string()
                                                        : item.path().lexically_relative(folder).generic_string();
        entries.push_back({item.path(), name, item.file_size(), item.last_write_time()});
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) { return a.time > b.time; });
    if (layout == Layout::Flat) {
        // The newest of each name comes first, so the first seen is the one to keep.
        std::map<std::string, bool> seen;
        std::erase_if(entries, [&](const Entry& entry) { return std::exchange(seen[entry.name], true); });
    }
    return entries;
}

}  // namespace

bool Pack(const fs::path& folder, const fs::path& archive, Layout layout, std::string& error, std::uintmax_t limit) {
    const fs::path partial = archive.string() + ".part";
    try {
        std::vector<Entry> entries = List(folder, layout);
        fs::remove(partial);
        int code = 0;
        // Until it is released, the writer is dropped by zip_discard, so a throw below abandons
        // the archive without writing it.
        std::unique_ptr<zip, void (*)(zip*)> writer(zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code),
                                                    zip_discard);
        if (!writer) throw std::runtime_error("the archive cannot be made: libzip error " + std::to_string(code));
        std::uintmax_t total = 0;
        for (const Entry& entry : entries) {
            // A file that does not fit is passed over and the loop goes on. With a limit of 100
            // and sizes 60, 50 and 30, the first and third go in, 90 in all.
            if (total + entry.size > limit) continue;
            total += entry.size;
            zip_source_t* source =
                zip_source_file(writer.get(), entry.file.c_str(), 0, static_cast<zip_int64_t>(entry.size));
            if (!source ||
                zip_file_add(writer.get(), entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
                // libzip takes over the source only when the add succeeds; after a failure it must
                // be freed here.
                if (source) zip_source_free(source);
                throw std::runtime_error(entry.name + " cannot be added: " + zip_strerror(writer.get()));
            }
        }
        // libzip reads the source files during the close, so they must still exist at this point.
        // A failed close does not free the archive, which stays with the writer for zip_discard.
        if (zip_close(writer.get()) != 0)
            throw std::runtime_error(std::string("the archive cannot be written: ") + zip_strerror(writer.get()));
        [[maybe_unused]] zip* const closed = writer.release();  // zip_close has freed it.
        if (entries.empty()) {
            // libzip writes no file for an empty archive.
            throw std::runtime_error("the folder holds no file");
        }
        fs::rename(partial, archive);
        return true;
    } catch (const std::exception& failure) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        error = failure.what();
        return false;
    }
}

}  // namespace RidizuZO::logarchive
