/*
 * Starts the built program as a separate process and judges it from outside, by its exit code,
 * what it prints and whether its window has drawn. Command puts together the shell line, with
 * storage and data folders that belong to one test, so programs started within a test share their
 * settings. Tests that need a window keep a VirtualDisplay alive while the program runs.
 */
#include <csignal>
#include <sstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "Journey.h"
#include "platform/net/HttpServer.h"

namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

class CommandLine : public testing::Test {
protected:
    std::string Command(const std::string& options, const std::string& environment = "") const {
        // The environment goes to env as it is, so it may set a variable or, as "-u DISPLAY",
        // remove one. The options come last, after the defaults, and cases such as "--headset
        // goggles" rely on the later of two values being the one that counts.
        return fmt::format("env {} {} --headset window --audio null --storage {} --data {} {}", environment,
                           test::Quote(test::Zorvix().string()), storage.Path().string(), data.Path().string(),
                           options);
    }

    test::TempFolder storage;
    test::TempFolder data;
};

TEST_F(CommandLine, PrintsItsVersionAndHelpWithoutADisplay) {
    EXPECT_THAT(test::Shell(Command("--version", "-u DISPLAY")), MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\n"));
    const std::string help = test::Shell(Command("--help", "-u DISPLAY"));
    EXPECT_THAT(help, AllOf(HasSubstr("--automation"), HasSubstr("recentre")));
    // What the automation server gives away, said where it is switched on. CLI11 wraps the text at its own width.
    std::string words = help;
    std::ranges::replace(words, '\n', ' ');
    // Drops a space that follows another, so "a\n   b" ends up as "a b". As previous starts as a
    // space, leading ones go too.
    std::erase_if(words, [previous = ' '](char c) mutable { return std::exchange(previous, c) == ' ' && c == ' '; });
    EXPECT_THAT(words, AllOf(HasSubstr("off unless given"), HasSubstr("It has no login"),
                             HasSubstr("any program or user of this machine")));
}

TEST_F(CommandLine, BadInputGivesOneClearLine) {
    struct Case {
        std::string options, environment, mentions;
    };
    // Keeps its port taken until the test ends, for the case that asks for the same one.
    const platform::HttpServer listener({});
    // The numbers lie just where parsing could let them through: 70000 is above the highest port,
    // 65535, and 0x720 has the right form but no width.
    const Case cases[] = {
        {"--colour", "", "--colour"},
        {"--size", "", "--size"},
        {"--size 1280", "", "1280x720"},
        {"--size 0x720", "", "1280x720"},
        {"--fov nan", "", "--fov"},
        {"--headset goggles", "", "stereo"},
        {"--automation 70000", "", "port"},
        {"--automation nowhere:4349", "", "address"},
        {fmt::format("--automation {}", listener.Port()), "", "already in use"},
        {"--audio loud", "", "loud"},
        {"--storage /no/such/folder", "", "/no/such/folder"},
        {"--data /proc/sys", "", "/proc/sys"},
        {"", "-u DISPLAY", "display"},
        {"", "DISPLAY=:9999", "display"},
        {"", "LIBGL_DRIVERS_PATH=/no/drivers", "OpenGL"},
        {"", "MESA_GL_VERSION_OVERRIDE=2.1", "OpenGL"},
        {"--headset openxr", "XR_RUNTIME_JSON=/no/runtime.json", "OpenXR runtime"},
    };
    // With a display present, a case fails for its own reason. The cases about the display take it
    // away through their environment.
    const test::VirtualDisplay display;
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.options + bad.environment);
        test::Process program(Command(bad.options, bad.environment));
        EXPECT_EQ(program.Wait(), 1);
        // The pattern has to match the whole error output, so a second line would fail it.
        EXPECT_THAT(program.Errors(), AllOf(MatchesRegex("zorvix: [^\n]*\n"), HasSubstr(bad.mentions)));
    }
}

TEST_F(CommandLine, WithoutAHeadsetSaysSoInOneLineAndOpensTheWindow) {
    const test::VirtualDisplay display;
    test::Process program(Command("--headset auto --size 320x180", "XR_RUNTIME_JSON=/no/runtime.json"));
    // Also ends when the program has quit, so that a failed start is told by the exit code below
    // and not by a long wait.
    ASSERT_TRUE(test::Eventually([&] { return !program.IsRunning() || display.ColorAt(640, 360) != 0; }));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    std::istringstream errors(program.Errors());
    std::vector<std::string> aboutTheHeadset;
    for (std::string line; std::getline(errors, line);) {
        // Other lines may be printed as well, but exactly one may speak of OpenXR.
        if (line.find("OpenXR") != std::string::npos) aboutTheHeadset.push_back(line);
    }
    EXPECT_THAT(aboutTheHeadset, testing::ElementsAre(HasSubstr("Zorvix runs in a window: no OpenXR runtime")));
}

TEST_F(CommandLine, StartsOnDamagedSettingsAndQuitsCleanlyOnSignals) {
    const test::VirtualDisplay display;
    // JSON that breaks off in the middle of a value.
    test::WriteFile(data / "settings.json", "{\"Volume\": ");
    for (int signal : {SIGTERM, SIGINT}) {
        test::Process program(Command("--size 320x180"));
        ASSERT_TRUE(test::Eventually([&] { return !program.IsRunning() || display.ColorAt(640, 360) != 0; }));
        program.Signal(signal);
        EXPECT_EQ(program.Wait(), 0) << program.Errors();
    }
    // Checked after two runs: the damaged text was kept as it was, and the second start didn't
    // replace it.
    EXPECT_EQ(test::ReadFile(data / "settings.json.damaged"), "{\"Volume\": ");
}

TEST_F(CommandLine, ASecondProgramOnTheSameDataFolderSaysSoInTheUsersLanguageAndStops) {
    const test::VirtualDisplay display;
    test::WriteFile(data / "settings.json", R"({"CurrentLanguage": 5})");  // German.
    test::Process first(Command("--size 320x180"));
    ASSERT_TRUE(test::Eventually([&] { return !first.IsRunning() || display.ColorAt(640, 360) != 0; }));
    // The wait above is also satisfied by a program that has ended, and then nothing would hold
    // the folder against the second one.
    ASSERT_TRUE(first.IsRunning()) << first.Errors();

    test::Process second(Command("--size 320x180"));
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_THAT(second.Errors(),
                AllOf(MatchesRegex("zorvix: [^\n]*\n"), HasSubstr("läuft bereits"), HasSubstr(data.Path().string())));
    EXPECT_TRUE(first.IsRunning()) << "the first program goes on";

    // The folder is free again once its program has ended.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    test::Process third(Command("--size 320x180"));
    ASSERT_TRUE(test::Eventually([&] { return !third.IsRunning() || display.ColorAt(640, 360) != 0; }));
    third.Signal(SIGTERM);
    EXPECT_EQ(third.Wait(), 0) << third.Errors();
}

}  // namespace
