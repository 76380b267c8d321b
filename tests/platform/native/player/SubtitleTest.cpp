/*
 * Opens a real film in the player, moves it to chosen times and asks whether a subtitle cue is
 * showing. Open must come first, since it makes the film and the other helpers work on the opened
 * player. ShowsAt then seeks and waits for the expected state, and Band reads the drawn strip back
 * from its texture. The parameterised formats share one timetable, with cues at 2 to 4 s and 40 to
 * 42 s, so the same assertions fit them all.
 */
#include <gmock/gmock.h>

#include "platform/native/player/PlayerRig.h"
#include "support/MediaBytes.h"
#include "support/Stage.h"

namespace platform {
namespace {

class PlayerSubtitle : public testing::Test {
protected:
    /// Opens a video, paused, with the subtitle file beside it or inside it.
    void Open(const std::string& name, const std::string& contents, bool isEmbedded = false) {
        test::WriteFile(player.Path(name), contents);
        std::string video = player.MakePlain("film.mp4", 60);
        if (isEmbedded) {
            // Both inputs are copied without re-encoding. ffmpeg otherwise shifts an input to
            // start at zero, so -copyts is what keeps the first cue at 2 s.
            video = player.Make("joined.mkv", fmt::format("-copyts -i {} -i {} -map 0 -map 1 -c copy",
                                                          test::Quote(video), test::Quote(player.Path(name).string())));
        }
        player.Open(video, ControlFlags::PAUSE);
        player->SetOptionString("sub", "1");
        // mpv reads a track that has just been chosen through a seek of its own, and a seek of ours in that moment can
        // land on the next keyframe instead. Once one seek has ended, seeks land where they are sent.
        player->Seek(20);
        ASSERT_TRUE(player.Until(
            [&] { return player.Reported().position >= 20 && player->GetPropertyString("seeking") == "no"; }));
    }

    // The result says whether the expected state was reached before the wait ran out, not whether
    // a cue is visible: ShowsAt(30, false) is true when nothing shows.
    bool ShowsAt(double seconds, bool shows) {
        player.SeekTo(seconds);
        // mpv takes a cue from inside the file only with a frame, and the first one after a seek may beat it.
        player->CommandAsync({"frame-step"});
        return player.Until([&] { return (player->GetSubtitleAttr() != SubtitleKind::None) == shows; });
    }

    Snapshot Band() {
        const SubtitleLayout layout = player->GetSubImgMsg();
        const Vector2Int size{layout.videoW, layout.originSubH};
        return ReadBack(Texture::External(player->GetSubImgTextureID(), size), size);
    }

