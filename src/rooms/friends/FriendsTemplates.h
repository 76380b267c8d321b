/*
 * Declares two panel builders over a forward-declared SceneObject, without including platform
 * headers.
 */
#pragma once

namespace platform {
class SceneObject;
}

namespace RidizuZO {

void BuildRemoveFriendPanel(platform::SceneObject& root);
void BuildInviteMePanel(platform::SceneObject& root);

}  // namespace RidizuZO
