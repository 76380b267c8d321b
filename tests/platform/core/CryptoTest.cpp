/*
 * Compares digests, key derivation and Base64 with fixed answers, and a random identifier with its
 * pattern.
 */
#include "platform/core/Crypto.h"

#include <gmock/gmock.h>

namespace {

using namespace platform::crypto;

TEST(Crypto, GivesThePublishedTestVectors) {
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(Pbkdf2Sha256("passwd", "salt", 1, 16)), "554dd37fe6a9693b2cee02541a3cf978");
    // The value differs each time, so only its form is checked: version digit 4, then a variant
    // digit of 8, 9, a or b.
    EXPECT_THAT(NewUuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(Crypto, Base64IsStrict) {
    for (const auto& [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xFF", "Zm9v/w=="}}) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    // In turn: padding left out, too much padding, nothing but padding, data after padding, and a
    // space.
    for (const char* bad : {"Zg", "Z===", "====", "Zg=a", "Zm 9"}) EXPECT_FALSE(FromBase64(bad)) << bad;
}

}  // namespace
