// The codec's surrogate arithmetic and its kept-surrogate form of UTF-8.
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UtfCodecTest, SurrogateKindsAndTheirEdges)
{
    // The rows stand on both sides of each edge: 0xD7FF and 0xE000 lie just outside the range,
    // 0xDBFF and 0xDC00 where high turns into low. 0x1D800 has the low 16 bits of 0xD800, so a
    // test that narrowed its argument to char16_t would wrongly accept it.
    struct Case {
        char32_t unit;
        bool high;
        bool low;
    } const cases[] = {
        {0xD7FF, false, false},
        {0xD800, true, false},
        {0xDBFF, true, false},
        {0xDC00, false, true},
        {0xDFFF, false, true},
        {0xE000, false, false},
        {0x1D800, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(each.unit));
        EXPECT_EQ(IsHighSurrogate(each.unit), each.high);
        EXPECT_EQ(IsLowSurrogate(each.unit), each.low);
        EXPECT_EQ(IsSurrogate(each.unit), each.high || each.low);
    }
}

TEST(UtfCodecTest, PairsComposeAndSplit)
{
    // For 0x1F600, taking off 0x10000 leaves 0xF600; its upper ten bits, 0x3D, give 0xD83D and its
    // lower ten, 0x200, give 0xDE00. The last two rows show the carry: 0x103FF fills the low half,
    // and one more moves the high half on to 0xD801.
    struct Case {
        char32_t codePoint;
        char16_t high;
        char16_t low;
    } const cases[] = {
        {0x10000, 0xD800, 0xDC00},
        {0x1F600, 0xD83D, 0xDE00},
        {0x10FFFF, 0xDBFF, 0xDFFF},
        {0x103FF, 0xD800, 0xDFFF},
        {0x10400, 0xD801, 0xDC00},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<uint32_t>(each.codePoint));
        EXPECT_EQ(HighSurrogateOf(each.codePoint), each.high);
        EXPECT_EQ(LowSurrogateOf(each.codePoint), each.low);
        EXPECT_EQ(ComposeSurrogatePair(each.high, each.low), each.codePoint);
    }
    // Only index 1 has a high unit with a low one right behind it. Index 2 is the low half of that
    // pair, index 3 is a high unit followed by 'b', and index 5 is a low unit at the end of the
    // text.
    const std::u16string text = {u'a', 0xD83D, 0xDE00, 0xD83D, u'b', 0xDE00};
    const bool starts[] = {false, true, false, false, false, false};
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(StartsSurrogatePair(text, i), starts[i]) << i;
}

// The encoder writes through a bare pointer and returns how many bytes it wrote, so the buffer is
// made for the longest possible result first and cut to the real length afterwards.
std::vector<uint8_t> encodeKept(const std::u16string& text)
{
    std::vector<uint8_t> out(text.size() * MaxUtf8BytesPerUnit);
    out.resize(EncodeUtf8KeepingSurrogates(text.data(), text.size(), out.data()));
    return out;
}

// One unit for each byte is room enough: sequences of one to three bytes give one unit and four
// bytes give two. The returned count is also what shows how far decoding got before an ill-formed
// sequence.
std::u16string decodeKept(const std::vector<uint8_t>& bytes)
{
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeUtf8KeepingSurrogates(bytes.data(), bytes.size(), out.data()));
    return out;
}

TEST(UtfCodecTest, KeptFormEncodesLoneSurrogatesOnTheirOwn)
{
    // A surrogate is joined only with a fitting partner right after it. In {0xD83D, 0xD83D,
    // 0xDE00} the first unit is followed by another high one and becomes three bytes of its own,
    // while the second and third make one four-byte sequence. A low unit before a high one stays
    // two separate sequences.
    struct Case {
        std::u16string text;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {u"", {}},
        {u"Az", {0x41, 0x7A}},
        {u"\u00E9\u20AC", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0xD800}, {0xED, 0xA0, 0x80}},
        {{0xDFFF, u'x'}, {0xED, 0xBF, 0xBF, 0x78}},
        {{u'x', 0xDBFF}, {0x78, 0xED, 0xAF, 0xBF}},
        {{0xDE00, 0xD83D}, {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}},
        {{0xD83D, 0xD83D, 0xDE00}, {0xED, 0xA0, 0xBD, 0xF0, 0x9F, 0x98, 0x80}},
        {{u'a', 0}, {0x61, 0x00}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "units " << each.text.size() << " first "
                                        << (each.text.empty() ? 0 : static_cast<int>(each.text[0])));
        EXPECT_EQ(encodeKept(each.text), each.bytes);
        // The way back must give the same units, lone surrogates and the embedded zero included,
        // so this form loses nothing that the strict one would replace.
        EXPECT_EQ(decodeKept(each.bytes), each.text);
    }
}

TEST(UtfCodecTest, KeptFormStopsAtTheFirstIllFormedSequence)
{
    // What was decoded before the bad sequence is kept and nothing after it is looked at: the 0x62
    // behind 0xFF does not appear in the result. In the last row the encoded surrogate is
    // accepted, and only the cut-off 0xED behind it ends the text.
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string text;
    } const cases[] = {
        {{0x61, 0xFF, 0x62}, u"a"},
        {{0x61, 0xC0, 0xAF}, u"a"},             // overlong
        {{0x61, 0xE0, 0x9F, 0xBF}, u"a"},       // overlong three-byte form
        {{0x61, 0xF0, 0x8F, 0xBF, 0xBF}, u"a"}, // overlong four-byte form
        {{0x61, 0xF4, 0x90, 0x80, 0x80}, u"a"}, // above 0x10FFFF
        {{0x61, 0xE2, 0x82}, u"a"},             // cut off
        {{0x61, 0xE2, 0x41, 0xAC}, u"a"},       // not a continuation
        {{0x61, 0x80}, u"a"},                   // a continuation alone
        {{0xED, 0xA0, 0x80, 0xED}, {0xD800}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "bytes " << each.bytes.size());
        EXPECT_EQ(decodeKept(each.bytes), each.text);
    }
}

