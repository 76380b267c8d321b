#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Browses WebDAV servers. It is signed in to none.
class WebDavManager final : public SceneSingleton<WebDavManager> {};

}  // namespace RidizuZO
