// Formatted number, date and other non-string fields: formatting into the
// space of the page, the cut at the page end (by height when the first
// line fits, one forced line when it must split, never for a rotated
// field), visibility, the horizontal page number, and records 48 and 58.
#include "formatting/objects/PFFormattedFieldObject.h"
#include "tests/formatting/objects/FieldObjectPageSupport.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "report/sections/RDAreaPairCode.h"

using namespace fieldpagetest;

namespace {

// Runs number, page number and summary fields through the same sequence: place a field object,
// hand over its effective format and a value, call format, then check the box, the text, the state
// left for the next page or the record. Number values go in as the address of a double holding a
// hundred times the shown number, so 42 is passed as 4200.0. What one page leaves for the next
// travels in PFPageStartInfo, which tests read back through findObjectState or prepare by hand.
class OtherFieldTest : public FieldPageTest {
protected:
    // A number field of `size` showing `value`, formatted with the bottom
    // limit and the start records given.
    std::unique_ptr<PFFormattedOtherFieldObject> formatNumber(double value, int32_t bottomLimit,
        SIZE size = SIZE{1440, 240}, PFPageStartInfo* next = nullptr, uint16_t mustSplit = 0, uint16_t visible = 1)
    {
        // fieldObject puts the object at (100, 200), so the bottom limit leaves bottomLimit - 200
        // twips for it; a limit of 10000 leaves 9800.
        m_object = fieldObject(6, size);
        objectFormatOf(*m_object).setVisible(visible);
        auto made = std::make_unique<PFFormattedOtherFieldObject>(m_object, nullptr);
        made->setEffectiveFormat(&fieldFormatOf(*m_object));
        // The scaled form of the value: 1234.5 becomes 123450.0. This local is gone once the
        // helper returns, while the tests still ask for text and raw value afterwards, so they
        // depend on the object no longer needing this address.
        const double stored = value * 100.0;
        made->setValue(6, &stored);
        uint16_t discard = 0;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns the object. Zero is the result for success.
        EXPECT_EQ(made->format(discard, 20000, bottomLimit, nullptr, next, nullptr, m_measuring.get(), 0, nullptr,
                      mustSplit, 0),
            0u);
        return made;
    }

