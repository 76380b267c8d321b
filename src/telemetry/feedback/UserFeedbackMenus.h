#pragma once

#include "platform/core/EnumNames.h"
#include "shell/widgets/BasePopdownMenuManager.h"

namespace RidizuZO {

/// What a report is about. Values are those of the menu's order.
NAMED_ENUM(UserFeedbackMenu1, SelectCategory, NoFileAccess, VideoPlaybackIssue, VersionUpdate, AppCrash, Others);

// What a category is about in more detail; `Default` is no choice yet.
NAMED_ENUM(Menu2NoFileAccess, Default, FilesInHeadset, UsingDLNA, UsingSMB, UsingQuillcast, NoVideos, Others);
NAMED_ENUM(Menu2VideoPlayIssue, Default, CanNotPlay, WrongDisplay, FreezingStutter, VideoLagging, AudioRelated,
           SubtitlesRelated, Others);
NAMED_ENUM(Menu2VersionIssue, Default, CanNotUpdate, NewIssueAfterUpdate, Others);
NAMED_ENUM(Menu2AppCrash, Default, ReproducibleCrash, RandomCrash, Others);
/// The second menu of a category that has none: it shows "--" and is disabled.
NAMED_ENUM(Menu2None, Default);

/// The term of a category; one outside the enumeration shows that of `SelectCategory`.
Term Menu1Term(UserFeedbackMenu1 category);
/// The term of a detail, "--" for `Default` and for a value outside the enumeration.
Term Menu2Term(Menu2NoFileAccess detail);
Term Menu2Term(Menu2VideoPlayIssue detail);
Term Menu2Term(Menu2VersionIssue detail);
Term Menu2Term(Menu2AppCrash detail);
Term Menu2Term(Menu2None detail);

/// The first menu of the feedback form: the category.
class UserFeedbackMenu1Manager final : public BasePopdownMenuManager<UserFeedbackMenu1> {
public:
    void ChangeType(UserFeedbackMenu1 changedType) override;

private:
    void OnButtonClicked() override;
    UserFeedbackMenu1 GetCurrentType() override;
    Caption ConvertEnumToString(UserFeedbackMenu1 value) override { return Menu1Term(value); }
};

/// What the form asks of its second menu, whichever enumeration it is over.
class IMenu2Interface {
public:
    virtual ~IMenu2Interface() = default;
    virtual void HideMenu2() = 0;
    /// Takes away the menu's behaviour and the items that it made; the button and its list stay, for the next
    /// category's menu.
    virtual void DestroyMenu2() = 0;
};

/// The second menu of the feedback form, over the details of one category. It starts at `Default` each time the
/// category changes, since the form puts a new one on the same button.
template <class T>
class BaseUserFeedbackMenu2Manager final : public BasePopdownMenuManager<T>, public IMenu2Interface {
public:
    void ChangeType(T changedType) override;
    void HideMenu2() override { this->ShowMenu(false); }
    void DestroyMenu2() override;

private:
    void OnButtonClicked() override;
    T GetCurrentType() override { return _current; }
    Caption ConvertEnumToString(T value) override { return Menu2Term(value); }

    T _current = T::Default;
};

using UserFeedbackNoFileAccessManager = BaseUserFeedbackMenu2Manager<Menu2NoFileAccess>;
using UserFeedbackVideoPlayIssueManager = BaseUserFeedbackMenu2Manager<Menu2VideoPlayIssue>;
using UserFeedbackVersionIssueManager = BaseUserFeedbackMenu2Manager<Menu2VersionIssue>;
using UserFeedbackAppCrashManager = BaseUserFeedbackMenu2Manager<Menu2AppCrash>;

}  // namespace RidizuZO
