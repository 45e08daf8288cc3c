// Formatted string and memo fields: the value as a text definition (plain,
// or through the installed import for RTF and HTML with plain text when it
// fails), grow and shrink, the line limit, the split at layout positions
// with its continuation on the next page, the cut by height, and the
// choice of records 48, 49, 58 and 59.
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "tests/formatting/objects/FieldObjectPageSupport.h"
#include "tests/report/FormattingContextDouble.h"

#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"

#include <string>

using namespace fieldpagetest;

namespace {

// What the import stand-in was asked.
int32_t importedAs = -1;
bool importFails = false;

// Has the signature that InstallTextImporter takes. It writes down the interpretation it was given
// and fills the definition with recognisable text, so a test can tell an imported value from a
// plain one.
uint32_t importStandIn(RDTextDefinition& definition, const CString& text, int32_t interpretation, LogicalFont* font,
    uint32_t colour)
{
    importedAs = interpretation;
    auto* paragraph = new RDParagraph;
    EXPECT_TRUE(definition.insertParagraph(paragraph, 0));
    EXPECT_EQ(definition.appendTextWithFont(CString(u"imported"), font, colour, 0, false), 0u);
    // Fails after one paragraph is already in the definition. A caller falling back to plain text
    // must drop that paragraph, or "imported" would show up in the field.
    if (importFails)
        return 14590;
    // The second paragraph repeats the source unchanged, markup included, so a successful import
    // reads as "imported", a line break and the raw value.
    auto* second = new RDParagraph;
    EXPECT_TRUE(definition.insertParagraph(second, 1));
    EXPECT_EQ(definition.appendTextWithFont(text, font, colour, 0, false), 0u);
    return 0;
}

// Short words give many places to break. At the widths used here the text takes more than three
// lines, which the tests assert before they rely on it.
const char16_t* const LongText = u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
                                 u"pi rho sigma tau upsilon phi chi psi omega one two three four five six seven";

// Drives string fields from the value to the text definition, its layout, the page cut and the
// record. Most tests build an object with stringObject and format it with formatString;
// heightOfLines then measures the resulting layout, so expected heights come from the real line
// breaks and not from fixed numbers.
class StringFieldTest : public FieldPageTest {
protected:
    void TearDown() override
    {
        InstallTextImporter(nullptr);
        importedAs = -1;
        importFails = false;
        FieldPageTest::TearDown();
    }

    // Keeping together is switched off so that a page end can split the string; whether it may
    // grow is left to each test.
    RDFieldObject* stringObject(SIZE size, uint16_t canGrow)
    {
        RDFieldObject* object = fieldObject(11, size);
        objectFormatOf(*object).setCanGrowFlag(canGrow);
        objectFormatOf(*object).setKeepObjectTogether(0);
        return object;
    }

