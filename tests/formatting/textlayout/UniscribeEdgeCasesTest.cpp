// The edge cases of analysis, tab stops and storing that the main paths do
// not reach: a script the font lacks, tabs that reach no stop in mid-line,
// centred stops, a tab given back to the next line, the caption's record
// codes and a stored line without a tab unit.
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/formatting/textlayout/TextLayoutTestSupport.h"

using namespace layouttest;

namespace {

// Adds a way to see what a renderer writes: the layout is stored to memory, read back through a
// second archive and reduced to its list of record tags.
class LayoutEdges : public LayoutTest {
protected:
    // The record tags `renderer` stores, nested ones included, in order.
    std::vector<uint16_t> storedTags(RDUniscribeRenderer& renderer)
    {
        // Storing asks for an index for each font and colour. One constant answer is enough,
        // because only the tags are compared.
        class Indexer : public PFFontColourIndexer {
        public:
            uint32_t getFontColourIndex(const RDFontColour&, uint16_t& index) override
            {
                index = 1;
                return 0;
            }
        } indexer;
        auto* file = new CSMemFile(1 << 16);
        CSRecordArchive archive(file, 0x300, 0);
        EXPECT_EQ(renderer.store(archive, indexer), 0u);
        // The bytes are taken from the file itself, so whatever the archive still holds back has
        // to be written out first.
        EXPECT_EQ(archive.flush(), 0u);
        std::vector<uint8_t> bytes(file->data(), file->data() + file->getLength());
        auto* in = new CSMemFile(1 << 16);
        EXPECT_EQ(in->write(bytes.data(), static_cast<uint32_t>(bytes.size())), 0u);
        EXPECT_EQ(in->seekToBegin(), 0u);
        CSRecordArchive reader(in, 0x300, 0);
        std::vector<uint16_t> tags;
        // The end of the data shows as a header that cannot be read, which ends the loop. The
        // contents of a record do not matter here, so what is left of it is skipped to get to the
        // next header.
        for (;;) {
            uint16_t tag = 0;
            uint16_t version = 0;
            uint32_t length = 0;
            if (reader.readRecordHeader(tag, version, length) != 0)
                break;
            tags.push_back(tag);
            if (reader.skipRestOfRecord() != 0)
                break;
        }
        return tags;
    }
};

// The text is Devanagari. The run falls back to SCRIPT_UNDEFINED but still has glyphs and keeps
// its place on a single line, so text that the font cannot show takes up room and does not
// disappear.
TEST_F(LayoutEdges, AScriptTheFontLacksIsShapedAsUndefinedScript)
{
    paragraph(std::vector<Piece>{{u"\u0928\u092E\u0938\u094D\u0924\u0947", font(u"DejaVu Sans"), 0}});
    RDUniscribeTextLayout& layout = layOut(14400);
    const auto& run = static_cast<const RDUniscribeTextRunInfo&>(*layout.paragraphs[0]->runs[0]);
    EXPECT_EQ(run.analysis.eScript, SCRIPT_UNDEFINED);
    EXPECT_GT(run.glyphCount, 0);
    EXPECT_EQ(layout.paragraphs[0]->lines.size(), 1u);
}

// The tab ends up alone on the second line: it is carried over from the first, and the x then
// moves on to a third.
TEST_F(LayoutEdges, ATabInMidLineThatReachesNoStopEndsTheLine)
{
    paragraph(u"m\tx");
    // After the m the next stop (360) is past the width; at the start of
    // the next line it is too, and the tab is dropped there.
    RDUniscribeTextLayout& layout = layOut(350);
    EXPECT_EQ(lineTexts(layout, 0), (std::vector<std::u16string>{u"m", u"\t", u"x"}));
}

// The start is the stop less half the visible width: a segment 300 wide would begin at 2000 - 150
// = 1850. The last tab unit is the one that the tab opened.
TEST_F(LayoutEdges, ACentredStopCentresTheSegmentOnIt)
{
    RDParagraph& p = paragraph(u"\tab");
    ASSERT_TRUE(p.insertTabStop(RDParagraph::AlignCentre, 2000));
    const RDUniscribeTabUnitInfo& unit = *layOut(14400).paragraphs[0]->lines[0]->tabUnits.back();
    EXPECT_EQ(unit.alignment, RDUniscribeTabUnitInfo::ModeCentred);
    EXPECT_EQ(unit.anchor, 2000);
    EXPECT_EQ(unit.startX, 2000 - unit.visibleWidth / 2);
}

// The first tab leads to 360 and the second to 720, which leaves 280 twips for eight m's.
// Character wrap is off, so the word cannot be cut and has to move down, and the second tab goes
// with it. The first line then ends at 360 and the next one begins with the tab.
TEST_F(LayoutEdges, ASegmentThatCannotBeCutGivesItsTabBackToTheNextLine)
{
    paragraph(u"a\t\tmmmmmmmm");
    RDUniscribeTextLayout& layout = layOut(1000);
    const RDUniscribeParagraphLayout& p = *layout.paragraphs[0];
    ASSERT_GE(p.lines.size(), 2u);
    EXPECT_EQ(lineTexts(layout, 0).front(), u"a\t");
    EXPECT_EQ(p.lines[0]->width, 360) << "the line ends at the stop before the given-back tab";
    EXPECT_TRUE(p.runs[p.lines[1]->firstRun]->isTab());
}

TEST_F(LayoutEdges, ACaptionUsesTheSecondRecordCodes)
{
    paragraph(u"a\tb");
    // The formatter is used directly because layOut passes 0 for the second argument, and the 1
    // given here is what selects the other set of codes.
    RDUniscribeFormatter formatter(m_definition, 1, 0, 1);
    ASSERT_EQ(formatter.format(*m_port, 14400), 0u);
    const RDUniscribeParagraphLayout& p = *formatter.getLayout()->paragraphs[0];
    EXPECT_EQ(p.paragraphCode, 97);
    EXPECT_EQ(p.endParagraphCode, 98);
    EXPECT_EQ(p.tabStopCode, 102);
    EXPECT_EQ(p.emptyLineFontCode, 108);
    EXPECT_EQ(p.lineCode, 99);
    EXPECT_EQ(p.endLineCode, 100);
    std::vector<uint16_t> codes;
    for (const auto& run : p.runs)
        codes.push_back(run->recordCode);
    // The text, tab, text sequence that is 35, 36, 35 in an ordinary layout.
    EXPECT_EQ(codes, (std::vector<uint16_t>{103, 104, 103}));
    for (const auto& unit : p.lines[0]->tabUnits)
        EXPECT_EQ(unit->recordCode, 101);
}

// The stop at 5000 lies far beyond the width of 300, so the tab finds no place and the first line
// is left without units. In the stored list 30 and 31 enclose the paragraph, 34 is its tab stop,
// 32 and 33 enclose the line, and 37 is the font that gives the empty line its height.
TEST_F(LayoutEdges, AStoredLineWithoutATabUnitCarriesOnlyItsFont)
{
    RDParagraph& p = paragraph(u"\tabc");
    ASSERT_TRUE(p.insertTabStop(RDParagraph::AlignLeft, 5000));
    RDUniscribeTextLayout& layout = layOut(300);
    ASSERT_TRUE(layout.paragraphs[0]->lines[0]->tabUnits.empty());
    RDUniscribeRenderer renderer(&layout, nullptr, 1, 0xFFFFFFFF);
    EXPECT_EQ(storedTags(renderer), (std::vector<uint16_t>{30, 34, 32, 37, 33, 31}));
}

// The tab opens the second unit and shares it with the b that follows. No record 34 appears, as
// the paragraph sets no stops of its own and the default ones are not stored.
TEST_F(LayoutEdges, StoredRunsFollowTheirTabUnits)
{
    paragraph(u"a\tb");
    RDUniscribeTextLayout& layout = layOut(14400);
    RDUniscribeRenderer renderer(&layout, nullptr, 0, 0xFFFFFFFF);
    // Unit, text run; unit, tab run, text run.
    EXPECT_EQ(storedTags(renderer), (std::vector<uint16_t>{30, 32, 95, 35, 95, 36, 35, 33, 31}));
}

} // namespace

