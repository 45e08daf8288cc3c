// Formatted text objects: the text of the record (embedded fields with the
// record's values, empty field lines dropped), the horizontal page number
// rewritten for later pages, grow and shrink, the split at the page end,
// and records 49 and 51.
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "foundation/printers/PrinterFactory.h"
#include "report/sections/RDSectionOptions.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "tests/formatting/objects/FieldObjectPageSupport.h"
#include "tests/report/FormattingContextDouble.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTagElement.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

using namespace fieldpagetest;

namespace {

// The record's values by field: a string, or an integer of 32 bits.
class RecordValues : public formattingtest::FormattingContextDouble {
public:
    // One value handed out by pointer. The pointer that read gives leads into held itself, so it
    // stays good until held is assigned again; lock and unlock have nothing to do.
    class Source : public PFFieldValueSource {
    public:
        uint32_t lock() override { return 0; }
        // A string is given for value types 11 and 13, and for another type the answer is null. An
        // integer is given whatever type is asked for. With nothing held the value stays null, and
        // the status is 0 in all of these cases.
        uint32_t read(int32_t valueType, const void*& value) override
        {
            value = nullptr;
            if (const auto* text = std::get_if<std::u16string>(&held))
                value = valueType == 11 || valueType == 13 ? static_cast<const void*>(text->c_str()) : nullptr;
            else if (const auto* number = std::get_if<int32_t>(&held))
                value = number;
            return 0;
        }
        void unlock() override {}
        std::variant<std::monostate, std::u16string, int32_t> held;
    };

    // A field without an entry in values yields a null source with status 0, so a missing value is
    // not reported as an error. The number and format arguments play no part in the lookup.
    uint32_t getValueSource(RDFieldDefinitionInterface* field, uint16_t, const RDUseCountedFormat*,
        PFFieldValueSource*& source) override
    {
        auto found = values.find(field);
        source = found == values.end() ? nullptr : &found->second;
        return 0;
    }
    // Sources are handed out by address, so the container must not move its elements. A std::map
    // leaves existing nodes in place when further fields are added; a vector could not be swapped
    // in here.
    std::map<RDFieldDefinitionInterface*, Source> values;
};

class TextObjectTest : public FieldPageTest {
protected:
    using Piece = std::variant<std::u16string, RDFieldDefinition*>;

