/*
 * Builds the text keyboard and the PC keyboard under the scene root and gives callers one place to
 * show, hide and query them. Calls go down through two pointers that Init() fills; while a pointer
 * is empty, a command does nothing and a query gives false. Keys come back up through the events
 * held here, which the keyboards raise and a panel subscribes to.
 */
#include "textentry/ZorVixKeyboardManager.h"

#include "platform/scene/Scene.h"
#include "textentry/keyboard/KeyboardTemplates.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"
#include "textentry/keyboard/ZorVixWindowsKeyboardItem.h"

namespace RidizuZO {

void ZorVixKeyboardManager::Init() {
    Init({"ZorVixKeyboardKeyBoard", BuildTextKeyboard}, {"ZorVixWinKeyboardKeyBoard", BuildPcKeyboard});
}

// Meant for one call per manager, since each call makes another pair and repoints both members.
// The pair starts inactive, so IsWinKeyBoardShow() gives false until the first show.
void ZorVixKeyboardManager::Init(const Template& textKeyboard, const Template& pcKeyboard) {
    SceneObject* sceneRoot = Scene::Current().Find("SceneRoot");
    SceneObject& text = Instantiate(textKeyboard, sceneRoot);
    text.SetName("ZorVixKeyboardKeyBoard");
    SceneObject& pc = Instantiate(pcKeyboard, sceneRoot);
    pc.SetName("ZorVixWinKeyboardKeyBoard");
    zorvixKeyboard = text.Get<ZorVixKeyboardItem>();
    zorvixWinKeyboard = pc.Get<ZorVixWindowsKeyboardItem>();
    text.SetActive(false);
    pc.SetActive(false);
}

void ZorVixKeyboardManager::ShowKeyboard(Vector3 position, Vector3 angles, float seconds) {
    if (!zorvixKeyboard) return;
    if (IsKeyBoardShow()) zorvixKeyboard->HideKeyboard(-1);
    zorvixKeyboard->ShowKeyboard(position, angles, seconds);
}

void ZorVixKeyboardManager::HideKeyboard(float seconds) {
    if (zorvixKeyboard) zorvixKeyboard->HideKeyboard(seconds);
}

void ZorVixKeyboardManager::ShowWinKeyboard(Vector3 position, Vector3 angles, float seconds) {
    if (!zorvixWinKeyboard) return;
    // The PC keyboard's ShowKeyboard() returns early while its object is active, even during a
    // fade-out, and would ignore the new pose. A time of -1 deactivates it at once, so the show
    // that follows runs in full.
    if (IsWinKeyBoardShow()) zorvixWinKeyboard->HideKeyboard(-1);
    zorvixWinKeyboard->ShowKeyboard(position, angles, seconds);
}

void ZorVixKeyboardManager::HideWinKeyboard(float seconds) {
    if (zorvixWinKeyboard) zorvixWinKeyboard->HideKeyboard(seconds);
}

bool ZorVixKeyboardManager::IsKeyBoardShow() const {
    return zorvixKeyboard && zorvixKeyboard->IsShown();
}

bool ZorVixKeyboardManager::IsWinKeyBoardShow() const {
    return zorvixWinKeyboard && zorvixWinKeyboard->IsShown();
}

bool ZorVixKeyboardManager::IsRimeInput() const {
    return zorvixKeyboard && zorvixKeyboard->IsRimeInput();
}

// Drops the subscribers of both keyboards, whoever added them. A panel that wants only its own
// handlers gone unsubscribes itself instead.
void ZorVixKeyboardManager::RemoveAllEvent() {
    OnVRKeyboardButtonClick.Clear();
    OnBackspaceKeyClick.Clear();
    OnEnterKeyClick.Clear();
    OnKeyboardHide.Clear();
    OnVRWinKeyboardButtonDown.Clear();
    OnVRWinKeyboardButtonUp.Clear();
    OnIrregularButtonClick.Clear();
}

void ZorVixKeyboardManager::SetPreEdit(const std::string& text) {
    if (zorvixKeyboard) zorvixKeyboard->SetPreEdit(text);
}

void ZorVixKeyboardManager::CommitComposition() {
    if (zorvixKeyboard) zorvixKeyboard->CommitComposition();
}

void ZorVixKeyboardManager::DiscardComposition() {
    if (zorvixKeyboard) zorvixKeyboard->DiscardComposition();
}

void ZorVixKeyboardManager::SetAxisGeneratedPos() {
    if (zorvixKeyboard) zorvixKeyboard->SetAxisGeneratedPos();
}

}  // namespace RidizuZO