    // A formatted string of `object` showing `text`.
    std::unique_ptr<PFFormattedStringFieldObject> formatString(RDFieldObject* object, const std::u16string& text,
        int32_t bottomLimit, PFPageStartInfo* this_ = nullptr, PFPageStartInfo* next = nullptr,
        bool continued = false)
    {
        auto made = std::make_unique<PFFormattedStringFieldObject>(object, nullptr);
        made->setEffectiveFormat(&fieldFormatOf(*object));
        made->setValue(11, text.c_str());
        // Must be set before format, together with the start record that holds the state; the flag
        // is what marks this object as the rest of an earlier one.
        made->continuedFromPreviousPage = continued ? 1 : 0;
        uint16_t discard = 0;
        EXPECT_EQ(made->format(discard, 20000, bottomLimit, this_, next, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        return made;
    }

    // The height of the layout's first `lines` lines.
    static int32_t heightOfLines(const RDUniscribeTextLayout& layout, int32_t lines)
    {
        uint32_t start = 0;
        uint32_t end = 0;
        EXPECT_EQ(layout.lineNumberToPosition(0, start), 0u);
        int32_t height = 0;
        // When all lines are asked for there is no following line to look up, so the else branch
        // passes a null end and measures to the end of the text.
        if (lines < layout.getLineCount() && layout.lineNumberToPosition(lines, end) == 0)
            layout.getHeightBetween(height, &start, &end, false);
        else
            layout.getHeightBetween(height, &start, nullptr, true);
        return height;
    }
};

TEST_F(StringFieldTest, APlainValueIsOneParagraphInTheFieldsFont)
{
    RDFieldObject* object = stringObject(SIZE{2880, 240}, 0);
    // Sets the alignment explicitly to 0, so that the check below sees this value mapped and not a
    // design default.
    objectFormatOf(*object).setHorAlignment(0);
    auto field = formatString(object, u"hello there", 10000);
    ASSERT_NE(field->getTextDefinition(), nullptr);
    ASSERT_EQ(field->getTextDefinition()->getParagraphCount(), 1);
    const RDParagraph& paragraph = *field->getTextDefinition()->getParagraph(0);
    EXPECT_EQ(paragraph.getHorAlignment(), 1) << "alignment 0 counts as left";
    EXPECT_EQ(field->getText().str(), u"hello there");
    // Compares font pointers: the run refers to the very font of the field object and not to an
    // equal one.
    EXPECT_EQ(paragraph.getElement(0)->getFontColour().getFont(), object->getFieldFont());
    // Despite its name the member counts lines here: the eleven characters of the value give 1.
    EXPECT_EQ(field->charCount, 1);
}

// Interpretation 1 is RTF and 2 HTML, as the string format names them.
TEST_F(StringFieldTest, InterpretedValuesGoThroughTheImportAndFallBackToPlainText)
{
    InstallTextImporter(&importStandIn);
    const struct {
        int32_t interpretation;
        bool fails;
        int32_t asked;
        int32_t paragraphs;
        const char16_t* text;
    } cases[] = {
        {RDStringFieldFormatInstance::RtfText, false, 1, 2, u"imported\r\n{\\rtf1 x}"},
        {RDStringFieldFormatInstance::HtmlText, false, 2, 2, u"imported\r\n{\\rtf1 x}"},
        {RDStringFieldFormatInstance::HtmlText, true, 2, 1, u"{\\rtf1 x}"},
        {0, false, -1, 1, u"{\\rtf1 x}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpretation);
        // Reset for each row, or the last one would still see the 2 left by the row before.
        importedAs = -1;
        importFails = c.fails;
        RDFieldObject* object = stringObject(SIZE{2880, 240}, 1);
        stringFormatOf(*object).setTextInterpretation(c.interpretation);
        auto field = formatString(object, u"{\\rtf1 x}", 10000);
        EXPECT_EQ(importedAs, c.asked);
        ASSERT_NE(field->getTextDefinition(), nullptr);
        EXPECT_EQ(field->getTextDefinition()->getParagraphCount(), c.paragraphs);
        EXPECT_EQ(field->getText().str(), c.text);
    }
    // With no importer installed the two checks below go through the runtime's own conversion,
    // where the markup disappears from the text.
    InstallTextImporter(nullptr);
    RDFieldObject* object = stringObject(SIZE{2880, 240}, 1);
    stringFormatOf(*object).setTextInterpretation(RDStringFieldFormatInstance::HtmlText);
    EXPECT_EQ(formatString(object, u"<b>x</b>", 10000)->getText().str(), u"x") << "the runtime's HTML import";
    RDFieldObject* rich = stringObject(SIZE{2880, 240}, 1);
    stringFormatOf(*rich).setTextInterpretation(RDStringFieldFormatInstance::RtfText);
    EXPECT_EQ(formatString(rich, u"{\\rtf1 plain {\\b bold}}", 10000)->getText().str(), u"plain bold")
        << "the runtime's RTF import";
}

TEST_F(StringFieldTest, GrowthShrinkAndTheLineLimitSetTheHeight)
{
    // In the lines column -1 stands for all the lines the layout has, a number known after
    // formatting.
    const struct {
        const char* name;
        uint16_t canGrow;
        bool shrink;
        uint16_t maxLines;
        bool longText;
        int32_t designLines;
        // 0: the design height; n: n lines of the layout.
        int32_t lines;
    } cases[] = {
        {"can grow but not shrink keeps its design height", 1, false, 0, false, 3, 0},
        {"may shrink: shrinks to its one line", 1, true, 0, false, 3, 1},
        {"grows to all its lines", 1, false, 0, true, 1, -1},
        {"the line limit stops the growth at two lines", 1, false, 2, true, 1, 2},
        {"cannot grow: the design height", 0, true, 0, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This switch is global and has to be set before the object is formatted. Each row sets it
        // again, and TearDown turns it off after the last.
        SetTextualObjectsCanShrink(c.shrink);
        RDFieldObject* probe = fieldObject(11);
        const int32_t line = lineHeightOf(*probe);
        ASSERT_GT(line, 0);
        // One and a half times the given lines: with a line of 240, three lines give 1080 and one
        // gives 360. The design height thus falls between whole lines and cannot be mistaken for
        // the height of the text.
        RDFieldObject* object = stringObject(SIZE{2000, c.designLines * line * 3 / 2}, c.canGrow);
        // 0 means no limit, as the row that grows to all its lines shows.
        stringFormatOf(*object).setMaxNumberOfLines(c.maxLines);
        auto field = formatString(object, c.longText ? LongText : u"short", 20000);
        ASSERT_NE(field->getTextLayout(), nullptr);
        const RDUniscribeTextLayout& layout = *field->getTextLayout();
        if (c.longText) {
            // Without more than three lines the limit of two would cut nothing and the row would
            // prove little.
            ASSERT_GT(layout.getLineCount(), 3);
        }
        const int32_t lines = c.lines < 0 ? layout.getLineCount() : c.lines;
        if (c.lines == 0) {
            EXPECT_EQ(field->height, object->getHeight());
        } else {
            EXPECT_EQ(field->height, heightOfLines(layout, lines));
            // Checked just where the height comes from the text; in rows that keep the design
            // height the line count is left open.
            EXPECT_EQ(field->charCount, lines);
        }
        EXPECT_EQ(field->continuesOnNextPage, 0);
    }
}

TEST_F(StringFieldTest, ALongStringSplitsAtALineAndTheNextPageShowsTheRest)
{
    RDFieldObject* object = stringObject(SIZE{2000, 240}, 1);
    // Formatted with room to spare, so its layout holds every line and serves as the measure for
    // the cut below.
    auto first = formatString(object, LongText, 20000);
    // A reference into first, which therefore has to stay alive until the last use of whole.
    const RDUniscribeTextLayout& whole = *first->getTextLayout();
    const int32_t total = whole.getLineCount();
    ASSERT_GT(total, 3);
    const int32_t twoLines = heightOfLines(whole, 2);

    // The same field at the top of a page that ends after two lines and a
    // half.
    PFPageStartInfo next;
    // With lines of 240 the limit is 200 + 480 + 120 = 800. Two lines end at 680 and a third would
    // end at 920, so the cut falls after the second and the half line stays empty.
    auto cut = formatString(object, LongText, 200 + twoLines + heightOfLines(whole, 1) / 2, nullptr, &next);
    EXPECT_EQ(cut->continuesOnNextPage, 1);
    EXPECT_EQ(cut->charCount, 2);
    // The height shrinks to the two whole lines; the unused space down to the limit does not count
    // as shown.
    EXPECT_EQ(cut->height, twoLines);
    auto* state = dynamic_cast<PFFormattedStringFieldObjectState*>(next.findObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->restart, 1);
    EXPECT_EQ(state->heightShown, twoLines);
    int32_t line = -1;
    // The position comes from the layout of cut but is looked up in that of first. This works
    // because both lay out the same text at the same width.
    ASSERT_EQ(whole.positionToLineNumber(state->position, line), 0u);
    EXPECT_EQ(line, 2) << "the next page starts at the third line";
    EXPECT_EQ(state->textLayout, cut->getTextLayout()) << "the continuation shares the layout";

    // The record that took the state as next page is now passed as the current one, and the last
    // argument marks the object as a continuation.
    auto rest = formatString(object, LongText, 20000, &next, nullptr, true);
    EXPECT_EQ(rest->getTextLayout(), cut->getTextLayout());
    EXPECT_EQ(rest->startPosition, state->position);
    // Two lines were shown before, so the lines of both parts add up to the whole text without a
    // gap or a repeat.
    EXPECT_EQ(rest->charCount, total - 2);
    EXPECT_EQ(rest->continuesOnNextPage, 0);
}

TEST_F(StringFieldTest, ABoxCrossingThePageEndWhoseTextEndsAboveItContinuesByHeight)
{
    // The box runs from 200 to 3200 and may not grow, while its text is one short line at the top.
    // The page end at 1200 thus crosses the empty part of the box and no line.
    RDFieldObject* object = stringObject(SIZE{2000, 3000}, 0);
    PFPageStartInfo next;
    auto field = formatString(object, u"short", 200 + 1000, nullptr, &next);
    EXPECT_EQ(field->continuesOnNextPage, 1);
    // The space from 200 to 1200. The text is complete on this page, so what continues is the rest
    // of the box.
    EXPECT_EQ(field->height, 1000);
    const auto* state = dynamic_cast<PFFormattedFieldObjectState*>(next.findObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->restart, 0) << "continues by height only";
    EXPECT_EQ(state->heightShown, 1000);
}

TEST_F(StringFieldTest, MustSplitAtTheTopForcesOneLine)
{
    RDFieldObject* object = stringObject(SIZE{2000, 240}, 1);
    // At y 0 with a limit of 10 there is less room than one line needs, so any line shown must
    // have been forced.
    object->setTopLeft(POINT{100, 0});
    PFPageStartInfo next;
    // Laid out in full first, without a next page, so the two calls below are what decides about
    // the split.
    auto field = formatString(object, LongText, 20000);
    uint16_t fits = 9;
    // Without mustSplit the call refuses and must leave the object fit for a second try, since the
    // next call works on the same one.
    ASSERT_EQ(field->fitIntoSpaceLeft(fits, POINT{20000, 10}, nullptr, &next, 0, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 0);
    // The same space with mustSplit set: one line is shown although it does not fit, and the
    // others go to the next page.
    ASSERT_EQ(field->fitIntoSpaceLeft(fits, POINT{20000, 10}, nullptr, &next, 1, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(field->charCount, 1);
    EXPECT_EQ(field->continuesOnNextPage, 1);
}

TEST_F(StringFieldTest, TheRecordFollowsVisibilityComplexFormattingAndTheGrid)
{
    settings.links.hasDefinition = false;
    // Here tag -1 means that no record is expected. Interpretation 2 alone asks for the complex
    // record 49, although the value carries no markup. A grid cell takes 59 as soon as complex
    // formatting is allowed, even for the single run that stays a 48 outside a grid.
    const struct {
        const char* name;
        uint32_t options;
        bool inGrid;
        uint16_t visible;
        int32_t interpretation;
        int32_t tag;
    } cases[] = {
        {"plain string", 0, false, 1, 0, 48},
        {"complex allowed, one run in the field font", EPValueFormatType::lmAllowComplexFieldFormatting, false, 1, 0,
            48},
        {"complex allowed, interpreted text", EPValueFormatType::lmAllowComplexFieldFormatting, false, 1, 2, 49},
        {"hidden, hidden fields included", EPValueFormatType::lmIncludeHiddenFields, false, 0, 0, -1},
        {"grid cell, complex allowed, one run", EPValueFormatType::lmAllowComplexFieldFormatting, true, 1, 0, 59},
        {"grid cell", 0, true, 1, 0, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.valueFormat = c.options;
        RDFieldObject* object = stringObject(SIZE{2880, 240}, 0);
        objectFormatOf(*object).setVisible(c.visible);
        stringFormatOf(*object).setTextInterpretation(c.interpretation);
        // Held through the common base, so both variants share the steps below and differ again at
        // the write call.
        std::unique_ptr<PFFormattedStringFieldObject> field;
        if (c.inGrid)
            field = std::make_unique<PFFormattedStringFieldObjectInGrid>(object, nullptr);
        else
            field = std::make_unique<PFFormattedStringFieldObject>(object, nullptr);
        field->setEffectiveFormat(&fieldFormatOf(*object));
        field->setValue(11, u"cell text");
        uint16_t discard = 0;
        ASSERT_EQ(field->format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        roundTrip(
            [&](CSRecordArchive& archive) {
                return c.inGrid ? field->writeInGridRecord(archive, 1, 2, 0, 0) : field->writeToArchive(archive, 0, 0);
            },
            [&](CSRecordArchive& reader, size_t bytes) {
                if (c.tag < 0) {
                    // Number fields write a record under this option and strings do not, which is
                    // why the row expects no bytes.
                    EXPECT_EQ(bytes, 0u) << "a hidden string writes nothing";
                    return;
                }
                uint16_t tag = 0;
                uint16_t version = 0;
                uint32_t length = 0;
                // Reads whichever record comes first, where findRecord would look for a given one,
                // so a wrong tag shows up in the comparison.
                ASSERT_EQ(reader.readRecordHeader(tag, version, length), 0u);
                EXPECT_EQ(tag, c.tag);
                if (c.tag == 49 || c.tag == 59) {
                    // The opening record has to be closed before the reader can look for those
                    // that follow it.
                    ASSERT_EQ(reader.endRecordRead(), 0u);
                    // The lines' records, then the closing record.
                    uint16_t closing = c.tag == 49 ? 50 : 60;
                    uint32_t closingLength = 0;
                    // Set again because readRecordHeader has stored the version of the opening
                    // record in this variable.
                    version = 0x550;
                    EXPECT_EQ(reader.findRecord(closing, version, 0xFFFF, closingLength), 0u);
                }
            });
    }
}

} // namespace

namespace {

// The report field object makes its formatted object through the context
// and hands it the value of the record.
class MakingContext : public formattingtest::FormattingContextDouble {
public:
    // Serves one fixed text for each request and ignores the type asked for. read hands out a
    // pointer into text, so the source must outlive the use of the value and text must not change
    // meanwhile.
    class Source : public PFFieldValueSource {
    public:
        uint32_t lock() override { return 0; }
        uint32_t read(int32_t, const void*& value) override
        {
            value = text.c_str();
            return 0;
        }
        void unlock() override {}
        std::u16string text;
    };
    uint32_t getValueSource(RDFieldDefinitionInterface*, uint16_t, const RDUseCountedFormat*,
        PFFieldValueSource*& source) override
    {
        // The address of a member, so the context keeps the source and the caller must not delete
        // it.
        source = &value;
        return 0;
    }
    // Passes the kind on unchanged, so the choice of the formatted class is made by the report
    // object and the shared factory and not by this double.
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind kind, RDReportObject& object) override
    {
        return MakeFormattedFieldObject(kind, object, nullptr);
    }
    Source value;
};

TEST_F(StringFieldTest, TheReportFieldObjectMakesItsFormattedObjectWithTheRecordsValue)
{
    RDFieldObject* object = stringObject(SIZE{2880, 1200}, 1);
    // Declared before owned and so destroyed after it, which keeps the value source alive as long
    // as the formatted object.
    MakingContext context;
    context.value.text = u"from the record";
    PFFormattedReportObject* made = nullptr;
    ASSERT_EQ(object->createFormattedObject(made, context), 0u);
    // Takes ownership before the next assertion, since a failing ASSERT leaves the function at
    // once and the object would leak.
    std::unique_ptr<PFFormattedReportObject> owned(made);
    auto* field = dynamic_cast<PFFormattedStringFieldObject*>(made);
    ASSERT_NE(field, nullptr) << "a growing string is laid out as text";
    uint16_t discard = 0;
    // The test makes no setValue call, so the text checked below can have come just from the
    // context's value source.
    ASSERT_EQ(field->format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
        0u);
    EXPECT_EQ(field->getText().str(), u"from the record");
}

} // namespace

namespace {

TEST_F(StringFieldTest, ARotatedStringNeverSplits)
{
    // Narrow and 3000 tall from y 200, so both the text and the box would cross a page end at 1200
    // if the string were upright.
    RDFieldObject* object = stringObject(SIZE{600, 3000}, 1);
    objectFormatOf(*object).setRotation(90);
    PFPageStartInfo next;
    auto field = formatString(object, LongText, 200 + 1000, nullptr, &next);
    EXPECT_EQ(field->textRotation, 90);
    EXPECT_EQ(field->continuesOnNextPage, 0);
    uint16_t fits = 0;
    // Even a demanded split is answered with fits 1 and no continuation: the rotated field stays
    // whole and leaves no state behind.
    ASSERT_EQ(field->fitIntoSpaceLeft(fits, POINT{20000, 1200}, nullptr, &next, 1, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(field->continuesOnNextPage, 0);
    EXPECT_EQ(next.getObjectStateCount(), 0);
}

} // namespace

namespace {

// Indexes that count what is registered and answer fixed indexes.
class CountingIndexes : public PFObjectRecordIndexes {
public:
    // The five indexes all differ, so two of them exchanged in a record could be told apart.
    uint32_t getObjectFormatIndex(const RDReportObjectFormatInstance*) override { return 3; }
    uint32_t getAdornmentIndex(const RDAdornmentTypeInstance*) override { return 4; }
    uint32_t getDrawingObjectIndex(const RDReportObject*) override { return 5; }
    uint32_t getFieldFormatIndex(const RDUseCountedFormat*) override { return 6; }
    uint32_t getFontColourIndex(const RDFontColourInstance*) override { return 7; }
    // Null instances are accepted and not counted, so the totals stand for real registrations.
    void addFontColour(const RDFontColourInstance* fontColour) override { fontColours += fontColour ? 1 : 0; }
    void addFieldFormat(const RDUseCountedFormat* format) override { fieldFormats += format ? 1 : 0; }
    int32_t fontColours = 0;
    int32_t fieldFormats = 0;
};

TEST_F(StringFieldTest, AComplexStringRegistersItsRunsAndWritesItsLineCount)
{
    InstallTextImporter(&importStandIn);
    CountingIndexes indexes;
    // The index table has to be in the settings before registration and writing, as both go
    // through it.
    settings.indexes = &indexes;
    settings.links.hasDefinition = false;
    settings.valueFormat = EPValueFormatType::lmAllowComplexFieldFormatting;
    RDFieldObject* object = stringObject(SIZE{2880, 240}, 1);
    stringFormatOf(*object).setTextInterpretation(RDStringFieldFormatInstance::HtmlText);
    auto field = formatString(object, u"<i>two</i>", 20000);
    ASSERT_EQ(field->getTextDefinition()->getParagraphCount(), 2);
    // Registration is a step of its own before the record is written; the counts are checked in
    // between, so they come from this call alone.
    field->registerSharedInstances();
    EXPECT_EQ(indexes.fieldFormats, 1);
    EXPECT_EQ(indexes.fontColours, 1 + 2) << "the field's own and one per element";
    roundTrip([&](CSRecordArchive& archive) { return field->writeToArchive(archive, 0, 0); },
        [&](CSRecordArchive& reader, size_t) {
            uint16_t version = 0x550;
            uint32_t length = 0;
            ASSERT_EQ(reader.findRecord(49, version, 0xFFFF, length), 0u);
            uint8_t flags = 0;
            readCommonPart(reader, flags);
            uint32_t one = 0, lines = 0;
            ASSERT_EQ(reader.readPackedWord(one), 0u);
            ASSERT_EQ(reader.readPackedWord(lines), 0u);
            EXPECT_EQ(one, 1u);
            // The number of lines shown on this page, taken from the formatted object.
            EXPECT_EQ(lines, static_cast<uint32_t>(field->charCount));
            CString text;
            ASSERT_EQ(reader.readString(text), 0u);
            ASSERT_EQ(reader.readString(text), 0u);
            int32_t layoutLength = 0;
            ASSERT_EQ(reader.readPackedLong(layoutLength), 0u);
            // The line count of the whole layout, stored apart from the lines shown. They agree
            // for this uncut string and would differ for one split between pages.
            EXPECT_EQ(layoutLength, field->getTextLayout()->getLineCount());
        });
}

} // namespace
