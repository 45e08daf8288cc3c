// The designer text reader: lines cut into tokens as the designers wrote
// them, values converted as numbers, flags, texts, GUIDs and references.
#include "database/designimport/DSRParser.h"

#include "database/designimport/DSXReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the text to the parser as raw bytes, so no file is needed. No line is current yet: a test
// calls nextLine() before it reads a value.
DSRParser parserOf(const std::string& text)
{
    DSRParser parser;
    parser.openBytes(std::vector<uint8_t>(text.begin(), text.end()));
    return parser;
}

// When read is false, value is what the caller's variable must still hold.
struct StringCase {
    const char* line;
    bool read;
    const char16_t* value;
};

class DesignTextStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(DesignTextStrings, ReadAsTheDesignerWroteThem)
{
    const StringCase& given = GetParam();
    DSRParser parser = parserOf(given.line);
    CString key;
    // nextLine() yields the key and leaves the value for the read call that follows. Even for
    // Caption="Orders", without spaces, the key is just Caption.
    ASSERT_TRUE(parser.nextLine(key));
    EXPECT_EQ(key, u"Caption");
    // Filled beforehand to show that a failed read leaves the variable alone, while an empty text
    // "" does replace it.
    CString value(u"kept");
    EXPECT_EQ(parser.readString(value), given.read);
    EXPECT_EQ(value, CString(given.value));
}

// White space of either kind separates the tokens, and the carriage return before a line's end
// does not reach the value. The unclosed text keeps its quote, as StripQuotes() also leaves a lone
// quote in place.
INSTANTIATE_TEST_SUITE_P(Values, DesignTextStrings,
    ::testing::Values(StringCase{"Caption   =   \"Orders\"\n", true, u"Orders"},
        // One space between the words, however many stood there.
        StringCase{"Caption = \"Orders  by   country\"\n", true, u"Orders by country"},
        StringCase{"Caption = \"\"\n", true, u""},
        // Without quotes only the first word.
        StringCase{"Caption = Orders by\n", true, u"Orders"},
        // A key joined to its "=" and value: the value is dropped.
        StringCase{"Caption=\"Orders\"\n", false, u"kept"},
        StringCase{"Caption =\n", false, u"kept"},
        // A quote that never closes runs to the end of the line.
        StringCase{"Caption = \"open text\n", true, u"\"open text"},
        StringCase{"\tCaption\t=\t\"Tabs\"\r\n", true, u"Tabs"}));

struct FlagCase {
    const char* token;
    bool value;
};

class DesignFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DesignFlags, ReadAsTrueOrFalse)
{
    // The temporary CString lives until the end of the statement, so the view into it stays valid
    // during the call.
    EXPECT_EQ(DesignFlag(CString::FromUtf8(GetParam().token).view()), GetParam().value) << GetParam().token;
}

// Words compare without regard to case, and of the words here only "true" is true. A number is
// true if its low 16 bits are not zero: 65537 leaves 1.
INSTANTIATE_TEST_SUITE_P(Tokens, DesignFlags,
    ::testing::Values(FlagCase{"True", true}, FlagCase{"TRUE", true}, FlagCase{"-1", true}, FlagCase{"1", true},
        FlagCase{"0", false}, FlagCase{"False", false}, FlagCase{"fAlSe", false}, FlagCase{"yes", false},
        // Kept in 16 bits: 65536 is 0.
        FlagCase{"65536", false}, FlagCase{"65537", true}));

struct NumberCase {
    const char* token;
    int32_t value;
};

class DesignNumbers : public ::testing::TestWithParam<NumberCase> {};

// Digits read before the stop still count, so "12ab" is 12. Without a leading digit the result is
// 0, which cannot be told from a real 0.
TEST_P(DesignNumbers, StopAtTheFirstCharacterThatIsNoDigit)
{
    EXPECT_EQ(DesignNumber(CString::FromUtf8(GetParam().token).view()), GetParam().value) << GetParam().token;
}

// Values out of range stop at the 32-bit limits instead of wrapping. "&H80000005&" gives 0 because
// its first character is no digit, although the decimal -2147483643 has the same bits. The lowest
// value is written as a subtraction since 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Tokens, DesignNumbers,
    ::testing::Values(NumberCase{"1440", 1440}, NumberCase{"-2147483643", -2147483643}, NumberCase{"+12", 12},
        NumberCase{"12ab", 12}, NumberCase{"ab", 0}, NumberCase{"", 0}, NumberCase{"99999999999", 2147483647},
        NumberCase{"-99999999999", -2147483647 - 1}, NumberCase{"&H80000005&", 0}));

