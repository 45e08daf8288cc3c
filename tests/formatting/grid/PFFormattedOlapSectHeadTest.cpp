// An OLAP grid's section heading formatted on pages: its rows of labels
// down to the space left, the row a page resumes with, the cut inside the
// heading at a page end, the hit test over its labels, and a grid whose
// heading above does not fit leaving its body for the next page.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "formatting/grid/PFFormattedGridObjectState.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/drawing/CSPort.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/report/FormattingContextDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>

namespace {

// Makes the heading's labels and the heading as the page formatter's
// context does.
class HeadingLabelContext : public formattingtest::FormattingContextDouble {
public:
    // Every text object becomes the section heading's own label kind, since the rows hold labels
    // of that type. A failed allocation gives null, which goes to the caller unchanged.
    PFFormattedReportObject* makeFormattedTextObject(RDReportObject& object) override
    {
        auto* made = new (std::nothrow) PFFormattedTextObjectInSectHead(&object);
        if (made)
            made->setFormattingContext(this);
        return made;
    }
    PFFormattedReportObject* makeFormattedOlapSectionHeading(RDReportObject& object) override
    {
        // An object that is not an OLAP section heading gives null rather than a wrongly typed
        // heading.
        auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(&object);
        auto* made = heading ? new (std::nothrow) PFFormattedOlapSectHeadObject(heading) : nullptr;
        if (made)
            made->formattingContext = this;
        return made;
    }
};

// The record's values of a few fields, strings each.
class HeadingLabelRecord final : public FormulaDataSource {
public:
    // Counting does nothing because the record lives on the test's stack and must not be deleted
    // by a last release.
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return nullptr; }
    uint32_t getPreviousFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 0; }
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    uint32_t getFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 0; }
    // A field that was never set answers null with status 0, which is not the same as a field set
    // to an empty string; the label test uses both. The pointer goes straight into the map and
    // holds as long as the record does.
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        const auto found = values.find(field);
        value = found == values.end() ? nullptr : &found->second;
        return 0;
    }
    uint32_t getNextFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 0; }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return true; }
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 0;
        return 0;
    }
    uint32_t getJobId() override { return 1; }

    void set(RDFieldDefinition* field, const char16_t* text)
    {
        FLEvalValue& value = values[field];
        value.kind = FLEvalKind::String;
        value.text = CString(text);
    }

    // Map nodes stay where they are when others are added, so pointers given out by getFieldValue
    // survive later calls of set.
    std::map<RDFieldDefinition*, FLEvalValue> values;
};

class OlapHeadingPageTest : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        measuringDC = std::make_unique<CDC>();
        ASSERT_TRUE(measuringDC->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
        // A fixed screen size and resolution keep the measured text from depending on the machine
        // that runs the tests.
        SetDisplayGeometry(1920, 1080, 96);
        measuring = std::make_unique<CSPort>(measuringDC.get());
        grid = createHeadedGrid(heading);
        ASSERT_NE(heading, nullptr);
        RDOlapSectHeadLayout layout;
        // Each dimension gives one element, in this order, so element 1 is Geography in the tests
        // below.
        for (const char16_t* name : {u"Time", u"Geography", u"Product"})
            ASSERT_EQ(layout.dimensions.add(dimensionField(name)), 1);
        ASSERT_EQ(heading->applyLayout(layout, true), Status::Ok);
        // Labels of 400 x 200 wrapping at 1000: a row of its own each.
        for (int32_t i = 0; i < heading->getElementCount(); ++i)
            heading->getElement(i)->label->setSize(SIZE{400, 200});
        heading->setWrapWidth(1000);
        heading->setSize(SIZE{1000, heading->getHeight()});
        // Rows are made from the label sizes and the wrap width, and positions from the rows, so
        // the order of these steps matters. The result is what all numbers below rest on: three
        // rows of 200 at 100, 400 and 700, with 100 around them, 1000 in all.
        heading->arrangeRows();
        heading->positionRows();
        ASSERT_EQ(heading->getRowCount(), 3);
    }
    void TearDown() override
    {
        // The port was made over the device context, so it goes before it. After the grid's reset,
        // `heading` must no longer be used.
        grid.reset();
        measuring.reset();
        measuringDC.reset();
        OlapGridReportTest::TearDown();
    }
    // The heading formatted from `startRow` down to `bottom`.
    std::unique_ptr<PFFormattedOlapSectHeadObject> format(int32_t bottom, uint16_t startRow = 0)
    {
        auto formatted = std::make_unique<PFFormattedOlapSectHeadObject>(heading);
        formatted->formattingContext = &context;
        // Starts at 1, so that the check for 0 shows the call wrote it.
        uint16_t discard = 1;
        // The last argument is the row to begin with; the one before it is 0 here, and 1 in the
        // test of a first row that is refused at the page top.
        EXPECT_EQ(formatted->formatHeading(discard, 20000, bottom, nullptr, nullptr, nullptr, measuring.get(), 0,
                      nullptr, 0, startRow),
            0u);
        EXPECT_EQ(discard, 0);
        return formatted;
    }

    std::unique_ptr<CDC> measuringDC;
    std::unique_ptr<CSPort> measuring;
    HeadingLabelContext context;
    std::unique_ptr<RDOlapGridObject> grid;
    // Filled in by createHeadedGrid and not deleted here.
    RDOlapGridSectionHeadingObject* heading = nullptr;
};

