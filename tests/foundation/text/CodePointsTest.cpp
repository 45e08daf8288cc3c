/*
 * Exercises UTF-16 text handled by code point: counting, stepping, encoding and decoding pairs,
 * cutting, reversing, replacing and classifying. The shared texts mix one-unit characters with
 * surrogate pairs, so that a code point index and a unit offset soon differ and a mix-up of the
 * two fails. Lone halves appear in many tables; the forward walks treat a high half and the unit
 * after it as one code point, while a lone low half stands by itself. Results that may hold such
 * halves are mostly compared as hexadecimal dumps.
 */
#include "foundation/text/CodePoints.h"
#include "tests/support/GrinningFace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// U+1F600 as a pair, a second pair U+1F601, and two lone halves.
constexpr char16_t low2 = 0xDE01;
const std::u16string grin{GrinHigh, GrinLow};
// Both pairs have the same high half, so taking the wrong one shows in the low half alone.
const std::u16string beam{GrinHigh, low2};

// "a", U+1F600, "b", U+1F601, "c": five code points in seven units.
const std::u16string mixed = u"a" + grin + u"b" + beam + u"c";

// Writes each unit as hexadecimal, since a lone half cannot be printed as text in a failure
// message.
std::string codeUnitsOf(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        // Four digits, a blank and the terminator take 6 bytes, and a 16-bit unit never needs more
        // than four digits.
        char buffer[8];
        snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

TEST(CodePointsTest, CountCodePoints)
{
    struct Case {
        std::u16string text;
        int32_t expected;
    };
    const Case cases[] = {
        {u"", 0},
        {u"abc", 3},
        {grin, 1},
        {u"a" + grin, 2},
        {mixed, 5},
        {{GrinHigh}, 1},
        {{GrinHigh, u'a'}, 1},  // a lone high surrogate swallows the next unit
        {{u'a', GrinHigh}, 2},
        {{GrinLow}, 1},
        {{GrinLow, GrinLow}, 2},
        {{GrinLow, u'a'}, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(codeUnitsOf(each.text));
        EXPECT_EQ(CountCodePoints(each.text.c_str()), each.expected);
    }
    // Null gives -1, which keeps it apart from the empty text with its count of 0.
    EXPECT_EQ(CountCodePoints(nullptr), -1);
}

TEST(CodePointsTest, NextCodePointNeverPassesTheTerminator)
{
    // The units are "a" at 0, the pair at 1 and 2, a lone high half at 3 and the terminator at 4.
    const std::u16string text = u"a" + grin + std::u16string{GrinHigh};
    const char16_t* start = text.c_str();
    EXPECT_EQ(NextCodePoint(start), start + 1);
    EXPECT_EQ(NextCodePoint(start + 1), start + 3);
    EXPECT_EQ(NextCodePoint(start + 2), start + 3); // a low half on its own
    EXPECT_EQ(NextCodePoint(start + 3), start + 4); // a high half before the terminator
    // On the terminator the pointer stays where it is, so a loop has to test for the end itself
    // and cannot rely on a null result.
    EXPECT_EQ(NextCodePoint(start + 4), start + 4);
    EXPECT_EQ(NextCodePoint(static_cast<const char16_t*>(nullptr)), nullptr);

    std::u16string writable = grin;
    EXPECT_EQ(NextCodePoint(writable.data()), writable.data() + 2);
}

TEST(CodePointsTest, DecodeSurrogatePair)
{
    struct Case {
        uint32_t value;
        uint32_t expected;
    };
    // The high half sits in the upper 16 bits and the low half in the lower 16. For 0xD83DDE00 the
    // offsets are 0x3D and 0x200, and 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600. A value from
    // 0x10000 up that is not a proper pair gives the replacement character 0xFFFD; that includes
    // 0x00010000, which is a plain code point and not a pair.
    const Case cases[] = {
        {0x41, 0x41},
        {0xFFFF, 0xFFFF},
        {0xD800, 0xD800}, // below 0x10000: not a pair form, unchanged
        {0xD83DDE00, 0x1F600},
        {0xD800DC00, 0x10000},
        {0xDBFFDFFF, 0x10FFFF},
        {0xDE00D83D, 0xFFFD}, // halves swapped
        {0xD83D0041, 0xFFFD}, // high half without a low half
        {0xD83DD83D, 0xFFFD},
        {0x0041DE00, 0xFFFD}, // low half without a high half
        {0x00010000, 0xFFFD},
        {0xFFFFFFFF, 0xFFFD},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << each.value);
        EXPECT_EQ(DecodeSurrogatePair(each.value), each.expected);
    }
}

TEST(CodePointsTest, EncodeSurrogatePair)
{
    struct Case {
        uint32_t codePoint;
        uint32_t expected;
    };
    // Values below 0x10000 pass unchanged, even the surrogate 0xDC00. For 0x10FFFF, taking off
    // 0x10000 leaves 0xFFFFF, whose upper and lower ten bits are both 0x3FF, hence 0xDBFF and
    // 0xDFFF. Beyond that the result is 0xFFFD.
    const Case cases[] = {
        {0x41, 0x41},
        {0xFFFF, 0xFFFF},
        {0xDC00, 0xDC00},
        {0x1F600, 0xD83DDE00},
        {0x10000, 0xD800DC00},
        {0x10FFFF, 0xDBFFDFFF},
        {0x110000, 0xFFFD},
        {0xFFFFFFFF, 0xFFFD},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << each.codePoint);
        EXPECT_EQ(EncodeSurrogatePair(each.codePoint), each.expected);
    }
}

