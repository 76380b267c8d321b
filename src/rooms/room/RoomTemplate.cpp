/*
 * Describes the object the network manager uses as its room prefab when none is set: an identity
 * plus the playback behaviour.
 */
#include "rooms/room/RoomTemplate.h"

#include "rooms/room/RoomBehaviour.h"

namespace RidizuZO {

const platform::Template RoomPrefab{"Room", [](platform::SceneObject& room) {
                                        room.Add<platform::net::NetworkIdentity>("Room");
                                        room.Add<RoomBehaviour>();
                                    }};

}  // namespace RidizuZO