TEST_F(OlapHeadingPageTest, RowsFillTheSpaceAndTheFirstThatDoesNotBeginThereResumes)
{
    const struct {
        int32_t bottom;
        int32_t rows;
        int32_t height;
        uint16_t continues;
        uint16_t resumeRow;
    } cases[] = {
        // Rows at 100 and 400; row 2 would begin at 700.
        {650, 2, 650, 1, 2},
        // Three rows and four spacings: 1000.
        {1000, 3, 1000, 0, 0},
        // Only the closing spacing overflows: the space left.
        {950, 3, 950, 0, 0},
        {20000, 3, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom);
        const auto made = format(c.bottom);
        // For 650, row 1 ends at 600 and row 2 would need 700: two rows stay, and the heading
        // takes the whole 650 instead of ending at its last row. This check also guards the row
        // indexes used below.
        ASSERT_EQ(made->rows.getSize(), c.rows);
        EXPECT_EQ(made->height, c.height);
        EXPECT_EQ(made->continuesOnNextPage, c.continues);
        if (c.continues) {
            EXPECT_EQ(made->resumeRow, c.resumeRow);
            // The break falls between rows, so the next page begins row 2 afresh instead of going
            // on inside it.
            EXPECT_EQ(made->resumeRowStarted, 0);
        }
        for (int32_t r = 0; r < made->rows.getSize(); ++r) {
            // A row's 200 and the spacing of 100 make the step of 300.
            EXPECT_EQ(made->rows.at(r)->y - made->y, 100 + 300 * r) << "row " << r;
            EXPECT_EQ(made->rows.at(r)->getHeight(), 200) << "row " << r;
            EXPECT_EQ(made->rows.at(r)->getObjectCount(), 1) << "row " << r;
        }
    }
}

// A label whose member comes from fields shows the first of their values
// that is not empty, after the dimension's text under the extra option; the
// report text object gets its own text back afterwards.
TEST_F(OlapHeadingPageTest, ALabelOfMemberFieldsShowsTheFirstValueThatIsNotEmpty)
{
    // Geography, the second dimension of the layout, whose member is set here by two fields
    // instead of one fixed value.
    RDSectHeadElement* element = heading->getElement(1);
    RDOlapDimensionFieldDefinition* city = nullptr;
    RDOlapDimensionFieldDefinition* country = nullptr;
    const CString cityName(u"[Geography].[City]");
    const CString countryName(u"[Geography].[Country]");
    ASSERT_EQ(report.fields->findOrCreateDimensionField(&cube, u"City", &cityName, city), Status::Ok);
    ASSERT_EQ(report.fields->findOrCreateDimensionField(&cube, u"Country", &countryName, country), Status::Ok);
    RDUseFieldDefinitionList members;
    ASSERT_EQ(members.add(city), 1);
    ASSERT_EQ(members.add(country), 1);
    ASSERT_TRUE(element->condition->setMemberFields(members));
    // City is added before country, and the label tries the fields in that order: with both set,
    // Madrid is shown and Spain is not.
    ASSERT_EQ(element->fields.add(city), 1);
    ASSERT_EQ(element->fields.add(country), 1);
    // This caption is the part before " = " when the extra option is on.
    element->memberCaption = CString(u"Geography");
    auto* text = dynamic_cast<RDTextObject*>(element->label);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->setPlainText(CString(u"Own")), Status::Ok);
    const struct {
        const char16_t* city;
        const char16_t* country;
        uint16_t extraOption;
        const char* shown;
    } cases[] = {
        {u"", u"Spain", 0, "Spain"},
        {u"Madrid", u"Spain", 0, "Madrid"},
        {nullptr, u"Spain", 0, "Spain"},
        {nullptr, nullptr, 0, ""},
        {u"Madrid", u"Spain", 1, "Geography = Madrid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        HeadingLabelRecord record;
        // A null here leaves the field out of the record, so its value is null, while u"" stores
        // an empty string. Both make the label go on to the next field.
        if (c.city)
            record.set(city, c.city);
        if (c.country)
            record.set(country, c.country);
        PFFormattedTextObjectInSectHead label(element->label);
        // The label is made by hand here, so its element has to be set before the text is
        // computed; in a formatted heading the labels already hold it.
        label.element = element;
        // The shown text is written into the report's text object, which all labels of that object
        // share, and the old text is kept in ownText. The pair with restoreOwnText must be
        // complete in each round: otherwise the second case would find "Spain" as the own text
        // instead of "Own".
        ASSERT_EQ(label.computeLabelText(&record, c.extraOption), Status::Ok);
        EXPECT_EQ(label.pageText.ToUtf8(), c.shown);
        EXPECT_EQ(label.ownText.ToUtf8(), "Own");
        CString shown;
        ASSERT_TRUE(text->getPlainText(shown));
        EXPECT_EQ(shown.ToUtf8(), c.shown);
        label.restoreOwnText(c.extraOption);
        ASSERT_TRUE(text->getPlainText(shown));
        EXPECT_EQ(shown.ToUtf8(), "Own");
    }
}

