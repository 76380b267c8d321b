#pragma once

namespace platform {
class SceneObject;
}

namespace RidizuZO {

/// The bar above the public rooms: the room orders, whether the user is signed in, and the button that creates a
/// room.
void BuildRoomsHeader(platform::SceneObject& page);

/// The pop-up in which a room is named and set up before it is created.
void BuildCreateRoomPanel(platform::SceneObject& root);

}  // namespace RidizuZO