TEST(DesignTextReader, ReadsFloatingPointAndShortValues)
{
    EXPECT_DOUBLE_EQ(DesignDouble(u"8.25"), 8.25);
    // The exponent is read too, and reading stops at the x: -1.5 times 100.
    EXPECT_DOUBLE_EQ(DesignDouble(u"-1.5e2x"), -150.0);
    EXPECT_DOUBLE_EQ(DesignDouble(u"pt"), 0.0);
    EXPECT_DOUBLE_EQ(DesignDouble(u"1e999"), 0.0) << "a value out of range reads as none";
    DSRParser parser = parserOf("Size = 70000\n");
    CString key;
    ASSERT_TRUE(parser.nextLine(key));
    int16_t value = 0;
    ASSERT_TRUE(parser.readShort(value));
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(value, static_cast<int16_t>(70000 & 0xFFFF));
}

// The first three groups are stored low byte first, so 78E93846 becomes 46 38 E9 78; the last
// eight bytes keep the order in which they are written.
TEST(DesignTextReader, ReadsTheDataReportDesignerGuidInItsStoredByteOrder)
{
    // What uuid.UUID('78E93846-85FD-11D0-8487-00A0C90DC8A9').bytes_le gives.
    const std::vector<uint8_t> expected
        = {0x46, 0x38, 0xE9, 0x78, 0xFD, 0x85, 0xD0, 0x11, 0x84, 0x87, 0x00, 0xA0, 0xC9, 0x0D, 0xC8, 0xA9};
    // Braces, quotes and the case of the letters make no difference to the result.
    for (const char* line : {"Begin {78E93846-85FD-11D0-8487-00A0C90DC8A9} DataReport1\n",
             "Begin 78E93846-85FD-11D0-8487-00A0C90DC8A9 DataReport1\n",
             "Begin \"{78e93846-85fd-11d0-8487-00a0c90dc8a9}\" DataReport1\n"}) {
        DSRParser parser = parserOf(line);
        CString key;
        ASSERT_TRUE(parser.nextLine(key));
        GUID guid;
        ASSERT_TRUE(parser.readGuid(guid)) << line;
        EXPECT_EQ(GuidBytes(guid), expected) << line;
        CString name;
        // readGuid() takes just its own token, so the name is the next word of the same line.
        ASSERT_TRUE(parser.readWord(name));
        EXPECT_EQ(name, u"DataReport1");
    }
    // Another GUID, checked against the same rule.
    GUID other;
    ASSERT_TRUE(DesignGuid(u"{00020430-0000-0000-C000-000000000046}", other));
    EXPECT_EQ(GuidBytes(other), (std::vector<uint8_t>{0x30, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x46}));
}

TEST(DesignTextReader, RefusesGuidsThatAreNotWhole)
{
    GUID guid;
    // In turn: a last group one digit short, no text, letters that are not hexadecimal, and quotes
    // with nothing between them.
    for (const char16_t* token : {u"{78E93846-85FD-11D0-8487-00A0C90DC8A}", u"", u"{zzE93846-85FD-11D0-8487-00A0C90DC8A9}",
             u"\"\""}) {
        EXPECT_FALSE(DesignGuid(token, guid)) << CString(token).ToUtf8();
    }
}

struct ReferenceCase {
    const char* line;
    const char16_t* file;
    uint32_t offset;
};

class DesignReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(DesignReferences, NameTheFileAndTheBlock)
{
    DSRParser parser = parserOf(GetParam().line);
    CString key;
    ASSERT_TRUE(parser.nextLine(key));
    DSXReference reference;
    ASSERT_TRUE(parser.readBinaryRef(reference));
    EXPECT_TRUE(reference.isPresent());
    // The name keeps its quotes as they stood in the line.
    EXPECT_EQ(reference.getFileName(), CString(GetParam().file));
    EXPECT_EQ(reference.getOffset(), GetParam().offset);
}