TEST(CodePointsTest, EncodeAndDecodeAreInverseOverTheSupplementaryPlanes)
{
    // The step of 1015 is smaller than the 1024 code points that share a high half, so every high
    // half is met at least once. It is also odd, which makes the low halves vary from sample to
    // sample.
    for (uint32_t codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 0x3F7) {
        uint32_t pair = EncodeSurrogatePair(codePoint);
        // The range checks on both halves come first, because a round trip alone would also
        // succeed with a wrong pair form that both functions agreed on.
        ASSERT_GE(pair >> 16, 0xD800u);
        ASSERT_LE(pair >> 16, 0xDBFFu);
        ASSERT_GE(pair & 0xFFFF, 0xDC00u);
        ASSERT_LE(pair & 0xFFFF, 0xDFFFu);
        ASSERT_EQ(DecodeSurrogatePair(pair), codePoint);
    }
}

TEST(CodePointsTest, CodePointAt)
{
    struct Case {
        std::u16string text;
        int32_t index;
        int32_t expected;
    };
    // The index counts code points: index 2 of the mixed text is "b", which is unit 3. A lone half
    // reads as 0xFFFD, while -1 means that there is no such index. After a high half and "a",
    // index 1 is already past the end, as the two units form one code point.
    const Case cases[] = {
        {mixed, 0, u'a'},
        {mixed, 1, 0x1F600},
        {mixed, 2, u'b'},
        {mixed, 3, 0x1F601},
        {mixed, 4, u'c'},
        {mixed, 5, -1},
        {mixed, -1, -1},
        {u"", 0, -1},
        {{GrinLow, u'a'}, 0, 0xFFFD},  // lone low surrogate
        {{GrinLow, u'a'}, 1, u'a'},
        {{GrinLow}, 0, 0xFFFD},
        {{u'a', GrinHigh}, 1, 0xFFFD}, // lone high surrogate at the end
        {{GrinHigh, u'a'}, 0, 0xFFFD}, // lone high surrogate: one code point with its next unit
        {{GrinHigh, u'a'}, 1, -1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << codeUnitsOf(each.text) << "at " << each.index);
        EXPECT_EQ(CodePointAt(each.text.c_str(), each.index), each.expected);
    }
    EXPECT_EQ(CodePointAt(nullptr, 0), -1);
}

