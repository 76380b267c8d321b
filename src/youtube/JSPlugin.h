#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Keeps the local YouTube server, which is not running.
class JSPlugin final : public SceneSingleton<JSPlugin> {};

}  // namespace RidizuZO
