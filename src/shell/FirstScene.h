#pragma once

#include <cstdint>
#include <string>

namespace RidizuZO {

/// Builds the objects that the app starts from, in the current scene. Start-up then runs over the next frames;
/// `MainProcedure::IsStartedUp` tells when it is over. The folders must be open and the headset made.
void BuildFirstScene();

/// Adds the automation server to the first scene. Throws std::runtime_error when it cannot listen there.
void StartAutomation(const std::string& address, std::uint16_t port);

}  // namespace RidizuZO
