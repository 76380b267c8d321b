// The player as the app reaches it: through its C exports, with C callbacks.

#include <map>
#include <mutex>

#include <gmock/gmock.h>

#include "platform/native/player/PlayerTypes.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "platform/native/player/mesh/ProjectionMesh.h"
#include "platform/render/GlContext.h"
#include "support/Files.h"
#include "support/MeshBytes.h"

namespace platform {
namespace {

using testing::ElementsAre;

/// What came through the callbacks. They are plain functions, so this is one for the process.
struct Heard {
    // The callbacks and the tests take this before they touch the fields below. It is not
    // recursive: whoever holds it must read the fields directly, not through Reported.
    std::mutex lock;
    // Values by property name, in order of arrival. "call-in" is no property: it holds the answers
    // to the call that SetProperty makes from inside the callback.
    std::map<std::string, std::vector<std::int64_t>> integers;
    std::vector<std::string> subtitles;
    // Holds the markers LoadTracks_Clear and LoadTracks_Finished as well as the tracks' own ids.
    std::vector<int> trackIds;
    std::vector<std::string> trackTypes;
    std::vector<int> audioStates;
};

Heard& Reports() {
    static Heard heard;
    return heard;
}

void SetProperty(const char* name, std::int64_t value) {
    // The app answers the first texture by calling in, as it is meant to.
    const int answer = std::string_view(name) == "texture" ? ZorvixPlayerSetOptionString("speed", "1") : 1;
    // Locked only after the call into the player, since a report that came back on this thread
    // during that call would deadlock.
    const std::scoped_lock lock(Reports().lock);
    // 1 stands for no call made; a call that succeeds answers 0.
    if (answer != 1) Reports().integers["call-in"].push_back(answer);
    if (std::string_view(name) == "sub-text") {
        // For this property the integer carries the address of the text. The words are copied
        // before the callback returns, and null, for no words, is noted as "(none)".
        const auto* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(value));
        Reports().subtitles.emplace_back(text != nullptr ? text : "(none)");
    } else {
        Reports().integers[name].push_back(value);
    }
}

int LoadTracks(int id, const ZorvixTrackRecord* track) {
    const std::scoped_lock lock(Reports().lock);
    Reports().trackIds.push_back(id);
    // The markers come without a record, so trackTypes is shorter than trackIds.
    if (track != nullptr) Reports().trackTypes.emplace_back(track->type);
    return 0;
}

int AudioUpdate(int state, const std::int16_t* /*samples*/, int /*count*/, int /*channels*/, int /*rate*/) {
    const std::scoped_lock lock(Reports().lock);
    Reports().audioStates.push_back(state);
    return 0;
}

// Hands out a copy made under the lock, so a caller can examine it while more reports arrive. A
// name not yet reported gives an empty list, so call back() only once a report is known to be
// there.
std::vector<std::int64_t> Reported(const std::string& name) {
    const std::scoped_lock lock(Reports().lock);
    return Reports().integers[name];
}

class PlayerBoundary : public testing::Test {
protected:
    // Once is enough for the suite: the registrations outlast the quits and new starts within it.
    static void SetUpTestSuite() {
        ZorvixRegisterSetPropertyCallBack(&SetProperty);
        ZorvixRegisterLoadTracksCallBack(&LoadTracks);
        ZorvixRegisterAudioUpdateCallBack(&AudioUpdate);
    }

    // The record belongs to the process, so what an earlier test left would otherwise be counted
    // in this one.
    void SetUp() override {
        const std::scoped_lock lock(Reports().lock);
        Reports().integers.clear();
        Reports().subtitles.clear();
        Reports().trackIds.clear();
        Reports().trackTypes.clear();
        Reports().audioStates.clear();
    }

    // The answer is ignored, as a test that has already quit the player gets -1 here.
    void TearDown() override { ZorvixPlayerQuit(); }

    // Calls the render handler directly, on the test's own thread.
    static void Issue(ZorvixPlayerEvent event) { ZorvixGetRenderEventHandle()(static_cast<int>(event)); }

    /// Draws as the app would, until the condition holds.
    static bool Until(const std::function<bool()>& condition) {
        return test::Eventually([&] {
            if (ZorvixRenderPluginNeedsDraw()) Issue(ZorvixPlayerEvent::DRAW);
            return condition();
        });
    }