    RDFieldObject* m_object = nullptr;
};

TEST_F(OtherFieldTest, ANumberThatFitsKeepsItsDesignBoxAndLeavesNoState)
{
    // The box ends at 200 + 240 = 440, far above the limit of 10000, so nothing is cut even though
    // a next page is offered to take a state.
    auto field = formatNumber(1234.5, 10000, SIZE{1440, 240}, &nextPage);
    EXPECT_EQ(field->x, 100);
    EXPECT_EQ(field->y, 200);
    EXPECT_EQ(field->width, 1440);
    EXPECT_EQ(field->height, 240);
    EXPECT_EQ(field->continuesOnNextPage, 0);
    EXPECT_EQ(nextPage.getObjectStateCount(), 0);
    EXPECT_TRUE(field->hasContent());
    // The digits 234 stand together whether or not the format puts a grouping separator after the
    // 1, so the check does not depend on that setting.
    EXPECT_NE(field->getText().str().find(u"234"), std::u16string::npos) << field->getText().str().size();
    bool noLines = false;
    EXPECT_EQ(field->getLineCount(noLines), 1);
}

// How a field standing at y 200 is cut when the page ends at the limit.
TEST_F(OtherFieldTest, TheCutAtThePageEndFollowsWhereTheFirstLineEnds)
{
    // One line is the font height plus external leading. The limits below are built from it, so
    // the cases keep their meaning when the default font changes.
    const int32_t line = [&] {
        RDFieldObject* probe = fieldObject(6);
        return lineHeightOf(*probe);
    }();
    ASSERT_GT(line, 0);
    // With a line of 240 the limits are 490, 440, 420 and 150 for a field whose top is at 200. At
    // 490 the first line ends 50 above the limit; at 420 there are 220 twips left, too few for one
    // line. The restart column is compared just in rows that expect a state.
    const struct {
        const char* name;
        int32_t limit;
        uint16_t mustSplit;
        int16_t rotation;
        uint16_t fits;
        uint16_t continues;
        int32_t states;
        uint16_t restart;
    } cases[] = {
        {"the first line fits: cut by height", 200 + line + 50, 0, 0, 1, 1, 1, 0},
        // Intended: a first line ending exactly at the limit moves the
        // field whole, as the pages this engine has always made do.
        {"the first line ends exactly at the limit: does not fit", 200 + line, 0, 0, 0, 0, 0, 1},
        {"not one line fits: moves whole", 200 + line - 20, 0, 0, 0, 0, 0, 1},
        {"not one line fits but it must split: one line", 200 + line - 20, 1, 0, 1, 1, 1, 1},
        {"the top is below the limit", 150, 1, 0, 0, 0, 0, 1},
        {"rotated: fits but never continues", 200 + line + 50, 0, 90, 1, 0, 0, 1},
        {"rotated must split: no state", 200 + line - 20, 1, 270, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start record for each case, so the state count and the lookup below see nothing
        // from an earlier row.
        PFPageStartInfo next;
        // Three lines tall, so the box crosses the limit in every row: with a line of 240 it ends
        // at 920, while the lowest limit is 490.
        RDFieldObject* object = fieldObject(6, SIZE{1440, 3 * line});
        objectFormatOf(*object).setRotation(c.rotation);
        PFFormattedOtherFieldObject field(object, nullptr);
        field.setEffectiveFormat(&fieldFormatOf(*object));
        const double stored = 4200.0;
        field.setValue(6, &stored);
        uint16_t discard = 0;
        // The first layout gets a far limit and no next page, so it cuts nothing. The cut then
        // comes from fitIntoSpaceLeft alone, which needs a formatted object to work on.
        ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        // Starts at 7, which is neither expected answer, so the comparison passes just when the
        // call has stored its own.
        uint16_t fits = 7;
        ASSERT_EQ(field.fitIntoSpaceLeft(fits, POINT{20000, c.limit}, nullptr, &next, c.mustSplit,
                      m_measuring.get()),
            0u);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(field.continuesOnNextPage, c.continues);
        ASSERT_EQ(next.getObjectStateCount(), c.states);
        if (c.states) {
            const auto* state = dynamic_cast<PFFormattedOtherFieldObjectState*>(next.findObjectState(object));
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->restart, c.restart);
            if (c.restart == 0) {
                EXPECT_EQ(state->heightShown, c.limit - 200);
                EXPECT_EQ(field.height, c.limit - 200);
            } else {
                EXPECT_EQ(state->line, 1);
                EXPECT_EQ(state->heightShown, line);
            }
        }
    }
}

TEST_F(OtherFieldTest, ContinuedByHeightShowsTheRestOrCutsAgain)
{
    // Of these 2000 twips the prepared state counts 1200 as shown, which leaves 800 for the pages
    // that follow.
    RDFieldObject* object = fieldObject(6, SIZE{1440, 2000});
    // With keeping together switched off the object may be cut again; the last part of the test
    // turns it on to see the other outcome.
    objectFormatOf(*object).setKeepObjectTogether(0);
    PFFormattedOtherFieldObjectState* state = new PFFormattedOtherFieldObjectState(object, 1200, 0, 0);
    // Selects the continuation by height, so the 1200 in the state decides what is left rather
    // than a line number.
    state->restart = 0;
    ASSERT_EQ(thisPage.addObjectState(state), 0u);
    const double stored = 100.0;
    // Each pair is the space below the design top and the expected height. With 5000 the remaining
    // 800 fit; with 500 the limit is 700 and the object is cut to 500.
    for (const auto& c : {std::pair<int32_t, int32_t>{5000, 800}, std::pair<int32_t, int32_t>{500, 500}}) {
        PFPageStartInfo next;
        PFFormattedOtherFieldObject field(object, nullptr);
        field.setEffectiveFormat(&fieldFormatOf(*object));
        field.setValue(6, &stored);
        // Has to be set before format, which takes it together with thisPage to show the remainder
        // instead of the whole object.
        field.continuedFromPreviousPage = 1;
        uint16_t discard = 0;
        ASSERT_EQ(field.format(discard, 20000, c.first + 200, &thisPage, &next, nullptr, m_measuring.get(), 0,
                      nullptr, 0, 0),
            0u);
        EXPECT_EQ(field.height, c.second) << "limit " << c.first;
        EXPECT_EQ(field.y, 0) << "a continuation starts at the section's top";
        // 800 is the full remainder, so a smaller expected height means that the page end has cut
        // the object once more and a new state must exist.
        const bool cut = c.second < 800;
        EXPECT_EQ(field.continuesOnNextPage, cut ? 1 : 0);
        EXPECT_EQ(next.getObjectStateCount(), cut ? 1 : 0);
        if (cut) {
            // Heights add up over the pages: 1200 shown earlier plus 500 here gives 1700, which
            // leaves 300 for the page after.
            EXPECT_EQ(next.findObjectState(object)->heightShown, 1200 + c.second);
        }
    }
    // Kept together, the cut object is made taller than the page so that
    // it moves on.
    objectFormatOf(*object).setKeepObjectTogether(1);
    PFPageStartInfo next;
    PFFormattedOtherFieldObject kept(object, nullptr);
    kept.setEffectiveFormat(&fieldFormatOf(*object));
    kept.setValue(6, &stored);
    kept.continuedFromPreviousPage = 1;
    uint16_t discard = 0;
    ASSERT_EQ(kept.format(discard, 20000, 700, &thisPage, &next, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    // The limit is 700 and the result is ten more, so the object cannot pass as fitting, where the
    // same input without keeping together gave 500.
    EXPECT_EQ(kept.height, 710);
}

TEST_F(OtherFieldTest, VisibilityNeedsAValueUnlessTheFieldIsTheTotalPageCount)
{
    RDFieldObject* number = fieldObject(6);
    // No setValue call follows, so this object is formatted without a value. format still reports
    // success, and the lack shows in visibility and suppression alone.
    PFFormattedOtherFieldObject empty(number, nullptr);
    empty.setEffectiveFormat(&fieldFormatOf(*number));
    uint16_t discard = 0;
    ASSERT_EQ(empty.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    EXPECT_FALSE(empty.isVisible());
    EXPECT_TRUE(empty.isSuppressed());

    RDSpecialVarFieldDefinition* pages = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::TotalPageCount, pages), 0u);
    RDFieldObject* total = place(pages);
    // This one gets no value either. The difference from the number above lies in the field
    // definition behind the object.
    PFFormattedOtherFieldObject count(total, nullptr);
    count.setEffectiveFormat(&fieldFormatOf(*total));
    ASSERT_EQ(count.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    EXPECT_TRUE(count.isVisible()) << "the total page count is filled in later";
}

TEST_F(OtherFieldTest, TheHorizontalPageNumberIsRewrittenAfterTheFirstPage)
{
    RDSpecialVarFieldDefinition* across = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::HPageNumber, across), 0u);
    RDFieldObject* object = place(across);
    PFFormattedOtherFieldObject field(object, nullptr);
    field.setEffectiveFormat(&fieldFormatOf(*object));
    const int32_t type = across->getValueType();
    const int32_t one = 1;
    const double oneStored = 100.0;
    // Types 6 and 7 read a double scaled by a hundred, any other type here gets the address of an
    // integer. Both spell page 1, so the test works whichever type the definition reports.
    field.setValue(type, type == 6 || type == 7 ? static_cast<const void*>(&oneStored) : &one);
    uint16_t discard = 0;
    ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    ASSERT_TRUE(field.hasContent());
    // Kept as a copy because the calls below may replace the field's text.
    const std::u16string first = field.getText().str();
    // The first of three pages leaves the formatted text as it was; rewriting starts with the
    // second page.
    field.setHorizontalPageNumber(1, 3, 0);
    EXPECT_EQ(field.getText().str(), first);
    // Finding a 2 and no 1 shows that the new number replaces the old text instead of being added
    // to it.
    field.setHorizontalPageNumber(2, 3, 0);
    EXPECT_NE(field.getText().str().find(u'2'), std::u16string::npos) << "page 2 prints 2";
    EXPECT_EQ(field.getText().str().find(u'1'), std::u16string::npos);

    // The flag is changed after format has run, so the next call must consult the format again for
    // the number to disappear. It takes the flag together with a total of one page to drop the
    // content.
    fieldFormatOf(*object).getNumericFormat().setSuppressIfZero(1);
    field.setHorizontalPageNumber(1, 1, 0);
    EXPECT_FALSE(field.hasContent()) << "one page wide with the number dropped on single pages";
}

TEST_F(OtherFieldTest, AHiddenFieldIsWrittenOnlyWhenHiddenFieldsAreIncluded)
{
    // The last argument makes the object invisible before it is formatted; the rest matches a
    // number that fits the page.
    auto field = formatNumber(5.0, 10000, SIZE{1440, 240}, nullptr, 0, 0);
    for (const uint32_t options : {0u, EPValueFormatType::lmIncludeHiddenFields}) {
        // SetUp registered this settings object by address, so changing the member is enough for
        // the next write to follow the new options.
        settings.valueFormat = options;
        roundTrip([&](CSRecordArchive& archive) { return field->writeToArchive(archive, 0, 0); },
            [&](CSRecordArchive& reader, size_t bytes) {
                if (options == 0) {
                    EXPECT_EQ(bytes, 0u);
                    // Leaves the read callback and not the test, so the loop goes on to the pass
                    // with hidden fields included.
                    return;
                }
                uint16_t version = 0x550;
                uint32_t length = 0;
                ASSERT_EQ(reader.findRecord(48, version, 0xFFFF, length), 0u);
                uint8_t flags = 0;
                readCommonPart(reader, flags);
                EXPECT_EQ(flags & 0x08, 0) << "not visible";
                uint32_t index = 0;
                // These two packed words are read just to get past them. The archive is
                // sequential, so each value in front of the line count has to be consumed.
                ASSERT_EQ(reader.readPackedWord(index), 0u);
                ASSERT_EQ(reader.readPackedWord(index), 0u);
                // Starts at 9 so that the expected 0 must have come from the record.
                uint16_t lines = 9;
                ASSERT_EQ(reader.readWord(lines), 0u);
                EXPECT_EQ(lines, 0);
            });
    }
}

TEST_F(OtherFieldTest, IncludedValuesTakeFourByteLengthsAndTheRawValueDividedByAHundred)
{
    auto field = formatNumber(12.5, 10000);
    settings.links.hasDefinition = false;
    // Size of the record without values. The pass with options 0 fills it and the second pass
    // compares against it, so the order of the two options matters.
    size_t plain = 0;
    for (const uint32_t options : {0u, EPValueFormatType::lmIncludeFieldValues}) {
        settings.valueFormat = options;
        roundTrip([&](CSRecordArchive& archive) { return field->writeToArchive(archive, 0, 0); },
            [&](CSRecordArchive& reader, size_t bytes) {
                uint16_t version = 0x550;
                uint32_t length = 0;
                ASSERT_EQ(reader.findRecord(48, version, 0xFFFF, length), 0u);
                uint8_t common = 0;
                const RECT at = readCommonPart(reader, common);
                EXPECT_EQ(at.left, 100);
                EXPECT_EQ(at.top, 200);
                EXPECT_EQ(at.right - at.left, 1440);
                uint32_t index = 0;
                ASSERT_EQ(reader.readPackedWord(index), 0u);
                ASSERT_EQ(reader.readPackedWord(index), 0u);
                uint16_t lines = 0;
                ASSERT_EQ(reader.readWord(lines), 0u);
                EXPECT_EQ(lines, 1);
                uint8_t flags = 0;
                ASSERT_EQ(reader.readByte(flags), 0u);
                EXPECT_EQ(flags & 0x04, 0x04) << "a number writes its value parts";
                // The 0x04 bit is set in both passes, while 0x08 follows the option and announces
                // the raw value read at the end.
                EXPECT_EQ((flags & 0x08) != 0, options != 0);
                CString text;
                // Ten strings stand between the flags and the text of the line. Their content is
                // not checked, but the count must match the writer or the reads that follow land
                // in the wrong place.
                for (int32_t i = 0; i < 10; ++i)
                    ASSERT_EQ(reader.readString(text), 0u);
                ASSERT_EQ(reader.readString(text), 0u);
                EXPECT_NE(text.str().find(u"12"), std::u16string::npos) << "the line";
                ASSERT_EQ(reader.readString(text), 0u);
                ASSERT_EQ(reader.readString(text), 0u);
                if (options == 0) {
                    plain = bytes;
                    return;
                }
                // The object holds 1250.0 for this number and the record carries 1250 / 100 =
                // 12.5.
                double raw = 0;
                ASSERT_EQ(reader.readDouble(raw), 0u);
                EXPECT_DOUBLE_EQ(raw, 12.5);
                // The added double takes 8 bytes. The other 2 come from the record's length being
                // written in four bytes instead of two once values are included.
                EXPECT_EQ(bytes, plain + 8 + 2) << "the value and two more length bytes";
            });
    }
}

TEST_F(OtherFieldTest, TheInGridRecordCarriesRowAndColumnAndIsWrittenWhenHidden)
{
    RDFieldObject* object = fieldObject(6);
    // The grid variant is a type of its own. It is written through writeInGridRecord, which takes
    // the cell position that writeToArchive has no parameters for.
    PFFormattedOtherFieldObjectInGrid field(object, nullptr);
    field.setEffectiveFormat(&fieldFormatOf(*object));
    const double stored = 700.0;
    field.setValue(6, &stored);
    // Hidden before formatting and without lmIncludeHiddenFields, the case in which the plain
    // field writes nothing; the grid record must still be found below.
    objectFormatOf(*object).setVisible(0);
    uint16_t discard = 0;
    ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    EXPECT_EQ(field.clone(), nullptr);
    EXPECT_FALSE(field.canDrillDown());
    EXPECT_TRUE(field.isFieldObjectInGrid());
    settings.links.hasDefinition = false;
    // Row 3 and column 4 differ on purpose of the check: equal numbers would not reveal the two
    // being swapped in the record.
    roundTrip([&](CSRecordArchive& archive) { return field.writeInGridRecord(archive, 3, 4, 0, 0); },
        [&](CSRecordArchive& reader, size_t) {
            uint16_t version = 0x550;
            uint32_t length = 0;
            ASSERT_EQ(reader.findRecord(58, version, 0xFFFF, length), 0u);
            uint8_t flags = 0;
            readCommonPart(reader, flags);
            // The cell position follows the common header directly, row first and column second.
            uint32_t row = 0, column = 0;
            ASSERT_EQ(reader.readPackedWord(row), 0u);
            ASSERT_EQ(reader.readPackedWord(column), 0u);
            EXPECT_EQ(row, 3u);
            EXPECT_EQ(column, 4u);
        });
}

TEST_F(OtherFieldTest, ACloneSharesTheFormattedValue)
{
    auto field = formatNumber(3.0, 10000);
    // clone returns a plain pointer that the caller must delete, hence the unique_ptr around it.
    std::unique_ptr<PFFormattedReportObjectBase> copy(field->clone());
    ASSERT_NE(copy, nullptr);
    auto* other = dynamic_cast<PFFormattedOtherFieldObject*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getFormattedValue(), field->getFormattedValue());
    // The original goes first, so the text read next must still be reachable through the copy
    // alone.
    field.reset();
    EXPECT_FALSE(other->getText().IsEmpty()) << "the copy keeps its use of the value";
}

} // namespace

