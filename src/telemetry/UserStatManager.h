#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// When it wakes, writes a report of the device and of the installed build to the log, and hands the revision and
/// the expected hash of the input method's data from the packaged version file to HelperScript. It never fails.
class UserStatManager final : public SceneSingleton<UserStatManager> {
    void SingletonAwake() override;
};

}  // namespace RidizuZO
