/*
 * Feeds short RTF texts to ImportRtfText and compares what lands in a text definition: paragraphs,
 * runs, fonts, colours, indents, spacing and tab stops. The fixture holds one definition per test,
 * and the imports of a test write into it in turn, so a later case also shows that an accepted
 * text replaces the earlier one. Most bodies are wrapped by rtfWith, which puts a shared font and
 * colour table in front. The results are read back through small helpers that flatten a paragraph
 * to a string or hand out a single run.
 */
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RtfReader.h"
#include "objects/text/TextImport.h"
#include "tests/objects/text/TextTestSupport.h"

#include <string>

using namespace texttest;

namespace {

class RtfImportTest : public TextTest {
protected:
    // The base set-up comes first; fonts() then gives the report a font manager if it has none,
    // before an import runs against that report.
    void SetUp() override
    {
        TextTest::SetUp();
        fonts();
    }
    // Gives back the use that the initialiser of m_definition took.
    ~RtfImportTest() override { m_definition->release(); }

    // The string_view carries the length and picks the overload for bytes; the last test calls the
    // overload for wide text directly.
    uint32_t import(const std::string& rtf) { return ImportRtfText(std::string_view(rtf), *m_definition, m_report.definition); }
    // Dereferences unchecked, so the tests settle the paragraph count or the texts before they
    // rely on an index.
    RDParagraph& paragraph(int32_t index) { return *m_definition->getParagraph(index); }
    // Joins the runs of a paragraph, so a change of format inside it does not show: "second " and
    // a bold "bold" read as "second bold". An empty paragraph yields an empty string and keeps its
    // place in the list.
    std::vector<std::u16string> paragraphTexts()
    {
        std::vector<std::u16string> result;
        for (int32_t p = 0; p < m_definition->getParagraphCount(); ++p) {
            std::u16string joined;
            for (const std::u16string& run : texts(paragraph(p)))
                joined += run;
            result.push_back(joined);
        }
        return result;
    }
    RDParagraphElement& element(int32_t p, int32_t e) { return *paragraph(p).getElement(e); }

    // Runs when the fixture is constructed, before SetUp, and takes a use at once so that the
    // definition is held for the whole test.
    RDTextDefinition* m_definition = [] {
        auto* definition = new RDTextDefinition;
        definition->addUse();
        return definition;
    }();
};

// Opens the document group and leaves it open for rtfWith to close. Font 0, Liberation Sans, is
// the default through \deff0. The colour table starts with an empty entry, so index 0 is the
// automatic colour, 1 is red and 2 is the blue.
const char* const FontTable = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Liberation Sans;}{\f1\froman\fcharset0 Liberation Serif;}})"
                              R"({\colortbl;\red255\green0\blue0;\red0\green128\blue255;})";

std::string rtfWith(const std::string& body)
{
    return std::string(FontTable) + body + "}";
}

TEST_F(RtfImportTest, ParagraphsFollowTheParagraphMarks)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::vector<std::u16string> paragraphs;
    };
    const Case cases[] = {
        {"two paragraphs", rtfWith(R"(one\par two)"), {u"one", u"two"}},
        {"a final mark adds no paragraph", rtfWith(R"(one\par two\par)"), {u"one", u"two"}},
        {"an empty paragraph between", rtfWith(R"(one\par\par two)"), {u"one", u"", u"two"}},
        {"an empty text gives one empty paragraph", "", {u""}},
        {"an empty document gives one empty paragraph", rtfWith(""), {u""}},
        {"escaped braces and backslash", rtfWith(R"(a\{b\}c\\d)"), {u"a{b}c\\d"}},
        {"hex bytes in the code page", rtfWith(R"(caf\'e9 \'80)"), {u"caf\u00e9 \u20ac"}},
        {"a Cyrillic font's bytes", R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 X;}}\f0 \'c0\'c1})", {u"\u0410\u0411"}},
        {"a double-byte code page", R"({\rtf1\ansi\ansicpg932 \'82\'a0})", {u"\u3042"}},
        {"unicode with a fallback", rtfWith(R"(\u8364?x\uc2\u8364\'80\'80y)"), {u"\u20acx\u20acy"}},
        {"negative unicode", rtfWith(R"(\u-4064?)"), {u"\uf020"}},
        {"symbols", rtfWith(R"(a\~b\emdash c\tab d)"), {u"a\u00a0b\u2014c\td"}},
        {"skipped destinations", rtfWith(R"({\*\unknown hidden}{\info{\title T}}{\stylesheet{\s0 Normal;}}shown)"),
            {u"shown"}},
        {"a field's result is kept, its instruction not",
            rtfWith(R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})"), {u"link"}},
        {"a backslash before a line end ends the paragraph", rtfWith("one\\\ntwo"), {u"one", u"two"}},
        {"line ends in the text are not text", rtfWith("on\r\ne"), {u"one"}},
        {"a run ends at its line break", rtfWith(R"(before\line after)"), {u"before"}},
        {"binary data is no text", rtfWith("a{\\*\\blipuid x}{\\pict\\bin4 }{\\}}b"), {u"ab"}},
        {"binary data past the end", rtfWith("a\\bin99 xyz"), {u"a"}},
    };
    // The cases share the definition, so text left over from one case would make the next one
    // fail.
    for (const Case& c : cases) {
        EXPECT_EQ(import(c.rtf), Status::Ok) << c.name;
        EXPECT_EQ(paragraphTexts(), c.paragraphs) << c.name;
    }
}

