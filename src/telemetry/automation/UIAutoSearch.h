#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"
#include "platform/scene/SceneObject.h"

/// How automation finds its way in the interface: by object names and by what labels say. It sees only what is active.
namespace RidizuZO::UIAutoSearch {

enum class TileKind { File, Device };

/// The tiles that show, of the grid or the rows of the list, whichever the current list has, that show a record of
/// this kind: a server or share for `Device`, anything else for `File`.
std::vector<SceneObject*> VisibleTiles(TileKind kind);

/// What the label of this name below an object says, trimmed and on one line.
std::string TextOf(const SceneObject& object, std::string_view labelName);

SceneObject* FindTile(TileKind kind, std::string_view name);
SceneObject* FindButton(std::string_view objectName);
/// The first object of a name whose label "Text" says this.
SceneObject* FindByText(std::string_view objectName, std::string_view text);

/// False for null.
bool Click(SceneObject* object);

/// False when the step is no number, or the list has no scrollbar.
bool SetScrollbar(std::string_view step);

/// A record for a video on an SMB share, which need not be in the library.
VideoPtr SmbVideo(const std::string& address);

std::string WithoutLineBreaks(std::string text);

}  // namespace RidizuZO::UIAutoSearch