namespace {

TEST_F(OtherFieldTest, TightHorizontalNarrowsTheFieldToItsInk)
{
    auto loose = formatNumber(7.0, 10000, SIZE{2880, 240});
    // Returns 0 and leaves the width alone, since no tight border was set on this object.
    EXPECT_EQ(loose->applyTightHorizontal(0), 0) << "not asked for";
    EXPECT_EQ(loose->width, 2880);

    RDFieldObject* object = fieldObject(6, SIZE{2880, 240});
    auto* border = dynamic_cast<RDAdornmentTypeInstance*>(
        const_cast<RDAdornmentTypeInterface*>(object->getAdornmentType()));
    ASSERT_NE(border, nullptr);
    // Set on the design object before the formatted one is made and laid out, so the whole
    // sequence runs with the tight border on.
    border->setTightHorizontal(1);
    PFFormattedOtherFieldObject field(object, nullptr);
    field.setEffectiveFormat(&fieldFormatOf(*object));
    const double stored = 700.0;
    field.setValue(6, &stored);
    uint16_t discard = 0;
    ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    ASSERT_EQ(field.applyTightHorizontal(0), 1);
    EXPECT_LT(field.width, 2880) << "as wide as the number";
    EXPECT_GT(field.x, 100) << "a right-aligned number moves right";
    // The design box ends at 100 + 2880 = 2980. The narrowed field must stay inside it, with one
    // unit allowed for rounding.
    EXPECT_LE(field.x + field.width, 100 + 2880 + 1);
}

TEST_F(OtherFieldTest, AnEmptyStringIsSuppressedUnlessItsFontUnderlines)
{
    RDFieldObject* object = fieldObject(11);
    PFFormattedOtherFieldObject field(object, nullptr);
    field.setEffectiveFormat(&fieldFormatOf(*object));
    // Strings are type 11 and are passed as the address of their characters, without the scaling
    // that numbers need.
    field.setValue(11, u"");
    uint16_t discard = 0;
    ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0), 0u);
    EXPECT_TRUE(field.isVisible());
    // Being visible and being suppressed are separate answers: the empty string leaves the field
    // visible and still suppresses it.
    EXPECT_TRUE(field.isSuppressed());
    // There is no second format call, so suppression has to follow the value held now and not the
    // last layout.
    field.setValue(11, u"x");
    EXPECT_FALSE(field.isSuppressed());
}

} // namespace


