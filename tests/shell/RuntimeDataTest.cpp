/*
 * Checks how the data needed at run time gets from the assets or a download into the private
 * folder: the Python package, the renderer's description and the input method. The installers are
 * called directly on a temporary folder tree, without starting the app. Each test writes the
 * source files it needs, runs an installer, often repeatedly, and then looks at the files, the
 * stored versions and the static ready flags.
 */
#include "shell/startup/RuntimeData.h"

#include "foundation/Foundation.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Digests.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/headset/scripted/ScriptedHeadset.h"
#include "shell/startup/AppFiles.h"
#include "textentry/RimePlugin.h"
#include "youtube/YoutubeDownloader.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using testing::HasSubstr;

/// Each entry holds its own name.
void WriteZip(const fs::path& file, const std::string& entries) {
    fs::create_directories(file.parent_path());
    // The entries go in unquoted so that the shell splits them at the spaces, one argument for
    // each name. The archive keeps names such as "../escaped" as they are given.
    test::Shell(fmt::format("python3 -c {} {} {}", test::Quote(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as archive:
    for name in sys.argv[2:]: archive.writestr(name, name)
)"),
                            test::Quote(file.string()), entries));
}

class RuntimeData : public Foundation {
protected:
    RuntimeData() {
        // The paths declared below are already set here, because member initialisers run before
        // the constructor's body.
        folders::Open({.storage = root.Path(), .data = root / "data", .assets = assets});
        ConstValue::ApplicationCachePath = cache;
    }

    static void WritePackage(const fs::path& folder, const std::string& version) {
        // Two entries, the folder and one file named after the version, so a test can tell from
        // the file which package was unpacked.
        WriteZip(folder / "python3_arm64-android.zip", "lib/ lib/" + version);
        WriteFile(folder / "python3_arm64-android.version", version);
    }

    /// Returns the frames that it took.
    int InstallPython(int initResult = 0) {
        struct Runner final : Component {};
        // The flag is static and would otherwise still hold the result of an earlier install.
        YoutubeDownloader::IsYTDLPReady = false;
        // The first function stands in for starting Python; 0 counts as success and -1 as failure.
        const RoutineHandle step = managers.Add<Runner>().StartRoutine(
            InstallPythonRuntime([=](const fs::path&) { return initResult; }, [](float) {}));
        int frames = 0;
        // Stays at 0 when the routine ends within StartRoutine.
        for (; step.IsRunning(); ++frames) Frame();
        return frames;
    }

    const fs::path assets = root / "assets";
    const fs::path cache = root / "data/private/tmp";
    const fs::path python = root / "data/private/python3";
};

TEST_F(RuntimeData, AZipEntryNeitherLeavesItsFolderNorOverwrites) {
    const fs::path absolute = root / "absolute";
    // From "out", the first two names and the absolute path all lead into the root folder, while
    // "in/../fine" climbs no further than "out" and is allowed. "kept" meets a file that is
    // already there.
    WriteZip(root / "a.zip", "../escaped in/../../sneaked in/../fine kept " + absolute.string());
    WriteFile(root / "out/kept", "mine");
    ExtractZipWithoutOverwriting(root / "a.zip", root / "out");

    for (const char* name : {"escaped", "sneaked", "absolute"}) EXPECT_FALSE(fs::exists(root / name)) << name;
    EXPECT_EQ(ReadFile(root / "out/fine"), "in/../fine");
    EXPECT_EQ(ReadFile(root / "out/kept"), "mine");
}

TEST_F(RuntimeData, AFolderIsDeletedOnlyByItsFullPathAndNotThroughALink) {
    WriteFile(root / "mine/film.mp4", "film");
    WriteFile(root / "app/tmp/old", "old");
    fs::create_directory_symlink(root / "mine", root / "app/tmp/link");
    const fs::path workingFolder = fs::current_path();
    // Makes the relative path "mine" lead to the real folder; from elsewhere, a deletion of it
    // would find nothing and the check would prove nothing.
    fs::current_path(root.Path());

    for (const fs::path& unsafe : {fs::path(), fs::path("mine")}) DirectorySafeDelete(unsafe);
    // The link goes together with its folder, but the film behind it must stay.
    DirectorySafeDelete(root / "app/tmp");
    fs::current_path(workingFolder);

    EXPECT_EQ(ReadFile(root / "mine/film.mp4"), "film");
    EXPECT_FALSE(fs::exists(root / "app/tmp"));
}

