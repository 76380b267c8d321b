#pragma once

#include <vector>

#include "foundation/Prelude.h"
#include "shell/widgets/BasePopdownMenu.h"

/// The pop-down menus of the settings panel, each for a button made by `Popdown`.
namespace RidizuZO {

/// A menu over the numbers that a setting can be stored as. A stored number that is none of them shows as the default.
class SettingMenu : public BasePopdownMenu {
public:
    struct Choice {
        int value;
        Caption label;
        /// The item's object name, when it is not its label.
        std::string name = {};
    };

    void ChangeIndex(int index) final;

protected:
    SettingMenu(std::vector<Choice> choices, int defaultValue);

    virtual int GetCurrentType() = 0;
    /// Stores the value, and applies it if it acts at once.
    virtual void ChangeType(int value) = 0;

private:
    int GetTotalNum() final { return static_cast<int>(_choices.size()); }
    int GetCurrentIndex() final;
    Caption ConvertIndexToString(int index) final { return _choices.at(index).label; }
    /// The member's name for a menu over an enumeration, such as "Four", and otherwise the label.
    std::string ItemName(int index) final;
    bool LabelsHaveMarkup() const final { return true; }

    std::vector<Choice> _choices;
    int _defaultValue;
};

/// Takes effect when a medium is next opened.
class DisplayFrequencyButtonScript final : public SettingMenu {
public:
    DisplayFrequencyButtonScript();

private:
    int GetCurrentType() override;
    void ChangeType(int index) override;
};

class AntiAliasingManager final : public SettingMenu {
public:
    AntiAliasingManager();

private:
    int GetCurrentType() override;
    void ChangeType(int samples) override;
};

class ResolutionScaleManager final : public SettingMenu {
public:
    ResolutionScaleManager();

    /// Sizes the eyes' pictures. A value that is no member changes nothing.
    static void SetResolutionScale(ResolutionScale scale);

private:
    int GetCurrentType() override;
    void ChangeType(int scale) override;
};

class SharpenTypeManger final : public SettingMenu {
public:
    SharpenTypeManger();

private:
    int GetCurrentType() override;
    void ChangeType(int sharpening) override;
};

/// Takes effect when a stream is next opened.
class HttpMaxConnManager final : public SettingMenu {
public:
    HttpMaxConnManager();

private:
    int GetCurrentType() override;
    void ChangeType(int connections) override;
};

class LogLevelMenuManager final : public SettingMenu {
public:
    LogLevelMenuManager();

private:
    int GetCurrentType() override;
    void ChangeType(int level) override;
};

class LanguageMenuManager final : public SettingMenu {
public:
    LanguageMenuManager();

private:
    int GetCurrentType() override;
    void ChangeType(int language) override;
};

}  // namespace RidizuZO
