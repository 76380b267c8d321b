#pragma once

#include <filesystem>
#include <future>
#include <string>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Sends the logs and crash dumps of a run that did not end in order to the log upload address of the settings.
///
/// It wakes with the first scene, before the log is opened, and so reads the end of the day's log as the last run
/// left it: a run that ended in order wrote "ApplicationQuit" last, or lost the input focus without getting it back.
/// Then it marks this run with the crash log, which the next start finds unless this run ends in order.
///
/// After an abnormal end the log folder, dumps included, is packed into "ZORVIXLog.zip" and POSTed as the form field
/// "file" to the upload address, or to the alternative one when the probe address has not answered within 5 s. An
/// archive that fails to go stays, and goes first at the next start. After a normal end the dumps and the crash log
/// are deleted. While the upload address is empty nothing is judged, packed, sent or deleted.
///
/// Reading, packing and sending run on the thread pool, so that a large log folder never holds up a frame. It
/// reports nothing to anyone. Main thread.
class LogUploadHelper final : public SceneSingleton<LogUploadHelper> {
public:
    /// Set when the last run is judged to have ended abnormally.
    static inline bool ErrorRecord = false;

    static std::filesystem::path CrashLogFile();
    static std::filesystem::path UploadZipFile();

    /// Whether the work of this start is done: judged, packed and, where it had to, sent or failed to.
    bool IsDone() const { return _isDone; }

private:
    enum class Judgement { Nothing, Normal, Abnormal };

    void SingletonAwake() override;
    Routine Work(std::uintmax_t logSize);
    Routine UploadZip();

    bool _isDone = false;
};

}  // namespace RidizuZO