TEST_F(OlapHeadingPageTest, AFirstRowBelowTheLimitAtThePageTopIsRefused)
{
    auto made = std::make_unique<PFFormattedOlapSectHeadObject>(heading);
    made->formattingContext = &context;
    uint16_t discard = 0;
    // The first row begins at 100, below the limit of 50. The last argument but one says that the
    // heading is at the page top, and the call then fails instead of leaving the row for a further
    // page.
    EXPECT_EQ(made->formatHeading(discard, 20000, 50, nullptr, nullptr, nullptr, measuring.get(), 0, nullptr, 1, 0),
        Status::NotSupported);
    EXPECT_EQ(made->rows.getSize(), 0);
}

TEST_F(OlapHeadingPageTest, FormattingFromALaterRowShowsTheRestOnly)
{
    const auto made = format(20000, 2);
    ASSERT_EQ(made->rows.getSize(), 1);
    // Index 0 counts the rows made on this page; the definition index still names the heading's
    // row 2.
    EXPECT_EQ(made->rows.at(0)->getDefinitionIndex(), 2);
    // One row with its two spacings: 100 + 200 + 100.
    EXPECT_EQ(made->height, 400);
}

// Every label the rows make holds the heading's entry for its own report
// object, whichever row the formatting starts from.
TEST_F(OlapHeadingPageTest, EachLabelHoldsTheHeadingsEntryForItsObject)
{
    for (const uint16_t startRow : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(startRow);
        const auto made = format(20000, startRow);
        // Starting at row 1 shifts the page's rows against the heading's, so a label matched by
        // its position on the page would get the wrong entry. That is why both starts are tried.
        ASSERT_EQ(made->rows.getSize(), 3 - startRow);
        for (int32_t r = 0; r < made->rows.getSize(); ++r)
            for (int32_t i = 0; i < made->rows.at(r)->getObjectCount(); ++i) {
                const PFFormattedTextObjectInSectHead* label = made->rows.at(r)->objects.at(i);
                ASSERT_NE(label->element, nullptr);
                EXPECT_EQ(label->element->label, label->reportObject);
                // Looks the entry up again from the report object and compares pointers: the label
                // refers to the heading's own element, not to a copy of it.
                EXPECT_EQ(label->element, heading->getElement(heading->findElementOfLabel(label->reportObject)));
            }
    }
}

