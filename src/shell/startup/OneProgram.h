#pragma once

namespace RidizuZO {

/// One data folder, one running program: a second one started on the same folder would share its library, settings
/// and account sign-in and undo what the first does. Takes the data folder, or throws std::runtime_error with one
/// line in the user's language that says which program has it. After the folders are open, before the first scene.
void TakeTheDataFolder();

}  // namespace RidizuZO