    // The last report decides: 0 means that a file is under way, and no report at all that none
    // has started.
    static bool Plays() {
        const auto ends = Reported("eof-reached");
        return !ends.empty() && ends.back() == 0;
    }

    // Fetched while the fixture is built, and so before a test can issue INIT, which reports a
    // texture.
    GlContext& context = GlContext::Offscreen();
    test::TempFolder folder;
};

TEST_F(PlayerBoundary, EveryCallIsRefusedBeforeInitAndAfterQuitAndInitBringsItBack) {
    float samples[8] = {};
    const char* words[] = {"stop", nullptr};
    std::int64_t number = 0;
    // Before INIT the calls fail softly: -1 from the commands, no samples from the audio pull,
    // nothing to draw, and a DRAW event that passes without effect.
    EXPECT_EQ(ZorvixPlayerLoadFile("x.mp4", 0, 0), -1);
    EXPECT_EQ(ZorvixPlayerCommand(words), -1);
    EXPECT_EQ(ZorvixPlayerGetProperty("volume", static_cast<int>(PropertyFormat::Int64), &number), -1);
    EXPECT_EQ(ZorvixFillAudioArray(samples, 4), 0);
    EXPECT_FALSE(ZorvixRenderPluginNeedsDraw());
    Issue(ZorvixPlayerEvent::DRAW);
    EXPECT_EQ(ZorvixPlayerQuit(), -1);

    for (int round = 1; round <= 2; ++round) {
        Issue(ZorvixPlayerEvent::INIT);
        Issue(ZorvixPlayerEvent::INIT);  // A second changes nothing.
        // Reports add up over the rounds, so the first must show one texture and the second two; a
        // repeated INIT that started anew would show as one too many.
        EXPECT_EQ(Reported("texture").size(), round) << "once for each start, before any file";
        EXPECT_EQ(Reported("call-in").back(), 0) << "a callback may call in";
        EXPECT_EQ(ZorvixPlayerCommand(words), 0);
        EXPECT_EQ(ZorvixPlayerQuit(), 0);
        EXPECT_EQ(ZorvixPlayerStop(), -1);
    }
}

TEST_F(PlayerBoundary, AFilePlaysAndItsTracksPropertiesAndSubtitleComeThroughTheCallbacks) {
    Issue(ZorvixPlayerEvent::INIT);
    const auto clip = test::Ffmpeg("-f lavfi -i color=gray:s=160x90:r=10:d=20 -f lavfi -i sine=d=20 -shortest",
                                   folder.Path() / "clip.mkv");
    // The cue lasts 30 seconds and the clip 20, so the words are due at whatever moment the
    // subtitle is added.
    test::WriteFile(folder.Path() / "words.srt", "1\n00:00:00,000 --> 00:00:30,000\nGood evening\n");
    ASSERT_EQ(ZorvixAudioDeviceInit(512, 6, FloatSampleFormat, 48000), -1) << "only stereo is pulled";
    ASSERT_EQ(ZorvixAudioDeviceInit(512, 2, FloatSampleFormat, 48000), 0);
    ASSERT_EQ(ZorvixPlayerLoadFile(clip.c_str(), 0, 0), 0);
    const std::string subtitle = (folder.Path() / "words.srt").string();
    const char* add[] = {"sub-add", subtitle.c_str(), "select", nullptr};
    ASSERT_EQ(ZorvixPlayerCommandAsync(add), 0);  // Held until the file is loaded.
    // 512 frames of two channels each.
    std::vector<float> pulled(2 * 512);
    ASSERT_TRUE(Until([&] {
        ZorvixFillAudioArray(pulled.data(), 512);  // The pull is the clock.
        // Locked only after the pull, so that a callback made during it does not wait for a lock
        // that this thread holds.
        const std::scoped_lock lock(Reports().lock);
        // mpv may announce the words before the track list that holds them.
        return !Reports().subtitles.empty() && Reports().subtitles.back() == "Good evening" &&
               std::ranges::count(Reports().trackTypes, "sub") > 0;
    }));

    EXPECT_TRUE(Plays());
    // One element also means one report: adding the subtitle must not announce the width again.
    EXPECT_THAT(Reported("width"), ElementsAre(160));
    EXPECT_THAT(Reported("duration"), ElementsAre(20));
    {
        const std::scoped_lock lock(Reports().lock);
        // The list is sent whole each time, between its markers: two tracks at loading, then all
        // three once the subtitle is added. The four markers carry no type, which leaves five
        // types for nine ids.
        EXPECT_THAT(Reports().trackIds, ElementsAre(LoadTracks_Clear, 0, 1, LoadTracks_Finished, LoadTracks_Clear, 0, 1,
                                                    2, LoadTracks_Finished));
        EXPECT_THAT(Reports().trackTypes, ElementsAre("video", "audio", "video", "audio", "sub"));
        EXPECT_THAT(Reports().audioStates,
                    testing::Contains(static_cast<int>(ZorvixPlayerAudioEvent::AUDIO_HOOK_INIT)));
    }

    const char* format = nullptr;
    ASSERT_EQ(ZorvixPlayerGetProperty("file-format", static_cast<int>(PropertyFormat::Text), &format), 0);
    EXPECT_STREQ(format, "mkv");
    std::int64_t width = 0;
    // Despite its name, the call has filled in the value by the time it returns, as the next check
    // relies on.
    ASSERT_EQ(ZorvixPlayerGetPropertyAsyncEx("width", static_cast<int>(PropertyFormat::Int64), &width), 0);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(ZorvixPlayerGetProperty("width", 3, &width), -1) << "a format that it does not hand out";
    EXPECT_EQ(ZorvixPlayerGetProperty("no-such-property", static_cast<int>(PropertyFormat::Int64), &width), -1);

    ASSERT_EQ(ZorvixPlayerStop(), 0);
    // The end comes through the same property that reported 0 for playing. Plays() found an entry
    // there, so back() has one to read.
    ASSERT_TRUE(Until([] { return Reported("eof-reached").back() == static_cast<int>(FileEnd::Stopped); }));
    // Held to the end of the body and released before TearDown quits the player, whose callbacks
    // may need it.
    const std::scoped_lock lock(Reports().lock);
    EXPECT_EQ(Reports().subtitles.back(), "(none)") << "a stop takes the words away";
}

TEST(PlayerBoundaryMesh, TheFilesOwnMeshIsLentUntilItsRelease) {
    const test::TempFolder folder;
    const std::vector<std::array<float, 5>> vertices{{1, 0, -1, 0.25F, 0.5F}, {0, 1, -1, 0, 0}, {1, 2, -1, 0, 0}};
    // Both eyes have the same points and differ in the type of their index list, 0 and 2, so it is
    // the indexType check that would catch swapped eyes.
    const std::string left = test::MeshBox(vertices, {{0, {0, 1, 2}}});
    const std::string right = test::MeshBox(vertices, {{2, {0, 1, 2}}});
    const auto plain = test::Ffmpeg("-f lavfi -i color=s=16x16:d=0.1", folder / "plain.mp4");
    const auto file = (folder / "mesh.mp4").string();
    test::WriteFile(file, test::WithProjection(test::ReadFile(plain), test::MeshProjection(left + right, false), 1));

    // The C++ reader's result is the measure for what the C export hands out.
    const auto expected = spherical::GetGoogleVRMeshInfo(file);
    ASSERT_TRUE(expected);
    ZorvixMeshInfo info{};
    ASSERT_EQ(ZorvixPlayerGetGoogleVRMeshInfo(file.c_str(), &info), 0);
    EXPECT_EQ(info.strereo3d_type, spherical::MeshInfo::TopBottom);
    ASSERT_EQ(info.vlist_count, 2U);
    for (std::size_t list = 0; list < 2; ++list) {
        const auto& points = expected->vList[list].ptList;
        ASSERT_EQ(info.vList[list].pointCount, points.size());
        EXPECT_EQ(info.vList[list].indexType, expected->vList[list].indexType);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The C record is rebuilt field by field as a MeshVertex, so a swapped or shifted
            // field fails the comparison.
            const auto& [x, y, z, u, v] = info.vList[list].ptList[i];
            EXPECT_EQ((spherical::MeshVertex{x, y, z, u, v}), points[i]) << list << " " << i;
        }
    }
    // The lists are lent until here, so everything is read from them first; the release also
    // clears the pointer.
    ZorvixPlayerReleaseGoogleVRMeshInfo(&info);
    EXPECT_EQ(info.vList, nullptr);

    EXPECT_EQ(ZorvixPlayerGetGoogleVRMeshInfo(plain.c_str(), &info), -1) << "a file without one";
    EXPECT_EQ(ZorvixPlayerGetGoogleVRMeshInfo(nullptr, &info), -1);
}

}  // namespace
}  // namespace platform