TEST_F(OlapHeadingPageTest, ACutAtAPageEndSavesTheRowToResumeWithInTheGridsState)
{
    const struct {
        int32_t limit;
        int32_t rowsLeft;
        uint16_t headingRow;
        uint16_t rowStarted;
    } cases[] = {
        // At the top of row 1: the row goes whole to the next page, and
        // row 2 with it.
        {400, 1, 1, 0},
        // Inside row 1: the row is cut and resumes with its labels'
        // states.
        {500, 2, 1, 1},
        // In the spacing above row 2: rows 0 and 1 stay.
        {650, 2, 2, 0},
    };
    // A heading kept together (the format's default) is not cut: it goes
    // whole to the next page.
    auto* design = dynamic_cast<RDReportObjectFormat*>(
        const_cast<RDReportObjectFormatInterface*>(heading->getObjectFormat()));
    ASSERT_NE(design, nullptr);
    ASSERT_NE(design->getKeepObjectTogether(), 0);
    {
        const auto made = format(20000);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        uint16_t fits = 1;
        // The limit of 500 lies inside row 1, which spans 400 to 600, so without keeping together
        // this would be a cut.
        ASSERT_EQ(made->fitIntoSpaceLeft(fits, POINT{20000, made->y + 500}, nullptr, &next, 0, measuring.get()), 0u);
        EXPECT_EQ(fits, 0);
    }
    // The change is made on the heading's own format and holds for every case that follows in this
    // test.
    design->setKeepObjectTogether(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Each case formats anew, because a cut removes rows and shortens the heading it is called
        // on.
        const auto made = format(20000);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        uint16_t fits = 0;
        ASSERT_EQ(made->fitIntoSpaceLeft(fits, POINT{20000, made->y + c.limit}, nullptr, &next, 0, measuring.get()),
            0u);
        EXPECT_EQ(fits, 1);
        // The cut heading reaches exactly to the limit, also when its last row ends earlier: at
        // 650 row 1 ends at 600 and 50 of spacing remains.
        EXPECT_EQ(made->height, c.limit);
        // At 400 row 1 would begin on the limit itself and is removed, leaving row 0. At 500 row 1
        // is kept for its upper half, so two rows stay here although the next page resumes with
        // row 1 as well.
        EXPECT_EQ(made->rows.getSize(), c.rowsLeft);
        // The state is filed under the grid, not under the heading, so one entry tells the next
        // page about both.
        const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next.findObjectState(grid.get()));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->headingRow, c.headingRow);
        EXPECT_EQ(state->headingRowStarted, c.rowStarted);
        EXPECT_EQ(state->headingDone, 0);
        EXPECT_EQ(made->continuesOnNextPage, 1);
    }
}

TEST_F(OlapHeadingPageTest, AHeadingThatEndsAboveTheLimitFitsAndOneBelowItDoesNot)
{
    const auto made = format(20000);
    PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
    uint16_t fits = 0;
    // The heading ends at 1000, well above the limit of 5000, so its height stays and no state is
    // saved for the next page.
    ASSERT_EQ(made->fitIntoSpaceLeft(fits, POINT{20000, made->y + 5000}, nullptr, &next, 0, measuring.get()), 0u);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(made->height, 1000);
    EXPECT_EQ(next.findObjectState(grid.get()), nullptr);
    // The same heading again, with the limit on its own top edge: no part of it fits, and `fits`
    // has to go from 1 back to 0.
    ASSERT_EQ(made->fitIntoSpaceLeft(fits, POINT{20000, made->y}, nullptr, &next, 0, measuring.get()), 0u);
    EXPECT_EQ(fits, 0);
}

TEST_F(OlapHeadingPageTest, HitsCountTheLabelsOverAllRows)
{
    const auto made = format(20000);
    // The width is set by hand to the design width, so that points over the labels lie inside the
    // heading.
    made->width = 1000;
    const PFFormattedTextObjectInSectHead* third = made->rows.at(2)->getObject(0);
    ASSERT_NE(third, nullptr);
    int32_t index = -1;
    uint32_t second = 0;
    PFFormattedReportObjectBase* hit = nullptr;
    EXPECT_EQ(made->hitTest(third->x + 10, third->y + 10, index, second, hit), 1);
    // The index runs on across rows: with one label in each, the label of the third row is number
    // 2, though it is number 0 in its own row.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(hit, third);
    // Between two rows: the heading itself.
    EXPECT_EQ(made->hitTest(third->x + 10, third->y - 50, index, second, hit), 1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(hit, made.get());
    EXPECT_EQ(made->findObjectFor(third->reportObject), third);
}

TEST_F(OlapHeadingPageTest, AGridWhoseHeadingAboveDoesNotFitLeavesItsBodyForTheNextPage)
{
    PFFormattedOLAPGridObject formatted(grid.get(), nullptr, nullptr);
    formatted.setFormattingContext(&context);
    PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
    // The limit passed to format is a place on the page, so the grid's top is added to leave the
    // heading the same 650 as in the tests above.
    const int32_t top = grid->getBounds().top;
    uint16_t discard = 1;
    ASSERT_EQ(formatted.format(discard, 20000, top + 650, nullptr, &next, nullptr, measuring.get(), 0, nullptr, 0, 0),
        0u);
    EXPECT_EQ(discard, 0);
    ASSERT_NE(formatted.sectionHeading, nullptr);
    EXPECT_EQ(formatted.sectionHeading->rows.getSize(), 2);
    // The body made no rows, columns or cells on this page.
    EXPECT_EQ(formatted.rows.getSize(), 0);
    EXPECT_EQ(formatted.cells.getSize(), 0);
    EXPECT_EQ(formatted.getValueGrid(), nullptr);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next.findObjectState(grid.get()));
    ASSERT_NE(state, nullptr);
    // Neither part is done: the next page first finishes the heading from row 2 and has the whole
    // body still to make.
    EXPECT_EQ(state->gridDone, 0);
    EXPECT_EQ(state->headingDone, 0);
    EXPECT_EQ(state->headingRow, 2);
    EXPECT_EQ(state->headingRowStarted, 0);
    EXPECT_EQ(formatted.continuesOnNextPage, 1);
    // With the heading above, the body is moved down by the heading's height.
    EXPECT_EQ(formatted.getContentOffset().y, formatted.headingHeight);
}