TEST(UtfCodecTest, StrictFormReplacesWhatTheKeptFormKeeps)
{
    // In strict UTF-8 the byte after 0xED may not exceed 0x9F, so 0xA0 cannot continue it. Each of
    // the three bytes is then replaced on its own, which gives three replacement characters and
    // not one for the whole sequence.
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), u"\ufffd\ufffd\ufffd");
    // The literal is split before "b" because a hex escape takes in as many hex digits as follow;
    // unsplit, the last escape would be read as \xbdb.
    EXPECT_EQ(ToUtf8(std::u16string{u'a', 0xDE00, u'b'}), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(ToUtf8(std::u16string{0xD83D, 0xDE00}), "\xf0\x9f\x98\x80");
    EXPECT_EQ(FromUtf8("\xf4\x90\x80\x80"), u"\ufffd\ufffd\ufffd\ufffd");
}

// One sequence at a time, as a reader that shows stray bytes takes them.
TEST(UtfCodecTest, OneStrictSequenceIsItsCodePointAndLength)
{
    // A length of 0 stands for an ill-formed or cut-off sequence. Bytes behind a complete one are
    // not counted: E2 80 AE gives 0x2000 + 0x00 + 0x2E = 0x202E with length 3, whatever the fourth
    // byte is.
    struct Case {
        std::vector<uint8_t> bytes;
        char32_t code;
        size_t length;
    } const cases[] = {
        {{0x41, 0x42}, 0x41, 1},
        {{0xC2, 0x9B}, 0x9B, 2},
        {{0xE2, 0x80, 0xAE, 0x41}, 0x202E, 3},
        {{0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 4},
        {{0xC1, 0x9B}, 0, 0},             // overlong
        {{0xED, 0xA0, 0x80}, 0, 0},       // an encoded surrogate
        {{0xE2, 0x80}, 0, 0},             // cut off
        {{0x80, 0x41}, 0, 0},             // a continuation alone
        {{0xF4, 0x90, 0x80, 0x80}, 0, 0}, // above 0x10FFFF
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "bytes " << each.bytes.size() << " first " << int{each.bytes[0]});
        const Utf8Sequence sequence = DecodeUtf8Sequence(each.bytes.data(), each.bytes.size());
        EXPECT_EQ(sequence.length, each.length);
        // The code is compared only when a sequence was found; callers have to look at the length
        // first, as the test asks nothing of the code beside a zero length.
        if (each.length) {
            EXPECT_EQ(sequence.code, each.code);
        }
    }
}

// A run of ASCII at the start is copied as is; whatever follows it is
// converted as it would be alone, at every length of the run and after it.
TEST(UtfCodecTest, AnAsciiRunHandsOverToTheConversionAtEveryLength)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    } const cases[] = {
        {u"", ""},
        {u"\u007f", "\x7f"},
        {u"\u0080", "\xc2\x80"},
        {u"é", "\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {std::u16string{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
        {std::u16string{0xD83D}, "\xef\xbf\xbd"}, // a lone high surrogate is replaced
        {std::u16string{0xDE00}, "\xef\xbf\xbd"},
    };
    // Runs from 0 to 40 end on and between multiples of 8, 16 and 32, the places where a copy made
    // in blocks would have to hand over to the conversion of single characters.
    for (size_t run = 0; run <= 40; ++run) {
        std::u16string asciiText;
        std::string asciiBytes;
        for (size_t k = 0; k < run; ++k) {
            // Even positions count up from 0x20 and odd ones down from 0x7E, reaching 0x46 and
            // 0x58 at the longest run. All stay ASCII, and neighbours differ, so a shifted or
            // repeated block shows in the comparison.
            asciiText.push_back(static_cast<char16_t>(k % 2 ? 0x7F - k : 0x20 + k));
            asciiBytes.push_back(static_cast<char>(asciiText.back()));
        }
        for (const Case& each : cases) {
            SCOPED_TRACE(testing::Message() << "run " << run << ", case " << (&each - cases));
            EXPECT_EQ(ToUtf8(asciiText + each.text + u"z"), asciiBytes + each.bytes + "z");
            EXPECT_EQ(ToUtf8(asciiText + each.text), asciiBytes + each.bytes);
            // A lone surrogate was written as the bytes of U+FFFD, so reading gives that character
            // and not the unit. The mask keeps the top five bits, which are those of 0xD800 for
            // both 0xD83D and 0xDE00; the size check leaves out the proper pair.
            const std::u16string strict = each.text.size() == 1 && (each.text[0] & 0xF800) == 0xD800
                                              ? u"\ufffd"
                                              : each.text;
            EXPECT_EQ(FromUtf8(asciiBytes + each.bytes + "z"), asciiText + strict + u"z");
        }
        // Bytes that start no sequence right after the run: one replacement each.
        EXPECT_EQ(FromUtf8(asciiBytes + "\x80\xff" + "q"), asciiText + u"\ufffd\ufffd" + u"q");
        // A sequence cut off by the end of the input gives one replacement for each of its bytes,
        // here two, and not a single one for the started sequence.
        EXPECT_EQ(FromUtf8(asciiBytes + "\xe2\x82"), asciiText + u"\ufffd\ufffd");
    }
}

} // namespace
