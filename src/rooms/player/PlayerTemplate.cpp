#include "rooms/player/PlayerTemplate.h"

#include "platform/net/replica/NetworkBehaviour.h"
#include "rooms/player/MyOvrAvatarEntity.h"
#include "rooms/player/PlayerScript.h"

namespace RidizuZO {

// The tag above the head is filled only on a headset, where it is seen; a room server never draws it.
const platform::Template PlayerPrefab{"Player", [](platform::SceneObject& player) {
                                          player.Add<platform::net::NetworkIdentity>("Player");
                                          player.AddChild("Tip").SetActive(false);
                                          player.Add<PlayerScript>();
                                          player.Add<MyOvrAvatarEntity>();
                                      }};

}  // namespace RidizuZO
