#pragma once

namespace platform {

class Mpv;

/// Puts a UTF-8 copy in the place of each UTF-16 subtitle file that mpv has found beside the video. FFmpeg's readers
/// take UTF-16, but where its lines end in a bare line feed they mangle a first letter that is not ASCII.
/// Call it before the tracks are reported; their ids and names stay.
void ReplaceUtf16Subtitles(Mpv& mpv);

}  // namespace platform