    test::PlayerRig player;
};

struct Format {
    std::string name;
    std::string contents;
    bool isEmbedded = false;
};

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name << (format.isEmbedded ? "_inside" : "");
}

class PlayerSubtitleFormat : public PlayerSubtitle, public testing::WithParamInterface<Format> {};

TEST_P(PlayerSubtitleFormat, ACueShowsOnlyDuringItsTimeAndNeverInTheVideo) {
    Open(GetParam().name, GetParam().contents, GetParam().isEmbedded);
    // 41 lies in the second cue, 30 between the two and 3 in the first, so the seeks also run
    // backwards. In the ASS file a drawing covers 29 to 31 s, and it must not count as a subtitle.
    EXPECT_TRUE(ShowsAt(41, true));
    EXPECT_TRUE(ShowsAt(30, false));
    EXPECT_TRUE(ShowsAt(3, true));
    EXPECT_EQ(player->GetSubtitleAttr(), SubtitleKind::Unchanged);

    const SubtitleLayout layout = player->GetSubImgMsg();
    // The ASS cue asks for a corner position and a huge font, yet the band must begin in the
    // lowest quarter and end inside the picture.
    EXPECT_GT(layout.posY, layout.videoH * 0.75);
    EXPECT_LT(layout.posY + layout.originSubH, layout.videoH);
    EXPECT_THAT(Band().rgba, testing::Contains(255));
    // The picture must stay plain grey, because the cue is handed out as a texture and not drawn
    // into the frame.
    for (int y = 0; y < 20; ++y) EXPECT_THAT(player.Look().At(32, y), test::IsNear(Color::Grey(0.5F)));

    EXPECT_TRUE(ShowsAt(5, false));
    // A delay of 2 s moves the first cue to 4 to 6 s, so 5.5 now shows it. It would still show at
    // 5.2, so only switching the track off can hide it there.
    player->SetOptionString("sub-delay", "2");
    EXPECT_TRUE(ShowsAt(5.5, true));
    player->SetOptionString("sub", "no");
    EXPECT_TRUE(ShowsAt(5.2, false));
}

const std::string Srt = "1\n00:00:02,000 --> 00:00:04,000\nOne\n\n2\n00:00:40,000 --> 00:00:42,000\n<i>Two</i>\n";
const std::string Sup = test::BitmapSubtitles(std::to_array<test::BitmapCue>({{2, 4}, {40, 42}}));

INSTANTIATE_TEST_SUITE_P(
    Formats, PlayerSubtitleFormat,
    testing::Values(Format{"film.srt", Srt}, Format{"inner.srt", Srt, true}, Format{"film.sup", Sup},
                    Format{"inner.sup", Sup, true},
                    Format{"film.en.vtt", "WEBVTT\n\n00:02.000 --> 00:04.000\nOne\n\n00:40.000 --> 00:42.000\nTwo\n"},
                    Format{"film.ass",
                           "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                           "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                           "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0,0,0,,{\\pos(9,9)\\fs900\\b1}One\n"
                           "Dialogue: 0,0:00:29.00,0:00:31.00,Default,,0,0,0,,{\\p1}m 0 0 l 90 0 90 90\n"
                           "Dialogue: 0,0:00:40.00,0:00:42.00,Default,,0,0,0,,Two\n"}));

TEST_F(PlayerSubtitle, OtherEncodingsAndScriptsComeOutAsTheirOwnLetters) {
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-16", "안녕하세요, 오늘 저녁에는 영화를 봅시다"},
        {"GB18030", "今天晚上我们一起去看电影，你说好不好呢"},
        {"SHIFT_JIS", "こんばんは、今夜は一緒に映画を見ましょう"},
        {"CP1251", "Добрый вечер, давайте сегодня посмотрим кино"},
    };
    for (const auto& [encoding, words] : cases) {
        // iconv reads this file and its output becomes film.srt, with no encoding given to the
        // player. The words must come back as the UTF-8 they started from.
        test::WriteFile(player.Path("utf8"), "1\n00:00:02,000 --> 00:00:04,000\n" + words + "\n");
        Open("film.srt",
             test::Shell(fmt::format("iconv -f UTF-8 -t {} {}", encoding, test::Quote(player.Path("utf8").string()))));
        ASSERT_TRUE(ShowsAt(3, true)) << encoding;
        EXPECT_EQ(player.Reported().subtitleText, words);
    }
}

TEST_F(PlayerSubtitle, NoCharacterIsDrawnAsTheBoxForAMissingOne) {
    Open("film.srt", "1\n00:00:02,000 --> 00:00:04,000\n映\n\n2\n00:00:06,000 --> 00:00:08,000\n画\n");
    ASSERT_TRUE(ShowsAt(3, true));
    const Snapshot first = Band();
    ASSERT_TRUE(ShowsAt(5, false));
    ASSERT_TRUE(ShowsAt(7, true));
    // Missing characters would share one box and give equal pictures. The empty moment at 5 s
    // shows that the second band is not a leftover of the first.
    EXPECT_TRUE(Band().rgba != first.rgba);
}

TEST_F(PlayerSubtitle, ABrokenFileNeverStopsTheVideo) {
    test::WriteFile(player.Path("film.srt"), std::string(900, '\xfe'));
    // Both files beside the film are bad: one is all 0xFE bytes, the other starts as a bitmap
    // subtitle and turns to junk after 150 bytes.
    Open("film.sup", Sup.substr(0, 150) + std::string(300, '\x7f'));
    player->CyclePause();
    player.SeekTo(2);
    EXPECT_TRUE(player.Until([&] { return player.Reported().position > 2.5; }));
    EXPECT_EQ(player->GetSubtitleAttr(), SubtitleKind::None);
    EXPECT_THAT(player.Reported("eof-reached"), testing::ElementsAre(0));
}

}  // namespace
}  // namespace platform
