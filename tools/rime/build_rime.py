#!/usr/bin/env python3
"""Makes the input method's data: four schemas written from Debian's dictionaries, compiled, and packed.

    build_rime.py --work DIR --zip rime.zip --version-in ZorvixVersion.xml.in --version-out ZorvixVersion.xml

The schemas are "rime_ice" (pinyin, with the switch "traditionalization"), "melt_eng" (English words), "hangeul2set"
(two-set Korean: every syllable from Unicode's rules, and the lone jamo) and "japanese" (romaji to kana and kanji).
Each menu holds three candidates, and none of them learns. The digest written into the version file is the one that
start-up computes over the unpacked folder: each path with its size, in order.
"""

import argparse
import csv
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

RIME_DATA = "/usr/share/rime-data"
OPENCC = "/usr/share/opencc"
WORDS = "/usr/share/dict/american-english"
IPADIC = "/usr/share/mecab/dic/ipadic"
NOTICES = {
    "librime": "/usr/share/doc/librime1/copyright",
    "rime-data-pinyin-simp": "/usr/share/doc/rime-data-pinyin-simp/copyright",
    "opencc": "/usr/share/doc/libopencc1.1/copyright",
    "wamerican": "/usr/share/doc/wamerican/copyright",
    "mecab-ipadic": "/usr/share/doc/mecab-ipadic/copyright",
}

COMMON = """
menu:
  page_size: 3
"""

def schema(schema_id, name, body):
    return f"""# Written by build_rime.py.
schema:
  schema_id: {schema_id}
  name: "{name}"
  version: "1"
{COMMON}{body}"""

PINYIN = schema("rime_ice", "Pinyin", """
switches:
  - name: ascii_mode
    reset: 0
  - name: traditionalization
    reset: 0
  - name: emoji
    reset: 0
engine:
  processors: [speller, selector, navigator, express_editor]
  segmentors: [abc_segmentor, fallback_segmentor]
  translators: [script_translator]
  filters: [simplifier, uniquifier]
speller:
  alphabet: zyxwvutsrqponmlkjihgfedcba
  delimiter: " '"
  algebra:
    - erase/^hm$/
    - erase/^m$/
    - erase/^n$/
    - erase/^ng$/
    - abbrev/^([a-z]).+$/$1/
    - abbrev/^([zcs]h).+$/$1/
    - derive/^([nl])ue$/$1ve/
    - derive/^([jqxy])u/$1v/
    - derive/un$/uen/
    - derive/ui$/uei/
    - derive/iu$/iou/
translator:
  dictionary: rime_ice
  enable_user_dict: false
  preedit_format:
    - xform/([nl])v/$1ü/
simplifier:
  opencc_config: s2t.json
  option_name: traditionalization
""")

ENGLISH = schema("melt_eng", "English", """
switches:
  - name: ascii_mode
    reset: 0
  - name: emoji
    reset: 0
engine:
  processors: [speller, selector, navigator, express_editor]
  segmentors: [abc_segmentor, fallback_segmentor]
  translators: [table_translator]
  # Ours: what was typed comes first, so that a space or a symbol types it as it stands.
  filters: [uniquifier, raw_first_filter]
speller:
  alphabet: zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA
  delimiter: " "
translator:
  dictionary: melt_eng
  enable_user_dict: false
  enable_sentence: false
  enable_completion: true
""")

KOREAN = schema("hangeul2set", "Hangeul", """
switches:
  - name: ascii_mode
    reset: 0
  - name: emoji
    reset: 0
engine:
  processors: [speller, selector, navigator, express_editor]
  segmentors: [abc_segmentor, fallback_segmentor]
  translators: [table_translator]
  filters: [uniquifier]
speller:
  alphabet: zyxwvutsrqponmlkjihgfedcba
  delimiter: " '"
translator:
  dictionary: hangeul2set
  enable_user_dict: false
  enable_sentence: true
  enable_completion: false
  enable_encoder: false
""")

