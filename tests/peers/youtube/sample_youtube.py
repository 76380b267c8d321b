#!/usr/bin/env python3
"""Canned YouTube lists of sample clips, for the local YouTube server's fixture provider to answer from.

    sample_youtube.py MEDIA FOLDER PORT

Takes up to twelve of the .mp4 files below MEDIA, writes into FOLDER/clips what the site would give for each (the
picture without sound, the sound apart, and a still for the tile), and FOLDER/replies.json, whose lists name those
files at http://127.0.0.1:PORT/. Something has to serve FOLDER/clips at that port. Signed in (which the fixture does by
itself after three polls), the home feed lists every clip, a search the first six and the subscriptions the others;
signed out, the Home and 360 tabs list the curated playlists of the default settings.
"""

import json
import subprocess
import sys
from pathlib import Path

# The curated playlists that the app asks for while nobody is signed in, by default.
HOME_PLAYLIST = "UUBR8-60-B28hp2BmDPdntcQ"
PLAYLIST_360 = "UUzuqhhs6NWbgTzMuM09WKDQ"


def make(media, folder, port):
    clips = folder / "clips"
    clips.mkdir(parents=True, exist_ok=True)
    base = f"http://127.0.0.1:{port}/"
    videos, details = [], {}
    for index, clip in enumerate(sorted(Path(media).rglob("*.mp4"))[:12]):
        name = f"clip{index}"
        if not (clips / f"{name}.jpg").exists():
            for output in (["-an", "-c:v", "copy", "-movflags", "+faststart", f"{name}.mp4"],
                           ["-vn", "-c:a", "aac", "-movflags", "+faststart", f"{name}.m4a"],
                           ["-ss", "2", "-frames:v", "1", "-vf", "scale=480:-2", f"{name}.jpg"]):
                subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", str(clip), *output], cwd=clips, check=True)
        video_id = f"sample{index:05d}"
        videos.append({"id": video_id, "title": clip.stem, "duration": "30", "view_count": str(1000 * (index + 1)),
                       "author": "Zorvix samples", "published": "1 day ago", "is_live": False,
                       "thumbnails": [{"url": base + f"{name}.jpg", "width": 480, "height": 270}]})
        details[video_id] = {
            "playability_status": {"status": "OK", "reason": ""},
            "format_details": [
                {"url": base + f"{name}.mp4", "mime_type": 'video/mp4; codecs="avc1.4d401e"', "quality": "medium",
                 "qualityLabel": "360p", "width": 640, "height": "360"},
                {"url": base + f"{name}.m4a", "mime_type": 'audio/mp4; codecs="mp4a.40.2"', "quality": "tiny"},
            ],
        }
    # The keys are the app's commands: a list of pages for each, or for a command with one id.
    replies = {
        "login": {"userCode": "ZOR-VIX", "verificationUrl": "https://example.invalid/device", "signedInAfter": 3},
        "account": {"contents": {"contents": [{"account_photo": [{"url": base + "clip0.jpg"}]}]}},
        "channel": "UCsamples",
        "lists": {
            "getHomeFeeds": [videos],
            "searchYouTube": [videos[:6]],
            "getSubscriptions": [videos[6:]],
            f"getPlaylist?id={HOME_PLAYLIST}": [videos[::2]],
            f"getPlaylist?id={PLAYLIST_360}": [videos[1::2]],
        },
        "basicInfo": details,
    }
    (folder / "replies.json").write_text(json.dumps(replies, indent=1))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    make(sys.argv[1], Path(sys.argv[2]), int(sys.argv[3]))