namespace {

TEST_F(OtherFieldTest, ANumericSummaryInAHeaderStandsInUntilItsTotalIsKnown)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"orders", u"amount", 6);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getAreaPair(0), amount, 0, nullptr, 0, sum, 0,
                  0, 0),
        0u);
    // The last argument picks the side of the pair: true gives the header and false the footer.
    RDSection* header = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    RDSection* footer = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, false);
    for (RDSection* section : {header, footer}) {
        // Passed as the final argument of format, where it permits a placeholder. Two sections and
        // two settings give four runs, and the header with 1 is the one that stands in.
        for (const uint16_t allow : {uint16_t{0}, uint16_t{1}}) {
            RDFieldObject* object = place(sum, section);
            object->setSize(SIZE{1440, 500});
            PFFormattedOtherFieldObject field(object, nullptr);
            field.setEffectiveFormat(&fieldFormatOf(*object));
            const double stored = 100.0;
            field.setValue(6, &stored);
            uint16_t discard = 0;
            ASSERT_EQ(field.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0,
                          allow),
                0u);
            const bool standsIn = allow && section == header;
            EXPECT_EQ(field.isPlaceholder(), standsIn) << (section == header ? "header" : "footer") << allow;
            // Expected in all four runs, so a placeholder keeps its full design height and the
            // objects around it are not moved.
            EXPECT_EQ(field.height, 500);
            EXPECT_EQ(field.hasContent(), !standsIn) << "a placeholder is not laid out";
        }
    }
}

} // namespace
