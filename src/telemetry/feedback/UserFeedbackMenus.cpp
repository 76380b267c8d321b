/*
 * Turns the choices in the form's two menus into terms to show, and passes choices and clicks on
 * to the form. A choice goes through the shared pop-down base first and then to the form, which
 * gets the category as an enumeration value but the detail as a finished term, so it need not know
 * which detail enumeration is in use. Without a form the base still handles the change, and nobody
 * else is told.
 */
#include "telemetry/feedback/UserFeedbackMenus.h"

#include "telemetry/UserFeedbackUIManager.h"

namespace RidizuZO {
namespace {

// Shown as it stands: no table translates it.
const Term NoDetail{std::string("--")};

template <class T>
Term Pick(T value, std::initializer_list<Term> terms) {
    // The value is the position in the list, so each list must follow its enumeration's order,
    // with a filler at 0 for `Default`. `RandomCrash` is 2 and gives the third of four terms. A
    // value of 9 fails the bound and gives "--"; a negative one would become a huge index and fail
    // too.
    const auto index = static_cast<std::size_t>(value);
    return value != T::Default && index < terms.size() ? terms.begin()[index] : NoDetail;
}

}  // namespace

Term Menu1Term(UserFeedbackMenu1 category) {
    switch (category) {
        case UserFeedbackMenu1::NoFileAccess: return "UserFeedback Category1 No File"_term;
        case UserFeedbackMenu1::VideoPlaybackIssue: return "UserFeedback Category1 Video Playback"_term;
        case UserFeedbackMenu1::VersionUpdate: return "UserFeedback Category1 Version Update"_term;
        case UserFeedbackMenu1::AppCrash: return "UserFeedback Category1 App Crash"_term;
        case UserFeedbackMenu1::Others: return "UserFeedback Category Others"_term;
        default: return "UserFeedback Category Select"_term;
    }
}

Term Menu2Term(Menu2NoFileAccess detail) {
    return Pick(detail, {NoDetail, "UserFeedback Category2 From Headset"_term, "UserFeedback Category2 Using DLNA"_term,
                         "UserFeedback Category2 Using SMB"_term, "UserFeedback Category2 Using Quillcast"_term,
                         "UserFeedback Category2 No Videos"_term, "UserFeedback Category Others"_term});
}

Term Menu2Term(Menu2VideoPlayIssue detail) {
    return Pick(detail, {NoDetail, "UserFeedback Category2 Can Not Play"_term,
                         "UserFeedback Category2 Wrong Display"_term, "UserFeedback Category2 Freezing"_term,
                         "UserFeedback Category2 Video Lagging"_term, "UserFeedback Category2 Audio Related"_term,
                         "UserFeedback Category2 Subtitles Related"_term, "UserFeedback Category Others"_term});
}

Term Menu2Term(Menu2VersionIssue detail) {
    return Pick(detail, {NoDetail, "UserFeedback Category2 Can Not Update"_term,
                         "UserFeedback Category2 New Issue After Update"_term, "UserFeedback Category Others"_term});
}

Term Menu2Term(Menu2AppCrash detail) {
    return Pick(detail, {NoDetail, "UserFeedback Category2 Reproducible Crash"_term,
                         "UserFeedback Category2 Random Crash"_term, "UserFeedback Category Others"_term});
}

// The menu template calls `Menu2Term` for whichever enumeration it is built over, so `Menu2None`
// needs an overload too.
Term Menu2Term(Menu2None) {
    return NoDetail;
}

void UserFeedbackMenu1Manager::ChangeType(UserFeedbackMenu1 changedType) {
    BasePopdownMenuManager::ChangeType(changedType);
    if (auto* form = UserFeedbackUIManager::Singleton()) form->SetMenu1Type(changedType);
}

void UserFeedbackMenu1Manager::OnButtonClicked() {
    BasePopdownMenuManager::OnButtonClicked();
    if (auto* form = UserFeedbackUIManager::Singleton()) form->OnSelectedFieldChanged(SelectedFieldType::Menu1);
}

// This menu keeps no choice of its own: the form's value is read each time.
UserFeedbackMenu1 UserFeedbackMenu1Manager::GetCurrentType() {
    const auto* form = UserFeedbackUIManager::Singleton();
    return form ? form->Menu1Type() : UserFeedbackMenu1::SelectCategory;
}

template <class T>
void BaseUserFeedbackMenu2Manager<T>::ChangeType(T changedType) {
    BasePopdownMenuManager<T>::ChangeType(changedType);
    // Stored before the form is told, so `GetCurrentType` already gives the new choice while the
    // form reacts.
    _current = changedType;
    if (auto* form = UserFeedbackUIManager::Singleton()) form->SetMenu2String(Menu2Term(changedType));
}

template <class T>
void BaseUserFeedbackMenu2Manager<T>::OnButtonClicked() {
    BasePopdownMenuManager<T>::OnButtonClicked();
    if (auto* form = UserFeedbackUIManager::Singleton()) form->OnSelectedFieldChanged(SelectedFieldType::Menu2);
}

template <class T>
void BaseUserFeedbackMenu2Manager<T>::DestroyMenu2() {
    HideMenu2();
    if (SceneObject* items = this->Object().Parent()->Find("ItemMenu")) items->DestroyChildren();
    // Comes last, because the steps above still need the component's object and its parent.
    this->Destroy();
}

// The member bodies are defined in this source file, so a new detail enumeration needs a line here
// for its menu to link elsewhere.
template class BaseUserFeedbackMenu2Manager<Menu2NoFileAccess>;
template class BaseUserFeedbackMenu2Manager<Menu2VideoPlayIssue>;
template class BaseUserFeedbackMenu2Manager<Menu2VersionIssue>;
template class BaseUserFeedbackMenu2Manager<Menu2AppCrash>;
template class BaseUserFeedbackMenu2Manager<Menu2None>;

}  // namespace RidizuZO