namespace {

// The stored paragraph and tab unit records read back field by field.
class StoredFields : public LayoutTest {
protected:
    // Stores the layout and returns an archive placed before the first record. The bytes are
    // copied into a second file because the writing archive ends with this function while the
    // reader goes on to the caller.
    std::unique_ptr<CSRecordArchive> storedReader(RDUniscribeTextLayout& layout)
    {
        class Indexer : public PFFontColourIndexer {
        public:
            uint32_t getFontColourIndex(const RDFontColour&, uint16_t& index) override
            {
                index = 0;
                return 0;
            }
        } indexer;
        RDUniscribeRenderer renderer(&layout, nullptr, 0, 0xFFFFFFFF);
        auto* file = new CSMemFile(1 << 16);
        CSRecordArchive archive(file, 0x300, 0);
        EXPECT_EQ(renderer.store(archive, indexer), 0u);
        EXPECT_EQ(archive.flush(), 0u);
        auto* in = new CSMemFile(1 << 16);
        EXPECT_EQ(in->write(file->data(), static_cast<uint32_t>(file->getLength())), 0u);
        EXPECT_EQ(in->seekToBegin(), 0u);
        return std::make_unique<CSRecordArchive>(in, 0x300, 0);
    }
    // Reads one header and leaves the reader at the start of that record's fields. It uses EXPECT
    // because the ASSERT macros work only in functions returning void; after a failed read the tag
    // stays 0 and the caller's own check stops the test.
    static uint16_t header(CSRecordArchive& reader)
    {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        EXPECT_EQ(reader.readRecordHeader(tag, version, length), 0u);
        return tag;
    }
};

// Fields have to be read in the order and width in which they were stored: most are packed, while
// spacing, first line indent and direction have fixed sizes. One wrong read would shift all that
// follow.
TEST_F(StoredFields, TheParagraphRecordCarriesItsFormat)
{
    RDParagraph& p = paragraph(u"x");
    p.setHorAlignment(RDParagraph::AlignCentre);
    // The two indents differ and the first line indent is negative, so fields that changed places
    // or lost their sign would be noticed.
    p.setLeftIndent(100);
    p.setRightIndent(200);
    p.setFirstLineIndent(-50);
    p.setLineSpacing(0x18000, RDParagraph::MultipleSpacing);
    p.setReadingOrder(1);
    RDUniscribeTextLayout& layout = layOut(14400);
    std::unique_ptr<CSRecordArchive> reader = storedReader(layout);
    ASSERT_EQ(header(*reader), 30);
    uint16_t alignment = 0;
    // The starting values of reserved and mode differ from the expected 0, so a read that left
    // them untouched would not pass.
    int32_t reserved = -1, left = 0, right = 0, firstLine = 0;
    uint16_t mode = 9;
    uint32_t spacing = 0;
    uint8_t rightToLeft = 0;
    ASSERT_EQ(reader->readPackedWord(alignment), 0u);
    ASSERT_EQ(reader->readPackedLong(reserved), 0u);
    ASSERT_EQ(reader->readPackedLong(left), 0u);
    ASSERT_EQ(reader->readPackedLong(right), 0u);
    ASSERT_EQ(reader->readPackedWord(mode), 0u);
    ASSERT_EQ(reader->readDword(spacing), 0u);
    ASSERT_EQ(reader->readLong(firstLine), 0u);
    ASSERT_EQ(reader->readByte(rightToLeft), 0u);
    EXPECT_EQ(alignment, RDParagraph::AlignCentre);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 200);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(spacing, 0x18000u);
    EXPECT_EQ(firstLine, -50);
    EXPECT_EQ(rightToLeft, 1);
    EXPECT_EQ(reader->bytesLeftInRecord(), 0u) << "nothing more in the record";
}

