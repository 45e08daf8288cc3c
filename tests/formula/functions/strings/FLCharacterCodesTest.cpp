// Chr and Asc through the formula code page: the single bytes of
// windows-1252 and the lead and trail bytes of the double-byte Shift-JIS
// page, and the setting that chooses between them.
#include "tests/formula/functions/BuiltInCallFixture.h"

#include "formula/functions/strings/FLCharacterCodes.h"
#include "formula/functions/strings/FLFormulaCodePage.h"

namespace {

using builtintest::BuiltInCallTest;

// Function ids, the numbers by which run() finds the functions.
constexpr uint16_t Chr = 180, Asc = 182;

class FLCharacterCodesTest : public BuiltInCallTest {
protected:
    // The code page is a setting outside the fixture, so a test that changed it would otherwise
    // pass it on to the next one.
    void TearDown() override
    {
        ASSERT_EQ(SetFormulaCodePage(FLDefaultFormulaCodePage), Status::Ok);
        BuiltInCallTest::TearDown();
    }
    // A failed call gives a marker text, so the comparison fails with a message and no null
    // pointer is read.
    CString chr(double code)
    {
        FLEvalValue* result = run(Chr, {number(code)});
        return result ? result->text : CString(u"<no result>");
    }
    double asc(const CString& text) { return trueValue(run(Asc, {string(text)})); }
};

struct CharacterCodeCase {
    uint32_t code;
    const char16_t* text;
};

TEST_F(FLCharacterCodesTest, Windows1252IsTheDefault)
{
    EXPECT_EQ(GetFormulaCodePage(), 1252u);
    // Codes 128 and 150 differ from the characters' Unicode values (the euro sign is U+20AC), so
    // the code page must really be applied.
    const CharacterCodeCase cases[] = {{65, u"A"}, {128, u"€"}, {150, u"–"}, {233, u"é"}, {255, u"ÿ"}, {32, u" "}};
    for (const CharacterCodeCase& item : cases) {
        EXPECT_EQ(chr(item.code), CString(item.text)) << item.code;
        EXPECT_DOUBLE_EQ(asc(item.text), item.code) << item.code;
    }
    EXPECT_EQ(chr(0), CString());
    // 321 is 0x141, whose low byte 0x41 is "A".
    EXPECT_EQ(chr(256 + 65), CString(u"A")) << "no lead bytes: the low byte alone";
    EXPECT_DOUBLE_EQ(asc(u""), 0);
    EXPECT_DOUBLE_EQ(asc(u"éa"), 233) << "the first character only";
    EXPECT_DOUBLE_EQ(asc(u"日"), '?') << "a character the page lacks";
}

TEST_F(FLCharacterCodesTest, DoubleByteCodePageUsesLeadAndTrailBytes)
{
    ASSERT_EQ(SetFormulaCodePage(932), Status::Ok);
    // あ is 0x82A0, 日 0x93FA; the half-width katakana ｱ is the single byte 0xB1.
    const CharacterCodeCase cases[] = {{0x82A0, u"あ"}, {0x93FA, u"日"}, {0xB1, u"ｱ"}, {65, u"A"}};
    for (const CharacterCodeCase& item : cases) {
        EXPECT_EQ(chr(item.code), CString(item.text)) << item.code;
        EXPECT_DOUBLE_EQ(asc(item.text), item.code) << item.code;
    }
    // The page given as an argument decides here: the second call uses 1252 while the setting is
    // still 932.
    EXPECT_EQ(CharacterOfCode(CodeOfCharacter(u"本", 932), 932), CString(u"本"));
    EXPECT_EQ(CharacterOfCode(0x82A0, 1252), CString(u"\u00A0")) << "in windows-1252 the low byte 0xA0 alone";
}

TEST_F(FLCharacterCodesTest, CodesOutsideTheRangeAndUnsuitableCodePages)
{
    // Below the range, one above 65535, and not a whole number.
    for (double code : {-1.0, 65536.0, 2.5}) {
        EXPECT_EQ(run(Chr, {number(code)}), nullptr);
        EXPECT_EQ(errorCode(), 29313u) << code;
    }
    // A refused page must leave the setting as it was.
    for (UINT codePage : {65001u, 50220u, 0u, 4242u}) {
        EXPECT_EQ(SetFormulaCodePage(codePage), Status::NotSupported) << codePage;
        EXPECT_EQ(GetFormulaCodePage(), 1252u);
    }
    // The same byte 0xC0 is "À" in windows-1252.
    ASSERT_EQ(SetFormulaCodePage(1251), Status::Ok);
    EXPECT_EQ(chr(0xC0), CString(u"А")) << "Cyrillic capital A";
}

} // namespace
