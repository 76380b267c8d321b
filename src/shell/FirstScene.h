#pragma once

namespace RidizuZO {

/// Builds the objects that the app starts from, in the current scene. Start-up then runs over the next frames;
/// `MainProcedure::IsStartedUp` tells when it is over. The folders must be open and the headset made.
void BuildFirstScene();

}  // namespace RidizuZO
