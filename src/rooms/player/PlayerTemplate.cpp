#include "rooms/player/PlayerTemplate.h"

#include "rooms/player/PlayerScript.h"

namespace RidizuZO {

const platform::Template PlayerPrefab{"Player", [](platform::SceneObject& player) {
                                          player.Add<platform::net::NetworkIdentity>("Player");
                                          player.Add<PlayerScript>();
                                      }};

}  // namespace RidizuZO