    // A text object at (100, 200) of `size` whose paragraphs hold the
    // pieces given.
    RDTextObject* textObject(const std::vector<std::vector<Piece>>& paragraphs, SIZE size = SIZE{2880, 240})
    {
        // The definition is filled before it is given to the object, and the object goes into the
        // detail section last, when its place, size and format are set.
        auto* object = new RDTextObject(m_detail);
        auto* definition = new RDTextDefinition;
        for (const auto& pieces : paragraphs) {
            auto* paragraph = new RDParagraph;
            for (const Piece& piece : pieces) {
                // Each piece becomes exactly one element, so an element has the same index as its
                // piece. The page number tests rely on this when they fetch the field of {"Page ",
                // field} as element 1.
                if (const auto* text = std::get_if<std::u16string>(&piece))
                    EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                                  new RDTextElement(CString(text->c_str()), realisedFont(), 0, 0))),
                        0u);
                else
                    EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                                  new RDFieldElement(std::get<RDFieldDefinition*>(piece), realisedFont(), 0))),
                        0u);
            }
            EXPECT_TRUE(definition->insertParagraph(paragraph, definition->getParagraphCount()));
        }
        object->setTextDefinition(definition);
        object->setTopLeft(POINT{100, 200});
        object->setSize(size);
        // Keeping together is switched off for each object made here, so that the tests of the
        // page end start from a format that does not ask for it.
        objectFormatOf(*object).setKeepObjectTogether(0);
        m_detail->addObject(object);
        return object;
    }
    // A font of height 0 has not been realised yet and is realised on the measuring device first.
    // Repeated calls must give the same font object, because a test below compares the pointers.
    LogicalFont* realisedFont()
    {
        LogicalFont* shown = font();
        if (shown && shown->getHeight() == 0) {
            EXPECT_TRUE(shown->realize(*m_measuring));
        }
        return shown;
    }
    RDFieldDefinition* stringField(const std::u16string& value)
    {
        // The counter is shared by all tests of the process and gives the names namea, nameb and
        // so on. After namez, when the counter is 26, the names start again at namea, so a test
        // that needs more than 26 distinct names cannot use this as it stands.
        static int32_t serial = 0;
        RDFieldDefinition* field = m_report.addDatabaseField(u"people",
            CString((u"name" + std::u16string(1, static_cast<char16_t>(u'a' + serial++ % 26))).c_str()), 11);
        // The value is filed under the field's address, not under its name. Type 11 in the
        // definition above is one of the two types for which the source gives out a string.
        record.values[field].held = value;
        return field;
    }

    // Makes a fresh formatted object on each call, so one report object can be formatted several
    // times under different settings. this_ is the start information of the page being formatted,
    // and next receives what the following page needs. The context and the continued flag must be
    // set before format runs, since format works from them.
    std::unique_ptr<PFFormattedTextObject> formatText(RDTextObject* object, int32_t bottomLimit = 20000,
        PFPageStartInfo* this_ = nullptr, PFPageStartInfo* next = nullptr, bool continued = false)
    {
        auto made = std::make_unique<PFFormattedTextObject>(object, nullptr);
        made->setFormattingContext(&record);
        made->continuedFromPreviousPage = continued ? 1 : 0;
        uint16_t discard = 0;
        EXPECT_EQ(made->format(discard, 20000, bottomLimit, this_, next, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        return made;
    }
    // A null definition gives an empty string. Paragraphs come out joined by a carriage return and
    // line feed, which is the form the expected texts below use.
    static std::u16string plainText(const RDTextDefinition* definition)
    {
        CString text;
        if (definition)
            definition->getPlainText(text, true);
        return text.str();
    }

    // The test framework builds a new fixture for each test, so the values of one test do not
    // reach another.
    RecordValues record;
};

TEST_F(TextObjectTest, EmbeddedFieldsTakeTheRecordsValues)
{
    RDTextObject* object = textObject({{u"Dear ", stringField(u"Ada"), u", welcome"}});
    auto text = formatText(object);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Dear Ada, welcome");
    // The pointers must differ: the values go into a definition of the formatted object's own, and
    // the report's definition still holds the field for the next record.
    EXPECT_NE(text->getTextDefinition(), object->getTextDefinition()) << "a copy for the record";
    EXPECT_EQ(text->hasFieldText, 1);
    EXPECT_EQ(text->lineCount, 1);

    RDTextObject* plain = textObject({{u"no fields here"}});
    auto same = formatText(plain);
    EXPECT_EQ(same->getTextDefinition(), plain->getTextDefinition()) << "a text without fields is used as it is";
}

TEST_F(TextObjectTest, EmptyFieldLinesAreDroppedButNotTheOnlyLine)
{
    // The first two rows differ in the option alone: with it the middle paragraph goes, without it
    // an empty line remains between the two breaks. The third row has the option on but no other
    // paragraph to fall back on.
    const struct {
        const char* name;
        bool drop;
        bool onlyLine;
        const char16_t* expected;
    } cases[] = {
        {"dropped", true, false, u"first\r\nlast"},
        {"kept without the option", false, false, u"first\r\n\r\nlast"},
        {"the only line stays", true, true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RDTextObject* object = c.onlyLine ? textObject({{stringField(u"")}})
                                          : textObject({{u"first"}, {stringField(u"")}, {u"last"}});
        object->setSuppressBlankEmbeddedFieldLines(c.drop);
        auto text = formatText(object);
        EXPECT_EQ(plainText(text->getTextDefinition()), c.expected);
        // An empty text alone would not tell a definition without paragraphs from one with a
        // single empty paragraph, so the count is checked too.
        if (c.onlyLine) {
            EXPECT_EQ(text->getTextDefinition()->getParagraphCount(), 1);
        }
    }
}

TEST_F(TextObjectTest, TheHorizontalPageNumberIsRewrittenOnPageTwo)
{
    RDSpecialVarFieldDefinition* across = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::HPageNumber, across), 0u);
    // The value must be an int32_t, because the source recognises just that type and the string;
    // the number formatted into the text is then 1.
    record.values[across].held = int32_t{1};
    RDTextObject* object = textObject({{u"Page ", across}});
    // Page numbers without decimals.
    auto& element = static_cast<RDFieldElement&>(*object->getTextDefinition()->getParagraph(0)->getElement(1));
    // The setting is made on the report object's own definition and before formatting, so that the
    // formatted text reads \"Page 1\" with no decimal part.
    element.getFieldFormat().getNumericFormat().setDecimalPlaces(0);
    auto text = formatText(object);
    ASSERT_TRUE(text->holdsHorizontalPageNumber());
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page 1");
    const RDParagraph& marked = *text->getTextDefinition()->getParagraph(0);
    // The elements are \"Page \" at 0, the opening tag at 1, the number at 2 and the closing tag
    // at 3. The tags mark the stretch that a later page number replaces.
    ASSERT_EQ(marked.getElementCount(), 4) << "text, opening tag, number, closing tag";
    EXPECT_TRUE(marked.getElement(1)->isTagElement());
    EXPECT_TRUE(marked.getElement(3)->isTagElement());

    // The arguments start with the page across and the number of pages across. Page 1 of 3 leaves
    // the text as it was formatted.
    text->setHorizontalPageNumber(1, 3, 0);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page 1");
    text->setHorizontalPageNumber(2, 3, 0);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page 2");
    ASSERT_NE(text->getTextLayout(), nullptr);
    // The layout must refer to the definition that now holds the new number. A layout still tied
    // to the earlier definition would print the old page.
    EXPECT_EQ(text->getTextLayout()->getTextDefinition(), text->getTextDefinition()) << "laid out again";
    // A second real rewrite is needed here: going from 2 to 3 works only if the change from 1 to 2
    // left the marks in place.
    text->setHorizontalPageNumber(3, 3, 0);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page 3") << "the tags survive a rewrite";
}