TEST(CodePointsTest, MidLeftRightAndToEnd)
{
    enum class Piece { mid, left, toEnd, right };
    // Only the middle piece uses both numbers; the other pieces read the first and leave the
    // second at 0.
    struct Case {
        Piece piece;
        int32_t first;
        int32_t second;
        std::u16string expected;
    };
    // A negative start is taken as 0 without shortening the count, so start -2 with count 1 still
    // gives "a". Starts at or beyond the 5 code points give an empty text, and counts that are too
    // large stop at the end.
    const Case cases[] = {
        {Piece::mid, 1, 2, grin + u"b"},
        {Piece::mid, 3, 1, beam},
        {Piece::mid, 0, 0, u""},
        {Piece::mid, 1, -1, u""},
        {Piece::mid, -2, 1, u"a"},
        {Piece::mid, 4, 5, u"c"},
        {Piece::mid, 5, 1, u""},
        {Piece::mid, 9, 1, u""},
        {Piece::left, 2, 0, u"a" + grin},
        {Piece::left, 0, 0, u""},
        {Piece::left, -1, 0, u""},
        {Piece::left, 99, 0, mixed},
        {Piece::toEnd, 3, 0, beam + u"c"},
        {Piece::toEnd, 0, 0, mixed},
        {Piece::toEnd, -1, 0, mixed},
        {Piece::toEnd, 5, 0, u""},
        {Piece::toEnd, 6, 0, u""},
        {Piece::right, 2, 0, beam + u"c"},
        {Piece::right, 4, 0, grin + u"b" + beam + u"c"},
        {Piece::right, 5, 0, mixed},
        {Piece::right, 99, 0, mixed},
        {Piece::right, 0, 0, u""},
        {Piece::right, -3, 0, u""},
    };
    const CSString text(mixed);
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(each.piece) << " " << each.first << " " << each.second);
        // The output begins with old text, so a function that returned early on an empty result
        // without clearing it would fail.
        CSString out(u"stale");
        switch (each.piece) {
        case Piece::mid: MidCodePoints(out, text, each.first, each.second); break;
        case Piece::left: LeftCodePoints(out, text, each.first); break;
        case Piece::toEnd: MidCodePointsToEnd(out, text, each.first); break;
        case Piece::right: RightCodePoints(out, text, each.first); break;
        }
        EXPECT_EQ(codeUnitsOf(out.str()), codeUnitsOf(each.expected));
        EXPECT_EQ(text.str(), mixed);
    }
}

TEST(CodePointsTest, PiecesMayBeWrittenOverTheirSource)
{
    // Source and output are the same object here, so a function that emptied its output before
    // reading the source would lose the text. Each step works on the result of the one before:
    // first the middle three code points, then the last two, then the pair alone.
    CSString text(mixed);
    MidCodePoints(text, text, 1, 3);
    EXPECT_EQ(text.str(), grin + u"b" + beam);
    RightCodePoints(text, text, 2);
    EXPECT_EQ(text.str(), u"b" + beam);
    MidCodePointsToEnd(text, text, 1);
    EXPECT_EQ(text.str(), beam);
    // One unit would end between the halves of the remaining pair, so nothing is left and the text
    // has to be set again for the reversal.
    LeftUnitsNoSplit(text, text, 1);
    EXPECT_EQ(text.str(), u"");
    text = CSString(mixed);
    ReverseCodePoints(text, text);
    EXPECT_EQ(text.str(), u"c" + beam + u"b" + grin + u"a");
}

TEST(CodePointsTest, LeftUnitsNoSplitNeverSplitsAPair)
{
    struct Case {
        std::u16string text;
        int32_t units;
        std::u16string expected;
    };
    // The limit counts units, not code points: 3 units hold "a" and the whole pair. A high half at
    // the cut is dropped even when no low half follows it, whereas a lone low half is kept.
    const Case cases[] = {
        {mixed, 0, u""},
        {mixed, -4, u""},
        {mixed, 1, u"a"},
        {mixed, 2, u"a"}, // would end on the high half
        {mixed, 3, u"a" + grin},
        {mixed, 99, mixed},
        {{u'a', GrinHigh}, 2, u"a"},
        {{u'a', GrinLow}, 2, {u'a', GrinLow}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << codeUnitsOf(each.text) << each.units);
        CSString out(u"stale");
        LeftUnitsNoSplit(out, CSString(each.text), each.units);
        EXPECT_EQ(codeUnitsOf(out.str()), codeUnitsOf(each.expected));
    }
}

TEST(CodePointsTest, ReverseKeepsEachPairInOrder)
{
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    // Turning the units round one by one would put each low half before its high half; whole code
    // points change places instead.
    const Case cases[] = {
        {u"", u""},
        {u"abc", u"cba"},
        {u"a" + grin, grin + u"a"},
        {mixed, u"c" + beam + u"b" + grin + u"a"},
        {{GrinLow, u'a'}, {u'a', GrinLow}},
        {{u'a', GrinHigh}, {GrinHigh, u'a'}},
        {{GrinHigh, u'a', u'b'}, {u'b', GrinHigh, u'a'}}, // a lone high half stays with its next unit
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(codeUnitsOf(each.text));
        CSString out(u"stale");
        ReverseCodePoints(out, CSString(each.text));
        EXPECT_EQ(codeUnitsOf(out.str()), codeUnitsOf(each.expected));
    }
}