JAPANESE = schema("japanese", "Japanese", """
switches:
  - name: ascii_mode
    reset: 0
  - name: emoji
    reset: 0
engine:
  processors: [speller, selector, navigator, express_editor]
  segmentors: [abc_segmentor, fallback_segmentor]
  translators: [script_translator]
  filters: [uniquifier]
speller:
  alphabet: "zyxwvutsrqponmlkjihgfedcba-"
  delimiter: " '"
  algebra:
    - derive/si$/shi/
    - derive/ti$/chi/
    - derive/tu$/tsu/
    - derive/hu$/fu/
    - derive/zi$/ji/
    - derive/sy([auoe])$/sh$1/
    - derive/ty([auoe])$/ch$1/
    - derive/zy([auoe])$/j$1/
    - derive/^n$/nn/
translator:
  dictionary: japanese
  enable_user_dict: false
""")

DEFAULT = """# Written by build_rime.py.
config_version: "1"
schema_list:
  - schema: rime_ice
  - schema: melt_eng
  - schema: hangeul2set
  - schema: japanese
menu:
  page_size: 3
switcher:
  hotkeys: []
"""


def dictionary(name, entries, columns="[text, code, weight]", sort="by_weight"):
    out = io.StringIO()
    out.write(f"# Written by build_rime.py.\n---\nname: {name}\nversion: \"1\"\nsort: {sort}\ncolumns: {columns}\n...\n\n")
    for entry in entries:
        out.write("\t".join(str(part) for part in entry) + "\n")
    return out.getvalue()


def pinyin_entries():
    with open(os.path.join(RIME_DATA, "pinyin_simp.dict.yaml"), encoding="utf-8") as source:
        started = False
        for line in source:
            if line.startswith("..."):
                started = True
                continue
            if not started or not line.strip() or line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 2:
                yield (parts[0], parts[1], parts[2] if len(parts) > 2 else 0)


def english_entries():
    seen = set()
    with open(WORDS, encoding="utf-8") as source:
        for word in source:
            word = word.strip()
            if not word or "'" in word or not word.isascii() or not word.isalpha() or word in seen:
                continue
            seen.add(word)
            yield (word, word.lower(), 1 if word[0].isupper() else 2)


# Two-set Korean: the keys of each jamo. The keyboard types a doubled consonant and the two shifted vowels as their
# key pressed twice.
INITIALS = ["r", "rr", "s", "e", "ee", "f", "a", "q", "qq", "t", "tt", "d", "w", "ww", "c", "z", "x", "v", "g"]
MEDIALS = ["k", "o", "i", "oo", "j", "p", "u", "pp", "h", "hk", "ho", "hl", "y", "n", "nj", "np", "nl", "b", "m",
           "ml", "l"]
FINALS = ["", "r", "rr", "rt", "s", "sw", "sg", "e", "f", "fr", "fa", "fq", "ft", "fx", "fv", "fg", "a", "q", "qt", "t",
          "tt", "d", "w", "c", "z", "x", "v", "g"]
COMPATIBILITY_JAMO = {
    "ㄱ": "r", "ㄲ": "rr", "ㄳ": "rt", "ㄴ": "s", "ㄵ": "sw", "ㄶ": "sg", "ㄷ": "e", "ㄸ": "ee", "ㄹ": "f", "ㄺ": "fr",
    "ㄻ": "fa", "ㄼ": "fq", "ㄽ": "ft", "ㄾ": "fx", "ㄿ": "fv", "ㅀ": "fg", "ㅁ": "a", "ㅂ": "q", "ㅃ": "qq",
    "ㅄ": "qt", "ㅅ": "t", "ㅆ": "tt", "ㅇ": "d", "ㅈ": "w", "ㅉ": "ww", "ㅊ": "c", "ㅋ": "z", "ㅌ": "x", "ㅍ": "v",
    "ㅎ": "g", "ㅏ": "k", "ㅐ": "o", "ㅑ": "i", "ㅒ": "oo", "ㅓ": "j", "ㅔ": "p", "ㅕ": "u", "ㅖ": "pp", "ㅗ": "h",
    "ㅘ": "hk", "ㅙ": "ho", "ㅚ": "hl", "ㅛ": "y", "ㅜ": "n", "ㅝ": "nj", "ㅞ": "np", "ㅟ": "nl", "ㅠ": "b", "ㅡ": "m",
    "ㅢ": "ml", "ㅣ": "l",
}