TEST_F(RtfImportTest, TextThatEndsEarlyIsReadAsFarAsItGoes)
{
    // Cutting the last character removes the brace that closes the bold group, so the text ends
    // with two groups open; the bold run must still be kept.
    const std::string full = rtfWith(R"(first\par second {\b bold)");
    EXPECT_EQ(import(full.substr(0, full.size() - 1)), Status::Ok);
    EXPECT_EQ(paragraphTexts(), (std::vector<std::u16string>{u"first", u"second bold"}));
    // The hex escape has one digit of its two, and the next text ends in a bare backslash. Neither
    // adds a character, and neither turns the import into a failure.
    EXPECT_EQ(import(std::string(FontTable) + "one\\par tw\\'e"), Status::Ok);
    EXPECT_EQ(paragraphTexts(), (std::vector<std::u16string>{u"one", u"tw"}));
    EXPECT_EQ(import(R"({\rtf1 abc\)"), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"abc"});
}

TEST_F(RtfImportTest, TextThatIsNotRtfLeavesTheDefinition)
{
    // Puts known text in place first, so that the refusal can be seen to leave it there: the
    // header has to be judged before the definition is cleared.
    EXPECT_EQ(import(rtfWith("kept")), Status::Ok);
    EXPECT_EQ(import("plain text"), Status::BadVersion);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"kept"});
}

TEST_F(RtfImportTest, DepthAndSizeAreBounded)
{
    // Far more groups than the reader follows. The import still succeeds with what came before the
    // limit, and the "b" inside the deepest group is dropped.
    std::string deep = R"({\rtf1 a)";
    for (int i = 0; i < 100000; ++i)
        deep += "{";
    deep += "b";
    EXPECT_EQ(import(deep), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"a"});

    std::string nested = R"({\rtf1 )";
    // The document's own group counts too, so the text sits at depth MaxGroupDepth - 1, where it
    // must still be read.
    for (int i = 0; i < rtf::MaxGroupDepth - 2; ++i)
        nested += "{";
    nested += "deep";
    EXPECT_EQ(import(nested), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"deep"});

    std::string huge = R"({\rtf1 )";
    // Pads with "x" to one byte over the limit. The header is valid, so it is the size alone that
    // brings the refusal.
    huge.resize(rtf::MaxTextSize + 1, 'x');
    EXPECT_EQ(import(huge), Status::BadVersion);
}

