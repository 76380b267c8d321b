#pragma once

#include "browser/BrowserRig.h"
#include "platform/ui/text/Localization.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace test {

/// Types on the VR keyboard, one key at a time, as its buttons do.
inline void TypeOnTheKeyboard(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

inline ZorVixInputField& LoginField(App& app, const char* field) {
    return app.Find("QuillcastLoginUI").FindBelow(field)->Find("Field")->Require<ZorVixInputField>();
}

/// The panel types the address last confirmed in again; it goes key by key before another is typed.
inline void TypeTheAddress(App& app, const std::string& host) {
    for (std::size_t keys = LoginField(app, "IP").text().size(); keys > 0; --keys)
        ZorVixKeyboardManager::Singleton()->OnBackspaceKeyClick.Raise();
    TypeOnTheKeyboard(host);
}

/// Adds the peer's PC through the login panel and waits for its page of choices. With `checksLanguages`, first sees
/// that the panel fits in every language.
inline void AddPc(App& app, const std::string& host, bool checksLanguages = false) {
    app.Click("ChannelQuillcast");
    app.Click("AddQuillcastServer");
    for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "en"}) {
        if (!checksLanguages) break;
        platform::localization::SetLanguage(language);
        app.Step(2);
        EXPECT_THAT(App::SqueezedTexts(app.Find("QuillcastLoginUI")), testing::IsEmpty()) << language;
    }
    TypeTheAddress(app, host);
    app.Click("QuillcastLoginSure");
    ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
}

}  // namespace test