def korean_entries():
    for initial, initial_keys in enumerate(INITIALS):
        for medial, medial_keys in enumerate(MEDIALS):
            for final, final_keys in enumerate(FINALS):
                syllable = chr(0xAC00 + (initial * 21 + medial) * 28 + final)
                # Open syllables weigh a little more, so that a consonant between two vowels starts the next one.
                yield (syllable, initial_keys + medial_keys + final_keys, 100 if not final_keys else 90)
    for jamo, keys in COMPATIBILITY_JAMO.items():
        yield (jamo, keys, 1)


KANA = {
    "あ": "a", "い": "i", "う": "u", "え": "e", "お": "o", "か": "ka", "き": "ki", "く": "ku", "け": "ke", "こ": "ko",
    "さ": "sa", "し": "si", "す": "su", "せ": "se", "そ": "so", "た": "ta", "ち": "ti", "つ": "tu", "て": "te",
    "と": "to", "な": "na", "に": "ni", "ぬ": "nu", "ね": "ne", "の": "no", "は": "ha", "ひ": "hi", "ふ": "hu",
    "へ": "he", "ほ": "ho", "ま": "ma", "み": "mi", "む": "mu", "め": "me", "も": "mo", "や": "ya", "ゆ": "yu",
    "よ": "yo", "ら": "ra", "り": "ri", "る": "ru", "れ": "re", "ろ": "ro", "わ": "wa", "ゐ": "wi", "ゑ": "we",
    "を": "wo", "ん": "n", "が": "ga", "ぎ": "gi", "ぐ": "gu", "げ": "ge", "ご": "go", "ざ": "za", "じ": "zi",
    "ず": "zu", "ぜ": "ze", "ぞ": "zo", "だ": "da", "ぢ": "di", "づ": "du", "で": "de", "ど": "do", "ば": "ba",
    "び": "bi", "ぶ": "bu", "べ": "be", "ぼ": "bo", "ぱ": "pa", "ぴ": "pi", "ぷ": "pu", "ぺ": "pe", "ぽ": "po",
    "ぁ": "xa", "ぃ": "xi", "ぅ": "xu", "ぇ": "xe", "ぉ": "xo", "ゃ": "xya", "ゅ": "xyu", "ょ": "xyo", "ゎ": "xwa",
    "ゔ": "vu", "ー": "-",
}
SMALL_Y = {"ゃ": "a", "ゅ": "u", "ょ": "o"}
SMALL_VOWEL = {"ぁ": "a", "ぃ": "i", "ぅ": "u", "ぇ": "e", "ぉ": "o"}


def hiragana(katakana):
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in katakana)


def romaji(kana):
    """The syllables that type a reading, or None for one that has other characters."""
    syllables = []
    i = 0
    double = False
    while i < len(kana):
        c = kana[i]
        if c == "っ":
            double = True
            i += 1
            continue
        if c not in KANA:
            return None
        syllable = KANA[c]
        following = kana[i + 1] if i + 1 < len(kana) else ""
        if following in SMALL_Y and syllable.endswith("i") and len(syllable) >= 2:
            syllable = syllable[:-1] + "y" + SMALL_Y[following]
            i += 1
        elif following in SMALL_VOWEL and c in "ふてでうゔしじち":
            base = {"ふ": "f", "て": "th", "で": "dh", "う": "w", "ゔ": "v", "し": "sy", "じ": "zy", "ち": "ty"}[c]
            syllable = base + SMALL_VOWEL[following]
            i += 1
        if double and syllable[0] not in "aiueon-":
            syllable = syllable[0] + syllable
        double = False
        syllables.append(syllable)
        i += 1
    if double:
        syllables.append("xtu")
    return " ".join(syllables) if syllables else None