// visualOrder lists logical run numbers by place from left to right: {2, 1, 0} means that the last
// run in the text stands leftmost.
struct OrderCase {
    const char* name;
    std::u16string text;
    int32_t readingOrder;
    std::vector<uint16_t> visualOrder;
};

class StoredVisualOrder : public StoredFields, public ::testing::WithParamInterface<OrderCase> {};

// Walks to the first tab unit record by skipping the contents of the paragraph record and the line
// record. The texts have no tab, so all their runs are in this one unit.
TEST_P(StoredVisualOrder, TheTabUnitRecordListsItsRunsLeftToRight)
{
    const OrderCase& c = GetParam();
    paragraph(c.text).setReadingOrder(c.readingOrder);
    RDUniscribeTextLayout& layout = layOut(14400);
    std::unique_ptr<CSRecordArchive> reader = storedReader(layout);
    ASSERT_EQ(header(*reader), 30);
    ASSERT_EQ(reader->skipRestOfRecord(), 0u);
    ASSERT_EQ(header(*reader), 32);
    ASSERT_EQ(reader->skipRestOfRecord(), 0u);
    ASSERT_EQ(header(*reader), 95);
    // The two decimal fields are read only to get past them to the count and are not compared.
    uint16_t mode = 0, decimalRun = 9, count = 0;
    int32_t anchor = -1, decimalOffset = -1;
    ASSERT_EQ(reader->readPackedWord(mode), 0u);
    ASSERT_EQ(reader->readPackedLong(anchor), 0u);
    ASSERT_EQ(reader->readPackedWord(decimalRun), 0u);
    ASSERT_EQ(reader->readPackedLong(decimalOffset), 0u);
    ASSERT_EQ(reader->readPackedWord(count), 0u);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(anchor, 0);
    // The count comes before the list and sizes it, so a record with too many or too few runs
    // fails in the comparison below.
    std::vector<uint16_t> order(count);
    for (uint16_t& logical : order)
        ASSERT_EQ(reader->readPackedWord(logical), 0u);
    EXPECT_EQ(order, c.visualOrder);
}

// In the left-to-right paragraph the Hebrew run keeps its place between the Latin ones. In the
// right-to-left one the first run stands on the right, so read from the left the order is turned
// round. Within a run no order is recorded, which is why the single run gives just {0}.
INSTANTIATE_TEST_SUITE_P(
    Directions, StoredVisualOrder,
    ::testing::Values(OrderCase{"HebrewInsideLatin", u"abc \u05D0\u05D1 def", 0, {0, 1, 2}},
                      OrderCase{"LatinInsideHebrew", u"\u05D0\u05D1 abc \u05D2", 1, {2, 1, 0}},
                      OrderCase{"OneRun", u"plain", 0, {0}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