TEST_F(RtfImportTest, CharacterPropertiesBecomeFontsAndColours)
{
    // \fs counts half points: 21 is 10.5 points, or 210 twips. Properties set inside braces end
    // with the group, so "c" is not bold and "e" is not red. Colours are stored with red in the
    // low byte, which makes red 0x0000FF and 0,128,255 0xFF8000. \cf9 has no entry in the table
    // and gives 0.
    ASSERT_EQ(import(rtfWith(R"(\f1\fs21 a{\b\i b}{\ul\strike c}{\cf1 d}{\cf0 e}{\cf2\expndtw30 f}{\cf9 g})")), Status::Ok);
    // Stops the test on a wrong count, since the loop below dereferences seven elements.
    ASSERT_EQ(paragraph(0).getElementCount(), 7);
    struct Expected {
        std::u16string text;
        uint16_t weight;
        bool italic;
        bool underline;
        bool strikeOut;
        uint32_t colour;
        int32_t spacing;
    };
    const Expected expected[] = {
        {u"a", 400, false, false, false, 0, 0},
        {u"b", 700, true, false, false, 0, 0},
        {u"c", 400, false, true, true, 0, 0},
        {u"d", 400, false, false, false, 0x0000FF, 0},
        // The automatic colour reads black.
        {u"e", 400, false, false, false, 0, 0},
        {u"f", 400, false, false, false, 0xFF8000, 30},
        {u"g", 400, false, false, false, 0, 0},
    };
    for (int32_t i = 0; i < 7; ++i) {
        const Expected& e = expected[i];
        RDParagraphElement& run = element(0, i);
        LogicalFont* runFont = run.getFontColour().getFont();
        // Fatal, because the checks that follow go through this pointer.
        ASSERT_NE(runFont, nullptr) << i;
        EXPECT_EQ(text(run.getText()), e.text) << i;
        EXPECT_EQ(text(runFont->getFace()->getName()), u"Liberation Serif") << i;
        // The font table says \froman for this face, yet the face carries no pitch or family.
        EXPECT_EQ(runFont->getFace()->getPitchAndFamily(), 0u) << i;
        EXPECT_EQ(runFont->getSize(), 210) << i;
        EXPECT_EQ(runFont->getWeight(), e.weight) << i;
        EXPECT_EQ(runFont->getItalic() != 0, e.italic) << i;
        EXPECT_EQ(runFont->getUnderline() != 0, e.underline) << i;
        EXPECT_EQ(runFont->getStrikeOut() != 0, e.strikeOut) << i;
        EXPECT_EQ(run.getFontColour().getColour(), e.colour) << i;
        EXPECT_EQ(run.getCharacterSpacing(), e.spacing) << i;
    }
}

TEST_F(RtfImportTest, RunsOfLikeFormatMergeAndPlainResets)
{
    // \plain goes back to the default font of \deff0 and to RTF's default of 24 half points, which
    // is 240 twips, so "d" cannot join the 15-point run before it.
    ASSERT_EQ(import(rtfWith(R"(\fs30 a{\v b}c\plain d)")), Status::Ok);
    // Hidden text is ordinary text; a and b and c share the font.
    EXPECT_EQ(texts(paragraph(0)), (std::vector<std::u16string>{u"abc", u"d"}));
    LogicalFont* plain = element(0, 1).getFontColour().getFont();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(text(plain->getFace()->getName()), u"Liberation Sans");
    EXPECT_EQ(plain->getSize(), 240);
}

TEST_F(RtfImportTest, ParagraphPropertiesFollowTheTable)
{
    // With \slmult1 the value counts 240ths of a line and is stored as 16.16 fixed point: 360 /
    // 240 is 1.5, or 0x18000, and 300 / 240 is 1.25, or 0x14000. With \slmult0 it is a height in
    // twips, and both -300 and 300 come out as exactly 300. \pard resets the format, so the
    // indents of the first paragraph do not reach the second.
    ASSERT_EQ(import(rtfWith(R"(\li210\ri420\fi-200\qc\sl360\slmult1 one\par)"
                             R"(\pard\qr\sl-300\slmult0 two\par)"
                             R"(\pard\qj\sl300\slmult0\rtlpar three\par)"
                             R"(\pard\sl480\slmult1 four\par)"
                             R"(\pard\sl300\slmult1 five\par)"
                             R"(\pard\sl240\slmult1 six)")),
        Status::Ok);
    ASSERT_EQ(m_definition->getParagraphCount(), 6);
    struct Expected {
        int32_t left, right, firstLine, alignment;
        uint32_t spacing;
        int32_t kind;
        int32_t readingOrder;
    };
    const Expected expected[] = {
        // A negative length loses a twip on its way through points.
        {210, 420, -199, 2, 0x18000, RDParagraph::MultipleSpacing, 0},
        {0, 0, 0, 3, 300, RDParagraph::ExactSpacing, 0},
        {0, 0, 0, 4, 300, RDParagraph::ExactSpacing, 1},
        {0, 0, 0, 1, 0x20000, RDParagraph::MultipleSpacing, 0},
        {0, 0, 0, 1, 0x14000, RDParagraph::MultipleSpacing, 0},
        {0, 0, 0, 1, 0x10000, RDParagraph::MultipleSpacing, 0},
    };
    for (int32_t p = 0; p < 6; ++p) {
        const Expected& e = expected[p];
        EXPECT_EQ(paragraph(p).getLeftIndent(), e.left) << p;
        EXPECT_EQ(paragraph(p).getRightIndent(), e.right) << p;
        EXPECT_EQ(paragraph(p).getFirstLineIndent(), e.firstLine) << p;
        EXPECT_EQ(paragraph(p).getHorAlignment(), e.alignment) << p;
        EXPECT_EQ(paragraph(p).getLineSpacing(), e.spacing) << p;
        EXPECT_EQ(paragraph(p).getLineSpacingKind(), e.kind) << p;
        EXPECT_EQ(paragraph(p).getReadingOrder(), e.readingOrder) << p;
    }
}