TEST_F(OlapHeadingPageTest, AHeadingBesideLongerThanTheGridContinuesAloneWithTheGridDone)
{
    RDOlapSectHeadLayout layout;
    // The present layout is read and only its placement changed, so the three dimensions stay as
    // they were set up.
    ASSERT_EQ(heading->getLayout(layout), Status::Ok);
    layout.placement = RDOlapGridHeading::Beside;
    ASSERT_EQ(heading->applyLayout(layout, true), Status::Ok);
    // Applying a layout calls for the same sizing and row steps as in the set-up, so that the rows
    // stand at 100, 400 and 700 again.
    for (int32_t i = 0; i < heading->getElementCount(); ++i)
        heading->getElement(i)->label->setSize(SIZE{400, 200});
    heading->setWrapWidth(1000);
    heading->setSize(SIZE{1000, heading->getHeight()});
    heading->arrangeRows();
    heading->positionRows();
    ASSERT_EQ(heading->getRowCount(), 3);
    // The body, without data here, keeps its design height of less than
    // the page; the heading's third row does not fit.
    grid->setSize(SIZE{2000, 300});
    PFFormattedOLAPGridObject formatted(grid.get(), nullptr, nullptr);
    formatted.setFormattingContext(&context);
    PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
    const int32_t top = grid->getBounds().top;
    uint16_t discard = 1;
    ASSERT_EQ(formatted.format(discard, 20000, top + 650, nullptr, &next, nullptr, measuring.get(), 0, nullptr, 0, 0),
        0u);
    ASSERT_NE(formatted.sectionHeading, nullptr);
    EXPECT_EQ(formatted.sectionHeading->rows.getSize(), 2);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next.findObjectState(grid.get()));
    ASSERT_NE(state, nullptr);
    // The grid is finished while the heading is not, so the next page resumes the heading alone,
    // at row 2.
    EXPECT_EQ(state->gridDone, 1);
    EXPECT_EQ(state->headingDone, 0);
    EXPECT_EQ(state->headingRow, 2);
    // The taller of the two, and the allowance for a bottom line not shown.
    const int32_t allowance = formatted.lineWidth(GridLine::CellsBottomBorder) == 0
        ? PFFormattedGridObject::MissingBorderAllowance
        : 0;
    // With the heading at 650 and a body of 300 the height is 650, plus the allowance if the
    // bottom border has no width.
    EXPECT_EQ(formatted.height, std::max(formatted.headingHeight, formatted.naturalHeight) + allowance);
    EXPECT_EQ(formatted.headingHeight, 650);
    // Beside the grid the heading moves the body sideways, so its width appears in x, where the
    // heading above used y.
    EXPECT_EQ(formatted.getContentOffset().x, formatted.headingWidth);
}

TEST_F(OlapHeadingPageTest, RemovingARowDeletesItAndAnUnknownRowChangesNothing)
{
    const auto made = format(20000);
    ASSERT_EQ(made->rows.getSize(), 3);
    // Both pointers are taken before the removal. Afterwards `first` points to a deleted row and
    // must not be read; `last` is still good and has moved from index 2 to 1.
    PFFormattedSectHeadRow* last = made->rows.at(2);
    PFFormattedSectHeadRow* first = made->rows.at(0);
    EXPECT_TRUE(made->removeRow(first));
    ASSERT_EQ(made->rows.getSize(), 2);
    EXPECT_EQ(made->rows.at(1), last);
    // A row of another heading is not in the array: nothing changes.
    const auto other = format(20000);
    // The answer is true for a row that is not found, too, so the result does not tell whether a
    // row was removed; the sizes do. The foreign row stays with its own heading and is not
    // deleted.
    EXPECT_TRUE(made->removeRow(other->rows.at(0)));
    EXPECT_EQ(made->rows.getSize(), 2);
    EXPECT_EQ(other->rows.getSize(), 3);
}

} // namespace