TEST_F(TextObjectTest, GrowthShrinkAndTheSplitFollowTheText)
{
    // The height of a line depends on the font and the measuring device, so it is measured from a
    // one-line text and the boxes below are built as multiples of it.
    RDTextObject* probe = textObject({{u"x"}});
    auto measured = formatText(probe);
    ASSERT_NE(measured->getTextLayout(), nullptr);
    int32_t line = 0;
    measured->getTextLayout()->getHeightBetween(line, nullptr, nullptr, true);
    ASSERT_GT(line, 0);

    // Shrinking: one line in a three-line box.
    SetTextualObjectsCanShrink(true);
    RDTextObject* small = textObject({{u"one line"}}, SIZE{2880, 3 * line});
    // Object, box and flag are the same in both runs that follow, so the option accounts for the
    // difference: one line high with it, three lines without it. The option is global and is
    // switched off again for the rest of the test.
    objectFormatOf(*small).setCanGrowFlag(1);
    EXPECT_EQ(formatText(small)->height, line);
    SetTextualObjectsCanShrink(false);
    EXPECT_EQ(formatText(small)->height, 3 * line) << "without the option it keeps its box";

    // A box taller than the page left whose text fits: all the text now,
    // nothing left for the next page.
    RDTextObject* tall = textObject({{u"short"}}, SIZE{2880, 4000});
    PFPageStartInfo next;
    // The object stands at 200 and the limit is 1200, so 1000 of its 4000 are available on this
    // page.
    auto first = formatText(tall, 200 + 1000, nullptr, &next);
    EXPECT_EQ(first->continuesOnNextPage, 1);
    uint16_t fits = 0;
    // The y of the point is a position on the page, not a height: 1200 less the top of 200 gives
    // the height of 1000 expected below.
    ASSERT_EQ(first->fitIntoSpaceLeft(fits, POINT{20000, 1200}, nullptr, &next, 0, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(first->height, 1000);
    const auto* state = dynamic_cast<PFFormattedTextObjectState*>(next.findObjectState(tall));
    ASSERT_NE(state, nullptr);
    // A state is left even though the text is finished, because the box goes on. Here restart is 0
    // as no text remains; in the split further down it is 1.
    EXPECT_EQ(state->restart, 0);
    // What was next for the first part is now passed as the start information of the page itself,
    // together with the continued flag.
    auto rest = formatText(tall, 20000, &next, nullptr, true);
    EXPECT_EQ(rest->hasContent, 0) << "the continuation prints nothing";

    // A text that fits leaves no state.
    PFPageStartInfo none;
    auto fitting = formatText(small, 20000, nullptr, &none);
    EXPECT_EQ(fitting->continuesOnNextPage, 0);
    EXPECT_EQ(none.getObjectStateCount(), 0);

    // Must split at the top of a page with room for no line: one line.
    std::u16string many;
    // Forty times five characters make 200, far more than one line of a box 1500 wide can take.
    // The line count is asserted below because the split needs lines left over.
    for (int32_t i = 0; i < 40; ++i)
        many += u"word ";
    RDTextObject* longText = textObject({{many}}, SIZE{1500, line});
    objectFormatOf(*longText).setCanGrowFlag(1);
    // With the top at 0, a limit of half a line really leaves half a line. At the usual top of 200
    // the same limit could lie above the object.
    longText->setTopLeft(POINT{100, 0});
    PFPageStartInfo after;
    auto top = formatText(longText, 20000, nullptr, &after);
    ASSERT_GT(top->getTextLayout()->getLineCount(), 2);
    // The same call is made twice and differs in the last argument but one. With 0 the text is
    // refused, and the refusal must leave the object usable for the second call; with 1 a line is
    // taken although it does not fit.
    ASSERT_EQ(top->fitIntoSpaceLeft(fits, POINT{20000, line / 2}, nullptr, &after, 0, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 0);
    ASSERT_EQ(top->fitIntoSpaceLeft(fits, POINT{20000, line / 2}, nullptr, &after, 1, m_measuring.get()), 0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(top->lineCount, 1);
    const auto* split = dynamic_cast<PFFormattedTextObjectState*>(after.findObjectState(longText));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->restart, 1);
    int32_t nextLine = 0;
    ASSERT_EQ(top->getTextLayout()->positionToLineNumber(split->position, nextLine), 0u);
    EXPECT_EQ(nextLine, 1);
}

TEST_F(TextObjectTest, ATextWithFieldsWritesRecord49AndItsLinesAPlainOne51)
{
    settings.links.hasDefinition = false;
    for (const bool withField : {true, false}) {
        SCOPED_TRACE(withField);
        RDTextObject* object
            = withField ? textObject({{u"Hello ", stringField(u"Bo")}}) : textObject({{u"Hello there"}});
        auto text = formatText(object);
        // The first function writes the record and the second reads it back. An ASSERT that fails
        // in the reading function leaves that function only, not the test.
        roundTrip([&](CSRecordArchive& archive) { return text->writeToArchive(archive, 0, 0); },
            [&](CSRecordArchive& reader, size_t) {
                uint16_t tag = 0, version = 0;
                uint32_t length = 0;
                ASSERT_EQ(reader.readRecordHeader(tag, version, length), 0u);
                EXPECT_EQ(tag, withField ? 49 : 51);
                uint8_t flags = 0;
                readCommonPart(reader, flags);
                uint16_t first = 0, last = 0;
                ASSERT_EQ(reader.readPackedWord(first), 0u);
                ASSERT_EQ(reader.readPackedWord(last), 0u);
                // The record numbers its lines from 1, unlike the layout, so a text of one line
                // has 1 as both its first and its last.
                EXPECT_EQ(first, 1);
                EXPECT_EQ(last, 1);
                ASSERT_EQ(reader.endRecordRead(), 0u);
                if (withField) {
                    // Reading the header stored the version of record 49 in this variable, so it
                    // is set anew before the search. Record 49 has to be ended first, because
                    // record 50 stands after it and not inside it.
                    version = 0x550;
                    EXPECT_EQ(reader.findRecord(50, version, 0xFFFF, length), 0u) << "the closing record";
                }
            });
    }
}

} // namespace

namespace {

TEST_F(TextObjectTest, LineNumbersPast32767NeedWideNumbers)
{
    settings.links.hasDefinition = false;
    struct Case {
        uint32_t extras;
        int32_t lineCount;
        // The first and last line numbers as the record carries them.
        std::vector<uint8_t> numbers;
        uint32_t status;
    };
    // Worked through the rows: 32767 is 0x7FFF and becomes FF FF, two bytes with the top bit set.
    // In the wide form 1 takes two bytes, 00 01, while 40000, which is 0x9C40, takes four, 80 00
    // 9C 40, again with the top bit of the first byte set.
    const std::vector<Case> cases = {
        {0, 1, {0x01, 0x01}, 0},                                    // narrow: packed words
        {PFPageExtras::WideNumbers, 1, {0x00, 0x01, 0x00, 0x01}, 0}, // wide: packed values
        {PFPageExtras::WideNumbers, 40000, {0x00, 0x01, 0x80, 0x00, 0x9C, 0x40}, 0},
        {0, 40000, {}, Status::NotSupported},                       // a last line past 32767, narrow
        {0, 32767, {0x01, 0xFF, 0xFF}, 0},                          // the largest a packed word holds
    };
    RDTextObject* object = textObject({{u"Hello there"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineCount);
        // The failing case looks at the current error, so what an earlier case left there has to
        // go first.
        ClearCurrentError();
        PFEncapsulatedPageLists lists;
        lists.setOption(EPOptionCssClass, c.extras);
        settings.indexes = &lists;
        auto text = formatText(object);
        // The record refers to its object, format and border through these lists, so the three are
        // entered before anything is written.
        lists.addDrawingObject(text->reportObject);
        lists.addObjectFormat(text->getObjectFormat());
        lists.addAdornment(text->getBorder());
        // The count is overwritten after formatting, so the numbers in the record can be tested at
        // their limits without a text of 40000 lines.
        text->lineCount = c.lineCount;
        if (c.status) {
            auto* file = new CSMemFile(1 << 12);
            PFEncapsulatedPageArchive archive(file);
            EXPECT_EQ(text->writeToArchive(archive, 0, 0), c.status);
            const CSErrorInfoRef chain = GetCurrentError();
            ASSERT_TRUE(chain);
            EXPECT_NE(chain->getDetail().str().find(u"Record 51, last line"), std::u16string::npos);
        } else {
            roundTrip([&](CSRecordArchive& archive) { return text->writeToArchive(archive, 0, 0); },
                [&](CSRecordArchive& reader, size_t) {
                    uint16_t tag = 0, version = 0;
                    uint32_t length = 0;
                    ASSERT_EQ(reader.readRecordHeader(tag, version, length), 0u);
                    EXPECT_EQ(tag, 51);
                    uint8_t flags = 0;
                    readCommonPart(reader, flags);
                    // The numbers are read as raw bytes, as many as the case lists, so that the
                    // stored form is compared and not merely a value decoded by the matching
                    // reader.
                    std::vector<uint8_t> numbers(c.numbers.size());
                    for (uint8_t& byte : numbers)
                        ASSERT_EQ(reader.readByte(byte), 0u);
                    EXPECT_EQ(numbers, c.numbers);
                });
        }
        // The lists are local to this round of the loop, so the settings must let go of them
        // before they are destroyed.
        settings.indexes = nullptr;
        EXPECT_EQ(lists.takeFailure(), 0u);
    }
}

TEST_F(TextObjectTest, APlainTextsDefinitionLinesTakeThePagesFontIndexes)
{
    // The definition record lays the text out on the report's printer.
    InstallFormattingTextLayout();
    m_report.definition->setPrinter(createDefaultPrinter(0), 0, false);
    // A red string field first, so that the page's first font is not the
    // text's.
    RDFieldObject* fieldObjectOnPage = fieldObject(11);
    ASSERT_EQ(fieldObjectOnPage->changeTextColour(0x0000FF), 0u);
    RDTextObject* object = textObject({{u"Heading"}});
    PFFormattedPage* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    // This reference is given back by release after the page has been written. The written block
    // belongs to the result and is read after that.
    page->addRef();
    auto* section = new PFFormattedSection(m_detail, 0);
    section->height = 600;
    section->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
    auto* field = new PFFormattedStringFieldObject(fieldObjectOnPage, section);
    field->setEffectiveFormat(&fieldFormatOf(*fieldObjectOnPage));
    // The field gets its value directly, so unlike the text it needs no formatting context.
    field->setValue(11, u"Bo");
    uint16_t discard = 0;
    ASSERT_EQ(field->format(discard, 20000, 10000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    // The order matters: the field goes in before the text, so its red font is met first and takes
    // index 0. In the other order an index wrongly left at 0 would pass unnoticed.
    ASSERT_EQ(section->addObject(field), 0u);
    // release passes the formatted text on to the section, so the unique_ptr must not delete it.
    ASSERT_EQ(section->addObject(formatText(object).release()), 0u);
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);

    PFEncapsulatedPageRequest request;
    request.definition = m_report.definition;
    PFEncapsulatedPageResult result;
    const uint32_t written = WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result);
    page->release();
    CString why;
    GetRootCauseMessage(GetCurrentError(), why);
    ASSERT_EQ(written, 0u) << GetRootCauseCode(GetCurrentError()) << " " << why.ToUtf8();

    auto* copy = new CSMemFile(1 << 12);
    ASSERT_EQ(copy->write(result.block.get(), result.size), 0u);
    // Writing left the position at the end of the file, and the reader starts from wherever the
    // file stands.
    ASSERT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reader(copy);
    std::vector<uint32_t> colours;
    int32_t textFont = -1;
    // Font records are gathered in file order until the text's definition record turns up, so the
    // place of a colour in the list is its font's index, counted from 0.
    for (;;) {
        uint16_t tag = 0, version = 0;
        uint32_t length = 0;
        if (reader.readRecordHeader(tag, version, length) != 0)
            break;
        if (tag == 13) {
            // The values must be read in the order they are stored. Earlier ones are overwritten,
            // and value holds the colour after the last read.
            uint32_t value = 0;
            CString face;
            uint8_t byte = 0;
            int32_t size = 0;
            ASSERT_EQ(reader.readDword(value), 0u);
            ASSERT_EQ(reader.readString(face), 0u);
            ASSERT_EQ(reader.readString(face), 0u);
            ASSERT_EQ(reader.readByte(byte), 0u);
            ASSERT_EQ(reader.readByte(byte), 0u);
            ASSERT_EQ(reader.readDword(value), 0u);
            ASSERT_EQ(reader.readPackedLong(size), 0u);
            ASSERT_EQ(reader.readPackedLong(size), 0u);
            ASSERT_EQ(reader.readDword(value), 0u);
            ASSERT_EQ(reader.readDword(value), 0u);
            ASSERT_EQ(reader.readDword(value), 0u);
            colours.push_back(value);
        } else if (tag == 28) {
            // Its fields, then the lines' records inside it: the first run's
            // font index.
            int32_t value = 0;
            for (int32_t i = 0; i < 8; ++i)
                ASSERT_EQ(reader.readPackedLong(value), 0u);
            CString text;
            ASSERT_EQ(reader.readString(text), 0u);
            ASSERT_EQ(reader.readString(text), 0u);
            // Nested records with another tag are closed and passed over. At the first record 35
            // both loops end, so the open records need no closing.
            for (;;) {
                uint16_t nested = 0;
                ASSERT_EQ(reader.readRecordHeader(nested, version, length), 0u);
                if (nested == 35) {
                    uint16_t index = 0;
                    ASSERT_EQ(reader.readPackedWord(index), 0u);
                    textFont = index;
                    break;
                }
                ASSERT_EQ(reader.endRecordRead(), 0u);
            }
            break;
        }
        // Moves past whatever was not read, so that the next header is read from the start of a
        // record.
        ASSERT_EQ(reader.skipRestOfRecord(), 0u);
    }
    ASSERT_EQ(colours.size(), 2u) << "the field's red and the text's black";
    ASSERT_GE(textFont, 0) << "no run in the text's definition record";
    // Checked before the index is used below, since a wrong one could lie outside the list.
    ASSERT_LT(static_cast<size_t>(textFont), colours.size());
    EXPECT_EQ(colours[0], 0x0000FFu);
    EXPECT_EQ(colours[static_cast<size_t>(textFont)], 0u) << "the run points at the text's own font record";
}

TEST_F(TextObjectTest, TheInstanceOverridesShapeThePreparedText)
{
    RDTextObject* object = textObject({{u"Dear ", stringField(u"Cy")}, {u"second"}});
    LogicalFont* other = font(400);
    // This object is never formatted. prepareText is called directly and needs just the context,
    // from which it takes the value of the embedded field.
    PFFormattedTextObject text(object, nullptr);
    text.setFormattingContext(&record);

    PFTextOptions plain;
    // The flags say which members of the options count; the others are ignored, as the font and
    // colour are here.
    plain.flags = PFTextOptions::PlainText | PFTextOptions::Alignment;
    plain.text = CString(u"one\r\ntwo\r\nthree");
    plain.alignment = RDParagraph::AlignRight;
    RDTextDefinition* prepared = nullptr;
    ASSERT_EQ(text.prepareText(plain, object->getTextDefinition(), false, prepared), 0u);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(plainText(prepared), u"one\r\ntwo\r\nthree");
    ASSERT_EQ(prepared->getParagraphCount(), 3);
    EXPECT_EQ(prepared->getParagraph(2)->getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(prepared->getParagraph(1)->getElement(0)->getFontColour().getFont(), realisedFont())
        << "in the look of the text's first element";
    // prepareText hands over a reference that the caller must release, in each of the three cases.
    prepared->release();

    PFTextOptions recoloured;
    recoloured.flags = PFTextOptions::Font | PFTextOptions::Colour;
    recoloured.font = other;
    recoloured.colour = 0x00FF00;
    ASSERT_EQ(text.prepareText(recoloured, object->getTextDefinition(), false, prepared), 0u);
    // Without the PlainText flag the text itself stays, with the field's value filled in, and just
    // the look changes.
    EXPECT_EQ(plainText(prepared), u"Dear Cy\r\nsecond");
    for (int32_t p = 0; p < prepared->getParagraphCount(); ++p)
        for (int32_t e = 0; e < prepared->getParagraph(p)->getElementCount(); ++e) {
            const RDFontColour& look = prepared->getParagraph(p)->getElement(e)->getFontColour();
            EXPECT_EQ(look.getFont(), other);
            EXPECT_EQ(look.getColour(), 0x00FF00u);
        }
    prepared->release();

    RDTextObject* plainObject = textObject({{u"unchanged"}});
    PFTextOptions none;
    ASSERT_EQ(text.prepareText(none, plainObject->getTextDefinition(), false, prepared), 0u);
    // With no flags and no fields there is nothing to change, so the very same definition comes
    // back. It carries a reference of its own, and the release below does not take the one the
    // object holds.
    EXPECT_EQ(prepared, plainObject->getTextDefinition());
    prepared->release();
}

TEST_F(TextObjectTest, OnAReportOnePageWideTheHorizontalPageNumberCanBeDropped)
{
    RDSpecialVarFieldDefinition* across = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::HPageNumber, across), 0u);
    record.values[across].held = int32_t{1};
    RDTextObject* object = textObject({{u"Page ", across}});
    auto& element = static_cast<RDFieldElement&>(*object->getTextDefinition()->getParagraph(0)->getElement(1));
    element.getFieldFormat().getNumericFormat().setDecimalPlaces(0);
    auto text = formatText(object);
    text->setHorizontalPageNumber(1, 1, 0);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page 1") << "printed as formatted";
    // The option is changed on the report's element after the text was formatted, and the next
    // call must still act on it. With one page across the number goes and \"Page \" stays,
    // including its blank.
    element.getFieldFormat().getNumericFormat().setSuppressIfZero(1);
    text->setHorizontalPageNumber(1, 1, 0);
    EXPECT_EQ(plainText(text->getTextDefinition()), u"Page ");
}

} // namespace

namespace {

TEST_F(TextObjectTest, ATextInAGridCellStandsAtItsOffsetsAndWritesCellRecords)
{
    for (const bool withField : {true, false}) {
        SCOPED_TRACE(withField);
        RDTextObject* object
            = withField ? textObject({{u"Total ", stringField(u"9")}}) : textObject({{u"Heading"}});
        // This object supplies the position of the cell. It is declared before the text that
        // points to it and so is destroyed after it.
        PFFormattedTextObject cellObject(object, nullptr);
        cellObject.setPosition(POINT{1000, 2000});
        PFFormattedTextObjectInGrid text(object, nullptr);
        text.setFormattingContext(&record);
        text.cell = &cellObject;
        text.cellOffsetX = 30;
        text.cellOffsetY = 40;
        uint16_t discard = 0;
        ASSERT_EQ(text.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        EXPECT_EQ(text.clone(), nullptr);
        EXPECT_TRUE(text.isTextObjectInGrid());
        const RECT content = text.getGridContentRect();
        // The corner is the cell's position plus the offsets: 1000 + 30 across and 2000 + 40 down.
        EXPECT_EQ(content.left, 1030);
        EXPECT_EQ(content.top, 2040);
        settings.links.hasDefinition = false;
        roundTrip([&](CSRecordArchive& archive) { return text.writeCellRecord(archive, 2, 5, 0, 0); },
            [&](CSRecordArchive& reader, size_t) {
                uint16_t tag = 0, version = 0;
                uint32_t length = 0;
                ASSERT_EQ(reader.readRecordHeader(tag, version, length), 0u);
                // The choice follows the one outside a grid: 59 stands in for 49 when the text has
                // a field, and 61 for 51 when it has none.
                EXPECT_EQ(tag, withField ? 59 : 61);
                uint8_t flags = 0;
                readCommonPart(reader, flags);
                uint16_t first = 0, last = 0, row = 0, column = 0;
                ASSERT_EQ(reader.readPackedWord(first), 0u);
                ASSERT_EQ(reader.readPackedWord(last), 0u);
                ASSERT_EQ(reader.readPackedWord(row), 0u);
                ASSERT_EQ(reader.readPackedWord(column), 0u);
                EXPECT_EQ(row, 2);
                EXPECT_EQ(column, 5);
                ASSERT_EQ(reader.endRecordRead(), 0u);
                version = 0x550;
                EXPECT_EQ(reader.findRecord(60, version, 0xFFFF, length) == 0, withField)
                    << "the lines and record 60 follow only record 59";
            });
    }
}

} // namespace