def japanese_entries():
    best = {}
    for name in sorted(os.listdir(IPADIC)):
        if not name.endswith(".csv"):
            continue
        with open(os.path.join(IPADIC, name), encoding="euc_jp", errors="replace") as source:
            for row in csv.reader(source):
                if len(row) < 12:
                    continue
                surface, cost, reading = row[0], int(row[3]), row[11]
                code = romaji(hiragana(reading))
                if not code:
                    continue
                weight = max(1, 20000 - cost)
                for text in (surface, hiragana(reading)):
                    key = (text, code)
                    if best.get(key, 0) < weight:
                        best[key] = weight if text == surface else weight // 2
    for (text, code), weight in best.items():
        yield (text, code, weight)


def structure_hash(folder):
    """As start-up computes it: each path under the folder with '|', and a file's size with '|', in byte order."""
    entries = {}
    for root, directories, files in os.walk(folder):
        for name in directories + files:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if relative.endswith(".userdb") or ".userdb/" in relative or relative.endswith("user.yaml"):
                continue
            entries[relative] = "" if os.path.isdir(path) else f"{os.path.getsize(path)}|"
    structure = "".join(f"{path}|{size}" for path, size in sorted(entries.items(), key=lambda item: item[0].encode()))
    return hashlib.sha256(structure.encode()).hexdigest().upper()


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version-in", required=True)
    parser.add_argument("--version-out", required=True)
    options = parser.parse_args()

    shutil.rmtree(options.work, ignore_errors=True)
    sources = os.path.join(options.work, "sources")
    folder = os.path.join(options.work, "rime")
    os.makedirs(sources)
    write(os.path.join(sources, "default.yaml"), DEFAULT)
    write(os.path.join(sources, "rime_ice.schema.yaml"), PINYIN)
    write(os.path.join(sources, "melt_eng.schema.yaml"), ENGLISH)
    write(os.path.join(sources, "hangeul2set.schema.yaml"), KOREAN)
    write(os.path.join(sources, "japanese.schema.yaml"), JAPANESE)
    write(os.path.join(sources, "rime_ice.dict.yaml"), dictionary("rime_ice", pinyin_entries()))
    write(os.path.join(sources, "melt_eng.dict.yaml"), dictionary("melt_eng", english_entries()))
    write(os.path.join(sources, "hangeul2set.dict.yaml"), dictionary("hangeul2set", korean_entries()))
    write(os.path.join(sources, "japanese.dict.yaml"), dictionary("japanese", japanese_entries()))

    with tempfile.TemporaryDirectory() as user:
        build = os.path.join(folder, "build")
        os.makedirs(build)
        result = subprocess.run(["rime_deployer", "--build", user, sources, build], capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"rime_deployer failed:\n{result.stdout}\n{result.stderr}")
    # What the engine reads: the compiled schemas and tables, OpenCC's data for the switch, and the notices.
    for name in os.listdir(os.path.join(folder, "build")):
        if name.endswith(".txt"):
            os.remove(os.path.join(folder, "build", name))
    os.makedirs(os.path.join(folder, "opencc"))
    for name in ("s2t.json", "STCharacters.ocd2", "STPhrases.ocd2"):
        shutil.copy(os.path.join(OPENCC, name), os.path.join(folder, "opencc", name))
    os.makedirs(os.path.join(folder, "licenses"))
    for name, path in NOTICES.items():
        if os.path.exists(path):
            shutil.copy(path, os.path.join(folder, "licenses", name))

    with zipfile.ZipFile(options.zip + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
        for root, directories, files in os.walk(folder):
            directories.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                entry = zipfile.ZipInfo(os.path.relpath(path, options.work), date_time=(2020, 1, 1, 0, 0, 0))
                entry.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as data:
                    archive.writestr(entry, data.read())
    os.replace(options.zip + ".part", options.zip)

    with open(options.version_in, encoding="utf-8") as template:
        version = template.read().replace("@ZORVIX_RIME_HASH@", structure_hash(folder))
    write(options.version_out, version)


if __name__ == "__main__":
    main()
