// The values a selection has in common, as the format editors receive
// them: whether the objects can grow, and the merged object formats,
// borders, field formats, text options, fonts and font colours.
#include "automation/designer/SafeArrayRows.h"
#include "automation/designer/SelectionCommonValues.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace selectioncommontest {

using namespace formatcommandstest;

// The helpers place objects in the detail area and hand them out as raw pointers, so one object
// can be put into several lists. Fields stand at the left from 0 to 1440 and texts from 2000 to
// 3440, so a field and a text with the same top do not overlap.
class SelectionCommonValuesTest : public FormatCommandsTest {
protected:
    // The lists do not own their objects and cannot be copied.
    static std::unique_ptr<RDReportObjectList> listOf(std::initializer_list<RDReportObject*> objects)
    {
        // A failed add is reported with EXPECT, since the ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        auto list = std::make_unique<RDReportObjectList>();
        for (RDReportObject* object : objects)
            EXPECT_TRUE(list->add(object));
        return list;
    }
    // The object is 240 high, so tops that lie 300 apart keep several fields clear of each other.
    RDFieldObject* typedField(const char16_t* name, int32_t valueType, LONG top = 0)
    {
        return placeField(report.detail(), RECT{0, top, 1440, top + 240},
            report.report.addDatabaseField(u"order_lines", name, valueType));
    }
    RDTextObject* text(const char16_t* value, LONG top = 0)
    {
        return placeText(report.detail(), RECT{2000, top, 3440, top + 240}, value);
    }
    static void setAlignment(RDReportObject& object, int32_t alignment)
    {
        // Starts from a copy of the object's own format, so the alignment is the one property that
        // changes and the others can still agree in a merge. A failing ASSERT here ends this
        // helper but not the test that called it.
        RDReportObjectFormat format(*dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat()));
        format.setHorAlignment(alignment);
        ASSERT_EQ(object.setObjectFormat(format), Status::Ok);
    }
};

