#pragma once

#include <string>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// When it wakes, writes a report of the device and of the installed build to the log, and hands the revision and
/// the expected hash of the input method's data from the packaged version file to HelperScript. It never fails.
class UserStatManager final : public SceneSingleton<UserStatManager> {
public:
    /// Reads the version file's text into HelperScript and the log. What it cannot read it logs, keeping what it set.
    static void ReadApplicationInfo(const std::string& xml);

private:
    void SingletonAwake() override;
};

}  // namespace RidizuZO