// Offsets are hexadecimal: 1A0 is 416. A missing offset and one too large for 32 bits both give
// 0xFFFFFFFF, so the offset alone does not tell them apart. The path with a drive letter must be
// split at its last colon; the first would leave only "C as the file.
INSTANTIATE_TEST_SUITE_P(Values, DesignReferences,
    ::testing::Values(ReferenceCase{"Bindings = \"DataReport1.dsx\":0000\n", u"\"DataReport1.dsx\"", 0},
        ReferenceCase{"Picture = \"DataReport1.dsx\":1A0\n", u"\"DataReport1.dsx\"", 0x1A0},
        ReferenceCase{"Picture = \"DataReport1.dsx\"\n", u"\"DataReport1.dsx\"", 0xFFFFFFFFu},
        ReferenceCase{"Picture = x:FFFFFFFFFF\n", u"x", 0xFFFFFFFFu},
        ReferenceCase{"Picture = \"C:\\Designs\\Report.dsx\":2C\n", u"\"C:\\Designs\\Report.dsx\"", 0x2C}));

TEST(DesignTextReader, ReadsALongLineInPiecesOf1023Bytes)
{
    std::string line = "Caption = \"";
    // Pads the line to exactly 1500 bytes, of which the key, the equals sign and the opening quote
    // take 11.
    line += std::string(1500 - line.size(), 'a');
    const std::string text = line + "\nNext = 1\n";
    DSRParser parser = parserOf(text);
    CString key;
    ASSERT_TRUE(parser.nextLine(key));
    EXPECT_EQ(key, u"Caption");
    CString first;
    ASSERT_TRUE(parser.readString(first));
    EXPECT_EQ(first.GetLength(), 1023 - 11 + 1) << "the first piece: its opening quote and 1012 letters";
    ASSERT_TRUE(parser.nextLine(key));
    // The remaining 477 letters come back as a line of their own, and having no equals sign they
    // are all key.
    EXPECT_EQ(key.ToUtf8(), std::string(1500 - 1023, 'a')) << "the rest, from the 1024th byte on";
    ASSERT_TRUE(parser.nextLine(key));
    EXPECT_EQ(key, u"Next");
    EXPECT_FALSE(parser.nextLine(key));
}

// False from nextLine() does not mean that the text is used up. After a blank line the next call
// goes on with the following block, so a caller needs its own way to know the end.
TEST(DesignTextReader, ABlankLineReadsAsTheEndOfItsBlock)
{
    DSRParser parser = parserOf("A = 1\n   \t \nB = 2\n");
    CString key;
    ASSERT_TRUE(parser.nextLine(key));
    EXPECT_FALSE(parser.nextLine(key));
    ASSERT_TRUE(parser.nextLine(key));
    EXPECT_EQ(key, u"B");
    EXPECT_FALSE(parser.nextLine(key));
}

TEST(DesignTextReader, MatchesNumberedKeys)
{
    DSRParser parser = parserOf("SectionCode12 = 4\nSectionCode = 4\nItemType-3 = 4\nOther = 1\n");
    CString key;
    int16_t number = -1;
    // Matching works on the key of the last nextLine(), so each line has to be fetched before it
    // is tested.
    ASSERT_TRUE(parser.nextLine(key));
    ASSERT_TRUE(parser.matchNumberedKey(u"SectionCode", number));
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(parser.nextLine(key));
    ASSERT_TRUE(parser.matchNumberedKey(u"SectionCode", number));
    // Without digits the number is set to 0 and does not keep the 12 of the line before.
    EXPECT_EQ(number, 0);
    ASSERT_TRUE(parser.nextLine(key));
    ASSERT_TRUE(parser.matchNumberedKey(u"ItemType", number));
    EXPECT_EQ(number, -3);
    ASSERT_TRUE(parser.nextLine(key));
    // The start of the key is enough: "Oth" matches "Other". A match therefore does not prove that
    // the rest of the key is a number.
    ASSERT_TRUE(parser.matchNumberedKey(u"Oth", number));
    EXPECT_EQ(number, 0) << "no digit behind the prefix";
    EXPECT_FALSE(parser.matchNumberedKey(u"other", number)) << "case counts";
    // Matching uses up nothing of the line; its value is still there to read.
    EXPECT_TRUE(parser.hasValue());
}

TEST(DesignTextReader, StripsOnlyBetweenTwoQuotes)
{
    EXPECT_EQ(StripQuotes(u"\"a b\""), CString(u"a b"));
    // Text outside the two quotes is dropped along with them.
    EXPECT_EQ(StripQuotes(u"x\"a\"y"), CString(u"a"));
    EXPECT_EQ(StripQuotes(u"\"a"), CString(u"\"a"));
    EXPECT_EQ(StripQuotes(u"plain"), CString(u"plain"));
}

} // namespace