TEST(CodePointsTest, CodePointToString)
{
    struct Case {
        uint32_t codePoint;
        std::u16string expected;
    };
    // Up to 0xFFFF the result is one unit, above that a pair, and past 0x10FFFF the single unit
    // 0xFFFD. Inner braces around numbers list the units of the expected string.
    const Case cases[] = {
        {u'A', u"A"},
        {0xFFFF, {0xFFFF}},
        {0x1F600, grin},
        {0x10FFFF, {0xDBFF, 0xDFFF}},
        {0x110000, {0xFFFD}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << each.codePoint);
        CSString out(u"stale");
        CodePointToString(out, each.codePoint);
        EXPECT_EQ(codeUnitsOf(out.str()), codeUnitsOf(each.expected));
    }
}

TEST(CodePointsTest, ReplaceCodePointAt)
{
    struct Case {
        int32_t index;
        uint32_t codePoint;
        std::u16string expected;
    };
    const std::u16string text = u"a" + grin + u"b";
    // The text has three code points in four units, so a replacement may change its length: "x"
    // for the pair leaves three units, and a pair for "b" makes five. An index past the end
    // appends without filling the gap. The literal in the last row is split because "b" would
    // otherwise be read as a further hexadecimal digit.
    const Case cases[] = {
        {0, u'x', u"x" + grin + u"b"},
        {1, u'x', u"axb"},
        {2, 0x1F601, u"a" + grin + beam},
        {1, 0x1F601, u"a" + beam + u"b"},
        {3, u'c', u"a" + grin + u"bc"}, // at the count: appended
        {10, 0x1F601, text + beam},
        {1, 0x110000, u"a\xFFFD" u"b"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.index << " " << std::hex << each.codePoint);
        // The replacement works in place, so each case starts from its own copy.
        CSString changed(text);
        ReplaceCodePointAt(changed, each.index, each.codePoint);
        EXPECT_EQ(codeUnitsOf(changed.str()), codeUnitsOf(each.expected));
    }
}

TEST(CodePointsTest, ClassTests)
{
    struct Case {
        uint32_t codePoint;
        bool space, alpha, asciiDigit, digit, alnum, upper, lower;
    };
    // In each row the alphanumeric answer is true exactly when the alphabetic or the digit answer
    // is. The three rows beyond 0xFFFF come out as alphabetic without case or digit value, even
    // the face U+1F600.
    const Case cases[] = {
        {u' ', true, false, false, false, false, false, false},
        {u'\t', true, false, false, false, false, false, false},
        {u'a', false, true, false, false, true, false, true},
        {u'Q', false, true, false, false, true, true, false},
        {0x00E9, false, true, false, false, true, false, true}, // e acute
        {u'7', false, false, true, true, true, false, false},
        {0x0663, false, false, false, true, true, false, false}, // Arabic-Indic three
        {u'_', false, false, false, false, false, false, false},
        {0x1F600, false, true, false, false, true, false, false},
        {0x10400, false, true, false, false, true, false, false}, // a capital beyond 0xFFFF: no case
        {0x1D7CE, false, true, false, false, true, false, false}, // a digit beyond 0xFFFF: no digit
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << each.codePoint);
        EXPECT_EQ(IsSpaceCodePoint(each.codePoint), each.space);
        EXPECT_EQ(IsAlphaCodePoint(each.codePoint), each.alpha);
        EXPECT_EQ(IsAsciiDigitCodePoint(each.codePoint), each.asciiDigit);
        EXPECT_EQ(IsDigitCodePoint(each.codePoint), each.digit);
        EXPECT_EQ(IsAlnumCodePoint(each.codePoint), each.alnum);
        EXPECT_EQ(IsUpperCodePoint(each.codePoint), each.upper);
        EXPECT_EQ(IsLowerCodePoint(each.codePoint), each.lower);
    }
}

} // namespace