TEST_F(SelectionCommonValuesTest, CanGrowStateIsOneWhenAllCanTwoWhenTheyDifferAndZeroWhenNoneCan)
{
    RDTextObject* words = text(u"Words");
    RDFieldObject* name = typedField(u"name", RDFieldDefinitionInterface::StringType);
    RDFieldObject* memo = typedField(u"notes", RDFieldDefinitionInterface::PersistentMemoType, 300);
    RDFieldObject* amount = typedField(u"amount", RDFieldDefinitionInterface::NumberType, 600);
    RDReportObject* heading = headingOf(amount, report.detail(), RECT{0, 900, 1440, 1140});
    RDReportObject* box = placeBox(report.detail(), RECT{0, 1200, 1440, 1500});
    // State 1 means that all can grow, 2 that they differ and 0 that none can. Texts, string
    // fields and memo fields can grow; number fields, field headings and boxes cannot. An empty
    // list gives 1, since nothing in it objects. The mixed pair with the number field first shows
    // that the first object does not settle the answer.
    const struct {
        const char* selection;
        std::unique_ptr<RDReportObjectList> list;
        uint16_t state;
    } cases[] = {
        {"empty", listOf({}), 1},
        {"text, string field and memo field", listOf({words, name, memo}), 1},
        {"text, string field and number field", listOf({words, name, amount}), 2},
        {"number field first, then text", listOf({amount, words}), 2},
        {"a field heading alone", listOf({heading}), 0},
        {"a number field and a box", listOf({amount, box}), 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(GetCanGrowState(*entry.list), entry.state) << entry.selection;
}

TEST_F(SelectionCommonValuesTest, ObjectFormatsKeepWhatAllShareAndDropWhatTheyDisagreeOn)
{
    RDTextObject* left = text(u"Left");
    RDFieldObject* right = typedField(u"amount", RDFieldDefinitionInterface::NumberType, 300);
    RDReportObject* box = placeBox(report.detail(), RECT{0, 900, 1440, 1200});
    setAlignment(*left, 1);
    setAlignment(*right, 3);
    setAlignment(*box, 1);

    RDReportObjectFormat agreed;
    // The temporary list lives until the end of the full expression, so the merge can read it
    // through the reference.
    EXPECT_EQ(MergeObjectFormats(*listOf({left, box}), agreed), TRUE);
    EXPECT_TRUE(agreed.carries(RDReportObjectFormatInstance::HorAlignmentBit));
    EXPECT_EQ(agreed.getHorAlignment(), 1);

    RDReportObjectFormat mixed;
    // The object that disagrees comes last, so the alignment 1 shared by the first two has to be
    // dropped again at the third. The merge still returns TRUE: a disagreement clears the
    // property's bit and is not a failure.
    EXPECT_EQ(MergeObjectFormats(*listOf({left, box, right}), mixed), TRUE);
    EXPECT_FALSE(mixed.carries(RDReportObjectFormatInstance::HorAlignmentBit));
    // What they still share stays held.
    EXPECT_TRUE(mixed.carries(RDReportObjectFormatInstance::VisibleBit));
}

TEST_F(SelectionCommonValuesTest, BordersOfDifferentStylesLeaveThatSideUndetermined)
{
    RDTextObject* first = text(u"First");
    RDTextObject* second = text(u"Second", 300);
    for (RDReportObject* object : {static_cast<RDReportObject*>(first), static_cast<RDReportObject*>(second)}) {
        RDAdornmentType border;
        // Copies the object's present borders first, so that the right and bottom sides stay as
        // they were placed. The left styles then become 1 and 2 while both tops become 1, which
        // lets one merge show a lost side and a kept side.
        border.assign(*dynamic_cast<const RDAdornmentType*>(object->getAdornmentType()));
        border.setLeftLineStyle(object == first ? 1 : 2);
        border.setTopLineStyle(1);
        ASSERT_EQ(object->setAdornmentType(border), Status::Ok);
    }
    RDAdornmentType merged;
    EXPECT_EQ(MergeBorders(*listOf({first, second}), merged), TRUE);
    EXPECT_FALSE(merged.carries(RDAdornmentTypeInstance::LeftLineStyleBit));
    EXPECT_TRUE(merged.carries(RDAdornmentTypeInstance::TopLineStyleBit));
    EXPECT_EQ(merged.getTopLineStyle(), 1);
}

TEST_F(SelectionCommonValuesTest, TextFontsDifferingInSizeOnlyKeepTheFaceAndLeaveTheSizeUndetermined)
{
    RDTextObject* small = text(u"Small");
    RDTextObject* large = text(u"Large", 300);
    // Doubling the height of the small text's own font gives the two texts different sizes
    // whatever the default size is.
    ASSERT_TRUE(large->setFont(fontOfSize(*small->getFont(), small->getFont()->getHeight() * 2)));

    SelectionFontDescription merged;
    EXPECT_EQ(MergeFontDescriptions(*listOf({small, large}), merged), 1);
    // The face is compared with what the small text reports itself, so the test does not depend on
    // which font a new text gets.
    CSFontDescription own;
    ASSERT_TRUE(small->getFontDescription(own));
    EXPECT_TRUE(merged.font.has(CSFontDescription::Face));
    EXPECT_EQ(merged.font.faceName, own.faceName);
    EXPECT_FALSE(merged.font.has(CSFontDescription::Size));
    EXPECT_TRUE(merged.font.has(CSFontDescription::Weight));
    // Both are written in the same colour and spacing.
    EXPECT_NE(merged.colour, SelectionFontDescription::MixedColour);
    // Font properties that differ lose their bit in merged.font, whereas colour and spacing have
    // no such bit and are marked by the special values MixedColour and MixedSpacing.
    EXPECT_NE(merged.spacing, SelectionFontDescription::MixedSpacing);

    ASSERT_TRUE(large->setTextColour(0x0000FF));
    SelectionFontDescription coloured;
    // The result is still 1: mixed colours are a valid answer, unlike an object of the wrong kind.
    EXPECT_EQ(MergeFontDescriptions(*listOf({small, large}), coloured), 1);
    EXPECT_EQ(coloured.colour, SelectionFontDescription::MixedColour);
}

TEST_F(SelectionCommonValuesTest, TextOptionsKeepOnlyTheOptionsBothHoldAlike)
{
    RDTextObject* first = text(u"First");
    RDTextObject* second = text(u"Second", 300);
    first->setMaxNumberOfLines(2);
    second->setMaxNumberOfLines(5);
    first->setSuppressIfDuplicated(true);
    second->setSuppressIfDuplicated(true);
    RDTextObject::TextFormatOptions merged;
    EXPECT_EQ(mergeTextFormatOptions(*listOf({first, second}), merged), 1);
    // The mask names the options on which both texts agree, not those that are switched on. The
    // line limits 2 and 5 differ, so that bit goes. The blank-line option was set on neither text,
    // yet its bit stays because both hold the same value.
    EXPECT_EQ(merged.mask, RDTextObject::SuppressIfDuplicatedOption | RDTextObject::SuppressBlankLinesOption);
    EXPECT_EQ(merged.suppressIfDuplicated, 1);

    // A record that holds nothing stays as it is.
    RDTextObject::TextFormatOptions empty;
    // The 7 is a marker. With an empty mask there is nothing to compare, so intersect() neither
    // takes over the other record's mask nor overwrites this value.
    empty.maxNumberOfLines = 7;
    RDTextObject::TextFormatOptions other;
    other.mask = RDTextObject::MaxLinesOption;
    empty.intersect(other);
    EXPECT_EQ(empty.mask, 0);
    EXPECT_EQ(empty.maxNumberOfLines, 7);
}

TEST_F(SelectionCommonValuesTest, MergesEndWithFalseAtTheFirstObjectOfAKindTheyDoNotTake)
{
    RDFieldObject* amount = typedField(u"amount", RDFieldDefinitionInterface::NumberType);
    RDTextObject* words = text(u"Words", 300);
    RDFieldFormat fieldFormat;
    // The number field is accepted and the text after it ends the merge. The same field alone
    // succeeds in the next call, so the text is what caused the 0.
    EXPECT_EQ(MergeFieldFormats(*listOf({amount, words}), fieldFormat), 0);
    EXPECT_EQ(MergeFieldFormats(*listOf({amount}), fieldFormat), 1);

    RDFontColour colour;
    EXPECT_EQ(MergeFontColours(*listOf({words, amount}), colour), 0);
    // The field's colour was taken before the text ended the merge.
    ASSERT_TRUE(amount->setTextColour(0x00FF00) == Status::Ok);
    RDFontColour partial;
    EXPECT_EQ(MergeFontColours(*listOf({amount, words}), partial), 0);
    // A merge that returns 0 does not reset its output: the record still holds the colour of the
    // field that came before the text. The return value has to be checked before the record is
    // used.
    EXPECT_EQ(partial.getColour(), 0x00FF00u);

    RDTextObject::TextFormatOptions options;
    EXPECT_EQ(mergeTextFormatOptions(*listOf({words, amount}), options), 0);
    SelectionFontDescription font;
    EXPECT_EQ(MergeFontDescriptions(*listOf({amount}), font), 0);
}

// A two-dimensional array of 32-bit integers with the given bounds, each
// element 100 x row + column.
SAFEARRAY* gridOf(LONG rowLower, ULONG rows, LONG columnLower, ULONG columns)
{
    // A SAFEARRAYBOUND takes the number of elements first and the lower bound second, the reverse
    // of this function's parameter order.
    const SAFEARRAYBOUND bounds[2] = {{rows, rowLower}, {columns, columnLower}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    for (LONG r = rowLower; r < rowLower + static_cast<LONG>(rows); ++r) {
        for (LONG c = columnLower; c < columnLower + static_cast<LONG>(columns); ++c) {
            const LONG indexes[2] = {r, c};
            // The value encodes its own position, so a swapped or shifted index shows at once: row
            // 2, column 5 holds 205.
            LONG value = 100 * r + c;
            EXPECT_EQ(SafeArrayPutElement(array, indexes, &value), S_OK);
        }
    }
    // The array passes to the caller, who has to free it with SafeArrayDestroy.
    return array;
}

TEST(SafeArrayRowsTest, RowsAreReadFromTheLowerBoundOfTheSecondDimension)
{
    // Rows run from 1 to 3 and columns from 5 to 8 (5 + 4 - 1). The lower bounds differ from 0 and
    // from each other, so reading from index 0 or mixing up the dimensions would fail.
    SAFEARRAY* array = gridOf(1, 3, 5, 4);
    SafeArrayRowBounds bounds;
    ASSERT_EQ(ReadSafeArrayRowBounds(array, bounds), S_OK);
    EXPECT_EQ(bounds.firstLower, 1);
    EXPECT_EQ(bounds.firstUpper, 3);
    EXPECT_EQ(bounds.secondLower, 5);
    EXPECT_EQ(bounds.secondUpper, 8);
    int32_t pair[2] = {};
    ASSERT_EQ(ReadSafeArrayRowPair(array, bounds, 2, pair), S_OK);
    // The row number is a real index, not a count from the lower bound, while the values start at
    // the lowest column: row 2 gives columns 5 and 6.
    EXPECT_EQ(pair[0], 205);
    EXPECT_EQ(pair[1], 206);
    int32_t quad[4] = {};
    ASSERT_EQ(ReadSafeArrayRowQuad(array, bounds, 3, quad), S_OK);
    EXPECT_EQ(quad[3], 308);
    // A row outside the array fails at its first value.
    EXPECT_EQ(ReadSafeArrayRowPair(array, bounds, 4, pair), DISP_E_BADINDEX);
    // SafeArrayDestroy refuses a locked array, so S_OK also shows that the reads left no lock
    // behind.
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrayRowsTest, ARowTooShortEndsAtTheFirstMissingValueAndOneDimensionHasNoSecondBounds)
{
    SAFEARRAY* narrow = gridOf(0, 2, 0, 3);
    SafeArrayRowBounds bounds;
    ASSERT_EQ(ReadSafeArrayRowBounds(narrow, bounds), S_OK);
    // The row has columns 0 to 2, one fewer than a quad needs. The -1 entries show how far the
    // read came: 100, 101 and 102 are stored, then column 3 fails and the last entry keeps its -1.
    // Values read before the failure are not taken back.
    int32_t quad[4] = {-1, -1, -1, -1};
    EXPECT_EQ(ReadSafeArrayRowQuad(narrow, bounds, 1, quad), DISP_E_BADINDEX);
    EXPECT_EQ(quad[2], 102);
    EXPECT_EQ(quad[3], -1);
    EXPECT_EQ(SafeArrayDestroy(narrow), S_OK);

    // Four elements would be enough for a quad, but a vector has one dimension, so asking for the
    // bounds of a second one fails.
    SAFEARRAY* vector = SafeArrayCreateVector(VT_I4, 0, 4);
    EXPECT_EQ(ReadSafeArrayRowBounds(vector, bounds), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(vector), S_OK);
}

} // namespace selectioncommontest
