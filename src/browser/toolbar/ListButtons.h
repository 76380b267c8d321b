#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"

/// The buttons that act on whichever list is current. They keep no state: each reads the list when it is shown.
namespace RidizuZO {

/// Grid or list. It stays in sight from one list to the next, so it also follows each change of list.
class FileListViewTypeButton final : public GroupSpriteButtonBehaviour<FileListViewType> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void Awake() override;
    FileListViewType GetCurrentType() override;
    void SetCurrentType() override;
};

/// Servers can only be sorted by name.
class FileSortTypeButton final : public GroupSpriteButtonBehaviour<FileSortType> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void SetButtonStatus() override;
    FileSortType GetCurrentType() override;
    void SetCurrentType() override;
};

/// Servers are always ascending, and YouTube's lists descending.
class FileSortDirectionButton final : public GroupSpriteButtonBehaviour<FileSortDirection> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    void SetButtonStatus() override;
    FileSortDirection GetCurrentType() override;
    void SetCurrentType() override;
};

/// Lets one kind of record in or keeps it out. Its button must toggle.
class FilterFileButtonGroup final : public SpriteButtonBehaviour {
public:
    explicit FilterFileButtonGroup(FilterType kind) : _kind(kind) {}

private:
    void OnEnable() override;
    void OnButtonClicked() override;

    FilterType _kind;
};

/// The "all files" or "folders" tab of the home channel, with the page that it shows. A click on the current one
/// scrolls its list to the top.
class HomeTabButton final : public GroupSpriteButtonBehaviour<HomeChannelTab> {
public:
    HomeTabButton(HomeChannelTab tab, SceneObject& page) : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void SetButtonStatus() override;
    HomeChannelTab GetCurrentType() override;
    void SetCurrentType() override;

    Ref<SceneObject> _currentRoot;
};

/// Lists the local folder on show again. It rests while files are being selected for deletion.
class DirectoryRefreshScript final : public SpriteButtonBehaviour {
    void Awake() override;
    void OnButtonClicked() override;
};

/// Lists the drive's folder on show again, or its partitions.
class USBRefreshScript final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// Whether hidden folders are hidden again at each start. Its button must toggle.
class AutoHideDirectorysWhenExit final : public SpriteButtonBehaviour {
    void OnEnable() override;
    void OnButtonClicked() override;
};

/// On the title's text: the name of the channel, or how many entries are ticked.
class InterfaceDirTitleScript final : public Component {
    void Awake() override;
    void RefreshTitle();
};

}  // namespace RidizuZO