TEST_F(RtfImportTest, TabStopsEndAtABarTab)
{
    // The kind set by \tqr, \tqc or \tqdec holds for the next \tx only, so the stop at 500 is a
    // plain left one although \tqr came earlier. The stops are given out of order and come back
    // sorted by position.
    ASSERT_EQ(import(rtfWith(R"(\tqr\tx2000\tx500\tqc\tx1000\tqdec\tx1500 a\tab b\par)"
                             R"(\pard\tx400\tb800\tx1200 c\tab d\par)"
                             R"(\pard\qd\tx400 e)")),
        Status::Ok);
    // Collects position and alignment as pairs, so one comparison covers number, order and kind of
    // the stops.
    auto stops = [&](int32_t p) {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (int32_t i = 0; i < paragraph(p).getTabStopCount(); ++i)
            result.emplace_back(paragraph(p).getTabStop(i)->getPosition(), paragraph(p).getTabStop(i)->getAlignment());
        return result;
    };
    using Stops = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(stops(0), (Stops{{500, 1}, {1000, 2}, {1500, 5}, {2000, 3}}));
    // The stops after the bar tab are lost; the text is read as usual.
    EXPECT_EQ(stops(1), (Stops{{400, 1}}));
    EXPECT_EQ(paragraphTexts()[1], u"c\td");
    // A distributed alignment ends the format before the stops.
    EXPECT_EQ(paragraph(2).getHorAlignment(), 1);
    EXPECT_EQ(stops(2), Stops{});
    EXPECT_EQ(paragraphTexts()[2], u"e");
}

TEST_F(RtfImportTest, AnEmbeddedFieldMarkNamesNoFieldAndFails)
{
    // An escaped "{", hidden text, visible text and an escaped "}" together form a field mark.
    // Unlike a text that is not RTF, this failure comes midway: the earlier content is replaced
    // and what was read before the mark stays.
    EXPECT_EQ(import(rtfWith(R"(kept\par before\{{\v key}shown\} after\par lost)")), Status::NotSupported);
    EXPECT_EQ(paragraphTexts(), (std::vector<std::u16string>{u"kept", u"before"}));
    // A lone "{" before visible text is ordinary text.
    EXPECT_EQ(import(rtfWith(R"(a\{b\} c)")), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"a{b} c"});
    // Hidden text with no "}" after it is no field either.
    EXPECT_EQ(import(rtfWith(R"(a\{{\v b})")), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"a{b"});
}

TEST_F(RtfImportTest, AnUnknownFaceGivesNoFontAndAWideTextGoesThroughTheCodePage)
{
    // The wide text is turned into bytes before it is read as RTF, so the accented letter has to
    // survive the way there and back.
    ASSERT_EQ(ImportRtfText(CString(u"{\\rtf1 caf\u00e9}"), *m_definition, m_report.definition), Status::Ok);
    EXPECT_EQ(paragraphTexts(), std::vector<std::u16string>{u"caf\u00e9"});
    // Without a font table there is no face to name.
    EXPECT_EQ(element(0, 0).getFontColour().getFont(), nullptr);
}

} // namespace