TEST_F(RuntimeData, PythonIsUnpackedOnceForEachVersionThatStarts) {
    WritePackage(assets, "1");
    EXPECT_EQ(InstallPython(), 0);
    // An extra file that disappears if the package is unpacked anew.
    WriteFile(python / "mark", "");
    InstallPython();
    EXPECT_TRUE(YoutubeDownloader::IsYTDLPReady);
    EXPECT_TRUE(fs::exists(python / "mark"));

    WritePackage(assets, "2");
    // Python fails to start, so version 1 stays on record, and the next install tries version 2
    // again.
    InstallPython(-1);
    EXPECT_FALSE(YoutubeDownloader::IsYTDLPReady);
    EXPECT_EQ(PlayerPrefsSetting::GetPythonVersion(), "1");

    const ScriptedHeadset slowest({.model = "Quest"});
    // The entries are "lib/" and "lib/2". On the fixture's own headset the first install above
    // took no frame at all.
    EXPECT_EQ(InstallPython(), 2) << "One frame for each entry.";
    EXPECT_EQ(PlayerPrefsSetting::GetPythonVersion(), "2");
    EXPECT_TRUE(fs::exists(python / "lib/2"));
    EXPECT_FALSE(fs::exists(python / "lib/1"));
}

TEST_F(RuntimeData, ADownloadedPackageNeedsItsDigestInTheSettings) {
    const fs::path downloaded = cache / "python3_arm64-android.zip";
    const auto trust = [&] {
        // sha256sum prints the 64 digits first and the file name after them. The digest is that of
        // the present content, so this has to be called again after each change to the file.
        preferences::SetString("PythonPackageSHA256", test::Shell("sha256sum " + downloaded.string()).substr(0, 64));
    };
    WritePackage(assets, "1");
    // Without a digest in the settings, the newer download is passed over for the packaged version
    // 1.
    WritePackage(cache, "2");
    InstallPython();
    EXPECT_EQ(PlayerPrefsSetting::GetPythonVersion(), "1");

    WriteFile(downloaded, "not an archive");
    trust();
    InstallPython();
    EXPECT_TRUE(fs::exists(python / "lib/1")) << "The packaged one takes over from a damaged download.";

    WritePackage(cache, "2");
    trust();
    InstallPython();
    EXPECT_EQ(PlayerPrefsSetting::GetPythonVersion(), "2");
}

TEST_F(RuntimeData, TheRendererGetsAnIdentityAndKeepsIt) {
    WriteFile(assets / "MediaRenderer/description.xml",
              R"(<root xmlns="urn:schemas-upnp-org:device-1-0"><device><friendlyName/><UDN>x</UDN></device></root>)");
    InstallRendererFiles();
    // The description alone is not enough; the three service files must be there as well.
    EXPECT_FALSE(MediaRenderer::IsReady);
    const std::string description = ReadFile(folders::Private() / "MediaRenderer/description.xml");
    EXPECT_THAT(description, AllOf(HasSubstr(">ZORVIX VR<"), testing::ContainsRegex("<UDN>uuid:[-0-9a-f]{36}<")));

    for (const char* service : {"AVTransport", "ConnectionManager", "RenderingControl"}) {
        WriteFile(assets / fmt::format("MediaRenderer/{}SCPD.xml", service), "<scpd/>");
    }
    InstallRendererFiles();
    EXPECT_TRUE(MediaRenderer::IsReady);
    // Compares the whole text, so a second install that drew a new uuid would fail.
    EXPECT_EQ(ReadFile(folders::Private() / "MediaRenderer/description.xml"), description);
}

TEST_F(RuntimeData, TheInputMethodIsUnpackedAgainOnlyWhenItsFilesDiffer) {
    InstallInputMethodData();
    EXPECT_FALSE(RimePlugin::RimeReady);

    WriteZip(assets / "rime.zip", "rime/a.bin");
    // The digest covers name and size: "a.bin" holds its entry name "rime/a.bin", which is 10
    // bytes long.
    HelperScript::expectedRimeSHA = strings::ToLower(HelperScript::ComputeSHA256OfString("a.bin|10|"));
    InstallInputMethodData();
    EXPECT_TRUE(RimePlugin::RimeStartUpSuccess);

    const fs::path rime = RimePlugin::rimePath();
    // A file that the digest does not cover neither triggers another unpacking nor gets removed.
    WriteFile(rime / "user.yaml", "");
    InstallInputMethodData();
    EXPECT_TRUE(fs::exists(rime / "user.yaml"));

    // Three bytes instead of ten change the digest, so the original content has to come back.
    WriteFile(rime / "a.bin", "cut");
    InstallInputMethodData();
    EXPECT_EQ(ReadFile(rime / "a.bin"), "rime/a.bin");
}

}  // namespace
}  // namespace RidizuZO
