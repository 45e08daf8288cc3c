// The formatted cross-tab over a value grid made by hand: two row levels
// (country, region) by two column levels (year, quarter) with their grand
// totals. Cells are placed, breaks save where the next page resumes,
// columns that do not fit go into continuation parts, suppression and
// emptiness follow the style, the heading passes give their table spans,
// fitting into the space left keeps the rows that fit, and cells and labels
// own one value object each, whose field objects know their grid.
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/grid/PFGridValueSource.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"
#include "tests/formatting/grid/SmallCrossTab.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/report/FormattingContextDouble.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A cross-tab's grid: headers directly under the grand total get no parent.
using HandMadeGrid = smallcrosstab::HandGrid;

// The formatting context of the tests: field objects of the kind asked.
class FieldsOnlyContext : public formattingtest::FormattingContextDouble {
public:
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind kind, RDReportObject& object) override
    {
        return MakeFormattedFieldObject(kind, object, nullptr);
    }
    // Cancelled from the poll after `pollsBeforeCancel` polls on.
    bool checkCancel() override { return ++polls > pollsBeforeCancel; }
    int32_t polls = 0;
    int32_t pollsBeforeCancel = 1 << 30;
};

DSValueGrid* handMade = nullptr;

DSValueGrid* findHandMade(RDCrossTabObject&, FormulaDataSource*, DSDataContext*)
{
    return handMade;
}

// A part whose page is `pageWidth` twips wide between its margins.
class TestCrossTab : public PFFormattedCrossTabObject {
public:
    TestCrossTab(RDCrossTabObject* crossTab, int32_t width) : PFFormattedCrossTabObject(crossTab, nullptr), pageWidth(width) {}
    PFFormattedGridObject* createPart() const override
    {
        auto* part = new TestCrossTab(static_cast<RDCrossTabObject*>(gridObject), pageWidth);
        part->setFormattingContext(getFormattingContext());
        return part;
    }
    int32_t pageContentWidth() const override { return pageWidth; }
    int32_t pageWidth;
};

struct RowShape {
    uint16_t level;
    const char16_t* name;
};

class FormattedGridTest : public crosstabtest::CrossTabReport {
protected:
    void SetUp() override
    {
        CrossTabReport::SetUp();
        previousFinder = SetFormattedCrossTabGridFinder(&findHandMade);
        crossTab = make();
        ASSERT_NE(crossTab, nullptr);
        RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        ASSERT_EQ(definition.addRowGrouping(country), 0u);
        ASSERT_EQ(definition.addRowGrouping(region), 0u);
        ASSERT_EQ(definition.addColumnGrouping(orderDate), 0u);
        ASSERT_EQ(definition.addColumnGrouping(quantity), 0u);
        ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), 0u);
        crossTab->layout();
    }
    void TearDown() override
    {
        SetFormattedCrossTabGridFinder(previousFinder);
        handMade = nullptr;
        grid.reset();
        CrossTabReport::TearDown();
    }
    // Regions a1 a2 of A, b1 of B, in list order (members before their
    // totals, the grand total last); column levels follow the two row
    // levels: quarters q1 q2 of year Y, then the grand total.
    // With group values, country rows hold their name as a country and
    // region rows as a region.
    void buildGrid(double value = 1.0, bool withGroupValues = false)
    {
        buildRows(withGroupValues);
        const CString empty;
        for (const RowShape& column : {RowShape{4, u"q1"}, RowShape{4, u"q2"}, RowShape{3, u"Y"}, RowShape{0, u"T"}})
            ASSERT_EQ(grid->addColumn(column.level, nullptr, nullptr, nullptr, false, column.name, empty, empty), 0u);
        fillCells(value);
    }
    // The same rows with named group values; columns with the values of
    // their own field: quantities 5 and 12 ordered on 2024-03-01, 30 on
    // 2025-06-15, each date with its total, then the grand total.
    void buildTypedGrid()
    {
        buildRows(true);
        struct TypedColumn {
            uint16_t level;
            const char16_t* name;
            double quantity;
            int32_t date;
        };
        const int32_t march = DateToDayNumber(2024, 3, 1);
        const int32_t june = DateToDayNumber(2025, 6, 15);
        // Quantities are held in hundredths.
        const TypedColumn columns[] = {{4, u"5", 500.0, march}, {4, u"12", 1200.0, march}, {3, u"2024", 0, march},
            {4, u"30", 3000.0, june}, {3, u"2025", 0, june}, {0, u"T", 0, 0}};
        const CString empty;
        for (const TypedColumn& column : columns) {
            DSCachedDataValue* held = nullptr;
            if (column.level == 4) {
                ASSERT_EQ(DSCachedDataValue::make(quantity, &column.quantity, held), 0u);
            } else if (column.level == 3) {
                ASSERT_EQ(DSCachedDataValue::make(orderDate, &column.date, held), 0u);
            }
            if (held)
                held->addRef();
            const uint32_t status =
                grid->addColumn(column.level, held, nullptr, nullptr, false, column.name, empty, empty);
            if (held)
                held->release();
            ASSERT_EQ(status, 0u);
        }
        fillCells(1.0);
    }
    void buildRows(bool withGroupValues)
    {
        grid = std::make_unique<HandMadeGrid>();
        const CString empty;
        const RowShape rows[] = {{2, u"a1"}, {2, u"a2"}, {1, u"A"}, {2, u"b1"}, {1, u"B"}, {0, u"T"}};
        for (const RowShape& row : rows) {
            DSCachedDataValue* held = nullptr;
            if (withGroupValues && row.level > 0) {
                const std::u16string name(row.name);
                ASSERT_EQ(DSCachedDataValue::make(row.level == 1 ? country : region, name.c_str(), held), 0u);
                held->addRef();
            }
            const uint32_t status = grid->addRow(row.level, held, nullptr, nullptr, false, row.name, empty, empty);
            if (held)
                held->release();
            ASSERT_EQ(status, 0u);
        }
    }
    void fillCells(double value)
    {
        for (int32_t r = 0; r < grid->getRowCount(); ++r) {
            DSGridRow* row = grid->getRows().rowAt(r);
            for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
                auto* cell = new DSOLAPGridCell(row, static_cast<uint16_t>(c));
                cell->setNumber(value);
                ASSERT_EQ(row->setCell(c, cell), 0u);
            }
        }
        ASSERT_EQ(grid->linkGroups(), 0u);
        handMade = grid.get();
    }
    std::unique_ptr<TestCrossTab> part(int32_t pageWidth = 0)
    {
        auto made = std::make_unique<TestCrossTab>(crossTab, pageWidth);
        made->setFormattingContext(&context);
        return made;
    }
    // Formats the first part for a space down to `bottom`.
    uint32_t format(TestCrossTab& formatted, int32_t bottom, PFPageStartInfo* thisPage = nullptr,
        PFPageStartInfo* nextPage = nullptr)
    {
        uint16_t discard = 0;
        const uint32_t status =
            formatted.format(discard, 100000, bottom, thisPage, nextPage, nullptr, nullptr, 0, nullptr, 0, 0);
        lastDiscard = discard;
        return status;
    }
    RDCrossTabStyle& style() { return *crossTab->getCrossTabStyle(); }
    int32_t rowHeight() const { return crossTab->getCell(2, 2)->getHeight(); }

    RDCrossTabObject* crossTab = nullptr;
    std::unique_ptr<HandMadeGrid> grid;
    FieldsOnlyContext context;
    PFCrossTabGridFinder previousFinder = nullptr;
    uint16_t lastDiscard = 0;
};

TEST_F(FormattedGridTest, EveryCellIsPlacedInItsRowAndColumn)
{
    buildGrid(12.5);
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    ASSERT_EQ(formatted->rows.getSize(), 6);
    ASSERT_EQ(formatted->columns.getSize(), 4);
    EXPECT_EQ(formatted->cells.getSize(), 24);
    for (int32_t r = 0; r < 6; ++r) {
        const PFFormattedGridRow* row = formatted->rows.at(r);
        EXPECT_EQ(row->index, r);
        ASSERT_EQ(row->cells.getSize(), 4);
        for (int32_t c = 0; c < 4; ++c) {
            const PFFormattedGridCell* cell = row->cells.at(c);
            EXPECT_EQ(cell->rowIndex, r);
            EXPECT_EQ(cell->columnIndex, c);
            EXPECT_EQ(cell->y, row->y);
            EXPECT_EQ(cell->x, formatted->columns.at(c)->x);
            ASSERT_EQ(cell->getObjectCount(), 1);
            ASSERT_NE(cell->getObject(0), nullptr);
        }
    }
    // Rows stand one under the other below the column headings.
    for (int32_t r = 1; r < 6; ++r)
        EXPECT_EQ(formatted->rows.at(r)->y,
            formatted->rows.at(r - 1)->y + formatted->rows.at(r - 1)->height
                + formatted->lineWidth(GridLine::CellsHorizontal));
    EXPECT_EQ(formatted->rows.at(0)->y, crossTab->getColumnHeadingHeight());
    EXPECT_FALSE(formatted->continuesOnNextPage);
    EXPECT_EQ(formatted->getContinuation(), nullptr);
}

// Format formulas of cells and headings read the group values of their
// grid crossing by group name.
class GridCellFormulaTest : public FormattedGridTest {
protected:
    static constexpr uint32_t Red = 255;
    static constexpr uint32_t Green = 65280;

    void SetUp() override
    {
        FormattedGridTest::SetUp();
        previousServices = SetFormulaServices(nullptr);
        installFormulaLanguage();
        // Format formulas compile to code in a report with a formula
        // environment.
        ASSERT_EQ(report.document->createDefaultFormulaInterface(), 0u);
    }
    void TearDown() override
    {
        SetFormulaServices(previousServices);
        FormattedGridTest::TearDown();
    }
    // Gives the font colour of `object` the formula `text`.
    void colourBy(RDReportObject* object, const CString& text)
    {
        auto* field = dynamic_cast<RDFieldObject*>(object);
        ASSERT_NE(field, nullptr);
        auto* colour = dynamic_cast<RDFontColour*>(field->getFontColour());
        ASSERT_NE(colour, nullptr);
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.fields, text, ColourValueKind, ColourFormulaId, object, formula),
            0u);
        colour->setConditionFormula(formula, ColourFormulaId);
        // Made with its text, the formula compiles once it has its place.
        ASSERT_EQ(formula->compile(), 0u);
        formula->releaseUse();
    }
    // The colour formula `text` on the object of every cell.
    void colourEveryCell(const CString& text)
    {
        for (int32_t i = 0; i < crossTab->getCrossTabDefinition()->getCellCount(); ++i)
            colourBy(crossTab->getCrossTabDefinition()->getCellAt(i)->getSummaryObject(0), text);
    }
    // The call reading the group of alias `alias`.
    static CString groupValue(const CString& alias)
    {
        return CString(u"GridRowColumnValue(\"") + alias + CString(u"\")");
    }
    // A formula and the colour it gives each of six rows or columns.
    struct ColourCase {
        const char* name;
        CString formula;
        uint32_t colours[6];
    };
    // "if <test> then red else green".
    static CString redWhen(const CString& test)
    {
        return CString(u"if ") + test + CString(u" then 255 else 65280");
    }
    // Formats the first part with a port: string headings are laid out in
    // one.
    uint32_t formatMeasured(TestCrossTab& formatted)
    {
        porttest::Canvas canvas(200, 140);
        if (!canvas.ready())
            return Status::NotSupported;
        CSPort port(&canvas.dc());
        uint16_t discard = 0;
        return formatted.format(discard, 100000, 1000000, nullptr, nullptr, nullptr, &port, 0, nullptr, 0, 0);
    }
    static uint32_t colourOf(const PFFormattedReportObjectBase* object)
    {
        const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(object);
        return field && field->getFontColour() ? field->getFontColour()->getColour() : 0xFFFFFFFF;
    }

    static constexpr uint32_t ColourValueKind = 3;
    static constexpr int32_t ColourFormulaId = 69;
    FormulaServices* previousServices = nullptr;
};

TEST_F(GridCellFormulaTest, ACellColourFollowsTheGroupValuesOfItsRow)
{
    const CString countryAlias = crossTab->getRow(1)->getAlias();
    const CString regionAlias = crossTab->getRow(2)->getAlias();
    const uint32_t design = 0;
    // Rows in value-grid order: a1 a2 (of A), A, b1 (of B), B, the grand
    // total. A row outside a group has no value for it, and the formula
    // ends without one: the design colour stays.
    const ColourCase cases[] = {
        {"the country by its group name", redWhen(groupValue(countryAlias) + u" = \"A\""),
            {Red, Red, Red, Green, Green, design}},
        {"the region by its group name", redWhen(groupValue(regionAlias) + u" = \"a2\""),
            {Green, Red, design, Green, design, design}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        colourEveryCell(c.formula);
        buildGrid(1.0, true);
        auto formatted = part();
        ASSERT_EQ(formatMeasured(*formatted), 0u);
        EXPECT_EQ(formatted->cellsHaveFields, 1);
        ASSERT_EQ(formatted->rows.getSize(), 6);
        for (int32_t r = 0; r < 6; ++r) {
            const PFFormattedGridRow* row = formatted->rows.at(r);
            for (int32_t k = 0; k < row->cells.getSize(); ++k)
                EXPECT_EQ(colourOf(row->cells.at(k)->getObject(0)), c.colours[r]) << "row " << r << " cell " << k;
        }
    }
}

TEST_F(GridCellFormulaTest, AHeadingColourFollowsItsOwnGroup)
{
    RDReportObject* heading = crossTab->getRow(1)->getHeading();
    colourBy(heading, redWhen(u"GridRowColumnValue(\"" + crossTab->getRow(1)->getAlias() + u"\") = \"A\""));
    {
        buildGrid(1.0, true);
        auto formatted = part();
        ASSERT_EQ(formatMeasured(*formatted), 0u);
        EXPECT_EQ(formatted->rowLabelsHaveFields, 1);
        int32_t seen = 0;
        for (int32_t i = 0; i < formatted->labels.getSize(); ++i) {
            const PFFormattedGridObjectLabel* label = formatted->labels.at(i);
            if (!label->getFormattedObject() || label->getFormattedObject()->reportObject != heading)
                continue;
            ++seen;
            const void* bytes = nullptr;
            ASSERT_EQ(label->valueGroup->getValue(1)->getValuePointer(bytes), 0u);
            const std::u16string name(static_cast<const char16_t*>(bytes));
            EXPECT_EQ(colourOf(label->getFormattedObject()), name == u"A" ? Red : Green)
                << std::string(name.begin(), name.end());
        }
        EXPECT_EQ(seen, 2) << "one label for each country";
    }
}

TEST_F(GridCellFormulaTest, NumberAndDateGroupsCompareWithValuesOfTheirOwnType)
{
    const CString dateAlias = crossTab->getColumn(1)->getAlias();
    const CString quantityAlias = crossTab->getColumn(2)->getAlias();
    const uint32_t design = 0;
    // Columns in value-grid order: quantities 5 and 12 (2024-03-01), the
    // 2024 total, 30 (2025-06-15), the 2025 total, the grand total. A
    // column outside the group keeps the design colour.
    const ColourCase cases[] = {
        {"a quantity above a number", redWhen(groupValue(quantityAlias) + u" > 10"),
            {Green, Red, design, Red, design, design}},
        {"a quantity equal to a number", redWhen(groupValue(quantityAlias) + u" = 5"),
            {Red, Green, design, Green, design, design}},
        {"an order date before a date", redWhen(groupValue(dateAlias) + u" < Date(2025, 1, 1)"),
            {Red, Red, Red, Green, Green, design}},
        {"an order date equal to a date", redWhen(groupValue(dateAlias) + u" = Date(2025, 6, 15)"),
            {Green, Green, Green, Red, Red, design}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        colourEveryCell(c.formula);
        buildTypedGrid();
        auto formatted = part();
        ASSERT_EQ(formatMeasured(*formatted), 0u);
        ASSERT_EQ(formatted->columns.getSize(), 6);
        for (int32_t k = 0; k < 6; ++k) {
            const PFFormattedGridColumn* column = formatted->columns.at(k);
            ASSERT_EQ(column->cells.getSize(), 6);
            for (int32_t r = 0; r < column->cells.getSize(); ++r)
                EXPECT_EQ(colourOf(column->cells.at(r)->getObject(0)), c.colours[k]) << "column " << k << " row " << r;
        }
    }
}

TEST_F(GridCellFormulaTest, FormulasTheGridsGroupsCannotAnswerDoNotCompile)
{
    const CString quantityAlias = crossTab->getColumn(2)->getAlias();
    struct Case {
        const char* name;
        CString formula;
        uint32_t status;
    };
    const Case cases[] = {
        {"a group the grid does not have", redWhen(u"GridRowColumnValue(\"nowhere\") = \"A\""), CallError::NotAGridGroup},
        {"a number group compared with a text", redWhen(groupValue(quantityAlias) + u" = \"5\""),
            CompilerError::NumberRequired},
    };
    RDReportObject* object = crossTab->getCrossTabDefinition()->getCellAt(0)->getSummaryObject(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.fields, c.formula, ColourValueKind, ColourFormulaId, object, formula),
            0u);
        EXPECT_EQ(formula->compile(), c.status);
        formula->releaseUse();
    }
}

TEST_F(GridCellFormulaTest, RenamingAGroupRenamesItInTheCellsFormulas)
{
    const CString regionAlias = crossTab->getRow(2)->getAlias();
    RDReportObject* object = crossTab->getCrossTabDefinition()->getCellAt(0)->getSummaryObject(0);
    colourBy(object, redWhen(groupValue(regionAlias) + u" = \"a2\""));
    auto* colour = dynamic_cast<RDFontColour*>(dynamic_cast<RDFieldObject*>(object)->getFontColour());
    ASSERT_NE(colour, nullptr);
    RDFormulaFieldDefinition* formula = colour->getConditionFormula(ColourFormulaId);
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(report.fields->renameGridGroupAlias(regionAlias, u"Area"));
    EXPECT_EQ(formula->getFormulaText(), redWhen(u"GridRowColumnValue(\"Area\") = \"a2\""));
}

TEST_F(GridCellFormulaTest, AHeadingColourFollowsTheValueItShows)
{
    // A heading's value is its group's: a country's or a region's name.
    // Labels from the top down.
    struct Case {
        const char* name;
        int32_t grouping;
        CString formula;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {"a country by its name", 1, redWhen(u"CurrentFieldValue = \"A\""), {Red, Green}},
        {"a region after a name", 2, redWhen(u"CurrentFieldValue > \"a1\""), {Green, Red, Red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDReportObject* heading = crossTab->getRow(c.grouping)->getHeading();
        colourBy(heading, c.formula);
        buildTypedGrid();
        auto formatted = part();
        ASSERT_EQ(formatMeasured(*formatted), 0u);
        std::vector<std::pair<int32_t, uint32_t>> placed;
        for (int32_t i = 0; i < formatted->labels.getSize(); ++i) {
            const PFFormattedGridObjectLabel* label = formatted->labels.at(i);
            if (label->getFormattedObject() && label->getFormattedObject()->reportObject == heading)
                placed.emplace_back(label->y, colourOf(label->getFormattedObject()));
        }
        std::sort(placed.begin(), placed.end());
        std::vector<uint32_t> colours;
        for (const auto& [at, colour] : placed)
            colours.push_back(colour);
        EXPECT_EQ(colours, c.colours);
    }
}

TEST_F(GridCellFormulaTest, ACellColourFollowsTheValueItShows)
{
    // Amounts are held in hundredths: 2000 is 20.
    const struct {
        double amount;
        uint32_t colour;
    } cases[] = {{2000.0, Red}, {500.0, Green}};
    colourEveryCell(redWhen(u"CurrentFieldValue > 10"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        buildGrid(c.amount, true);
        auto formatted = part();
        ASSERT_EQ(formatMeasured(*formatted), 0u);
        ASSERT_EQ(formatted->cells.getSize(), 24);
        for (int32_t k = 0; k < formatted->cells.getSize(); ++k)
            EXPECT_EQ(colourOf(formatted->cells.at(k)->getObject(0)), c.colour) << "cell " << k;
    }
}

TEST_F(FormattedGridTest, AVerticalBreakSavesTheRowAndColumnToResumeWith)
{
    buildGrid();
    auto formatted = part();
    const int32_t top = crossTab->getBounds().top;
    const int32_t gap = std::max(formatted->lineWidth(GridLine::CellsHorizontal),
        formatted->lineWidth(GridLine::CellsBottomBorder));
    // Room for the headings and two rows.
    const int32_t bottom = top + crossTab->getColumnHeadingHeight()
        + 2 * (rowHeight() + formatted->lineWidth(GridLine::CellsHorizontal)) + gap + rowHeight() / 2 + 40;
    PFPageStartInfo next;
    ASSERT_EQ(format(*formatted, bottom, nullptr, &next), 0u);
    EXPECT_EQ(formatted->rows.getSize(), 2);
    EXPECT_TRUE(formatted->continuesOnNextPage);
    auto* state = dynamic_cast<PFFormattedGridObjectState*>(next.findObjectState(crossTab));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->startRow, 2);
    EXPECT_EQ(state->startColumn, 0);
    // The next page resumes with value-grid row 2.
    auto resumed = part();
    resumed->continuedFromPreviousPage = 1;
    ASSERT_EQ(format(*resumed, 1000000, &next, nullptr), 0u);
    ASSERT_EQ(resumed->rows.getSize(), 4);
    EXPECT_EQ(resumed->rows.at(0)->index, 2);
    EXPECT_EQ(resumed->y, resumed->topInset());
}

TEST_F(FormattedGridTest, AVerticalBreakRaisesTheNextPagesOffsetToTheLastRowShown)
{
    buildGrid();
    const int32_t top = crossTab->getBounds().top;
    const int32_t columnHeader = crossTab->getColumnHeadingHeight();
    const int32_t lineBetween = part()->lineWidth(GridLine::CellsHorizontal);
    const int32_t gap = std::max(lineBetween, part()->lineWidth(GridLine::CellsBottomBorder));
    // Two rows fit below the headings; the second ends this far below the
    // grid's top.
    const int32_t twoRows = columnHeader + 2 * (rowHeight() + lineBetween);
    const int32_t room = twoRows + gap + rowHeight() / 2 + 40;
    constexpr int32_t Resumed = 700;
    struct Case {
        const char* name;
        bool continued;
        int32_t offsetBefore;
        int32_t expected;
    };
    const Case cases[] = {
        {"a section starting afresh stays so", false, 0, 0},
        {"an offset above the last row is raised to it", false, 1, top + twoRows},
        {"an offset below the last row stays", false, top + twoRows + 500, top + twoRows + 500},
        {"a continued part counts from where its page resumed", true, 1, Resumed + twoRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto formatted = part();
        PFPageStartInfo thisPage;
        thisPage.resumeOffset = c.continued ? Resumed : 0;
        if (c.continued) {
            formatted->continuedFromPreviousPage = 1;
            ASSERT_EQ(thisPage.addObjectState(new PFFormattedGridObjectState(crossTab, 0, 0, 0, 0, 0, 0, 1, 1, 0)),
                0u);
        }
        PFPageStartInfo next;
        next.resumeOffset = c.offsetBefore;
        ASSERT_EQ(format(*formatted, (c.continued ? 0 : top) + room, &thisPage, &next), 0u);
        ASSERT_EQ(formatted->rows.getSize(), 2);
        EXPECT_EQ(next.resumeOffset, c.expected);
    }
}

TEST_F(FormattedGridTest, ColumnsKeptTogetherGoIntoContinuationParts)
{
    buildGrid();
    const int32_t rowHeader = crossTab->getRowHeadingWidth();
    const int32_t columnWidth = crossTab->getColumn(2)->getWidth();
    // Room for the row headings and two columns on each page.
    const int32_t pageWidth = crossTab->getBounds().left + rowHeader + 2 * columnWidth + 200;
    auto formatted = part(pageWidth);
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    EXPECT_EQ(formatted->columns.getSize(), 2);
    const PFFormattedGridObject* second = formatted->getContinuation();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->previousPart, formatted.get());
    EXPECT_EQ(second->x, (2 - 1) * pageWidth + PFFormattedGridObject::PartGap);
    EXPECT_EQ(second->showRowLabels, 0);
    ASSERT_GT(second->columns.getSize(), 0);
    EXPECT_EQ(second->columns.at(0)->index, 2);
    int32_t shown = formatted->columns.getSize();
    for (const PFFormattedGridObject* p = second; p; p = p->getContinuation())
        shown += p->columns.getSize();
    EXPECT_EQ(shown, 4);
    // Without keeping columns together every column stays in one part.
    style().keepColumnsTogether = 0;
    auto wide = part(pageWidth);
    ASSERT_EQ(format(*wide, 1000000), 0u);
    EXPECT_EQ(wide->columns.getSize(), 4);
    EXPECT_EQ(wide->getContinuation(), nullptr);
}

// Puts the part's continuation parts into the section after it, as the
// section formatter does.
void placePieces(PFFormattedReportObjectBase& first, PFFormattedSection& section)
{
    for (PFFormattedReportObjectBase* piece = first.nextPiece(); piece; piece = piece->nextPiece()) {
        piece->formattedSection = &section;
        ASSERT_EQ(section.addObject(piece), 0u);
    }
}

// The columns the section's parts show, in order.
std::vector<int32_t> shownColumns(const PFFormattedSection& section)
{
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < section.getObjectCount(); ++i)
        if (const auto* grid = dynamic_cast<const PFFormattedGridObject*>(section.getObjects().object(i)))
            for (int32_t c = 0; c < grid->columns.getSize(); ++c)
                shown.push_back(grid->columns.at(c)->index);
    return shown;
}

TEST_F(FormattedGridTest, FormattingAgainReplacesThePartsTheSectionHolds)
{
    buildGrid();
    const int32_t pageWidth =
        crossTab->getBounds().left + crossTab->getRowHeadingWidth() + 2 * crossTab->getColumn(2)->getWidth() + 200;
    PFFormattedSection section(crossTab->getSection(), 0);
    auto made = part(pageWidth);
    TestCrossTab* first = made.get();
    first->formattedSection = &section;
    ASSERT_EQ(format(*first, 1000000), 0u);
    ASSERT_EQ(section.addObject(made.release()), 0u);
    placePieces(*first, section);
    const int32_t placed = section.getObjectCount();
    ASSERT_GT(placed, 1);
    EXPECT_EQ(shownColumns(section), (std::vector<int32_t>{0, 1, 2, 3}));
    // Formatted again (a counted-only grid before it is cut): the old
    // pieces leave the section, and the new ones take their place.
    ASSERT_EQ(format(*first, 1000000), 0u);
    ASSERT_EQ(section.getObjectCount(), 1);
    EXPECT_EQ(section.getObjects().object(0), first);
    ASSERT_NE(first->getContinuation(), nullptr);
    EXPECT_EQ(first->getContinuation()->previousPart, first);
    placePieces(*first, section);
    EXPECT_EQ(section.getObjectCount(), placed);
    EXPECT_EQ(shownColumns(section), (std::vector<int32_t>{0, 1, 2, 3}));
    // A piece the section drops is forgotten by the part before it.
    auto* second = first->getContinuation();
    section.removeObject(second);
    EXPECT_EQ(first->getContinuation(), nullptr);
}

// The grid polls its context once for each cell it comes to; a cancel
// stops the part, which then asks to be dropped.
TEST_F(FormattedGridTest, ACancelStopsThePartAndDiscardsIt)
{
    buildGrid();
    struct Case {
        const char* name;
        int32_t pollsBeforeCancel;
        uint16_t discard;
        int32_t polls;
    };
    const Case cases[] = {
        {"never cancelled", 1 << 30, 0, 24},
        {"cancelled at the first cell", 0, 1, 1},
        // The second column's third cell: both loops stop there.
        {"cancelled in the second column", 8, 1, 9},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        context.polls = 0;
        context.pollsBeforeCancel = item.pollsBeforeCancel;
        auto formatted = part();
        ASSERT_EQ(format(*formatted, 1000000), 0u);
        EXPECT_EQ(lastDiscard, item.discard);
        EXPECT_EQ(context.polls, item.polls);
    }
}

// With relative positions a first part keeps its design gap to the object
// that stands left of it and grew; continuation parts and sections
// without the option keep their own places.
TEST_F(FormattedGridTest, TheFirstPartKeepsItsGapToItsLeftNeighbour)
{
    buildGrid();
    RDCrossTabObject* other = make();
    ASSERT_NE(other, nullptr);
    const RECT design = crossTab->getBounds();
    const int32_t height = design.bottom - design.top;
    other->setBounds(RECT{100, design.top, 1100, design.top + height});
    crossTab->setBounds(RECT{1300, design.top, 1300 + 2000, design.top + height});
    struct Case {
        const char* name;
        int16_t relativePositions;
        int32_t x;
    };
    // The neighbour stands at 100 and grew to 3000 wide: 3100 + the gap 200.
    const Case cases[] = {{"relative positions", 1, 3300}, {"fixed positions", 0, 1300}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        PFFormattedSection section(crossTab->getSection(), 0);
        auto* options = new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 0, 0);
        options->relativePositions = item.relativePositions;
        section.setSectionOptions(options);
        auto neighbour = std::make_unique<TestCrossTab>(other, 0);
        neighbour->x = 100;
        neighbour->width = 3000;
        ASSERT_EQ(section.addObject(neighbour.release()), 0u);
        auto formatted = part();
        formatted->formattedSection = &section;
        ASSERT_EQ(format(*formatted, 1000000), 0u);
        EXPECT_EQ(formatted->x, item.x);
        EXPECT_EQ(section.findLeftNeighbour(*formatted)->reportObject, other);
    }
}

TEST_F(FormattedGridTest, AVisibleGridWithoutRowsIs1500By400AtItsPlace)
{
    grid = std::make_unique<HandMadeGrid>();
    handMade = grid.get();
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    EXPECT_EQ(formatted->width, 1500 + (formatted->lineWidth(GridLine::CellsRightBorder) ? 0 : 20));
    EXPECT_EQ(formatted->naturalWidth, 1500);
    EXPECT_EQ(formatted->naturalHeight, 400);
    EXPECT_EQ(formatted->x, crossTab->getBounds().left);
    EXPECT_EQ(formatted->y, crossTab->getBounds().top);
}

TEST_F(FormattedGridTest, SuppressionFollowsTheStyleAndTheGroupings)
{
    struct Case {
        const char* name;
        bool rowGrandTotals;
        bool columnGrandTotals;
        bool regionSubtotals;
        bool emptyRows;
        double value;
        std::vector<int32_t> rows;
        int32_t columns;
    };
    const Case cases[] = {
        {"nothing suppressed", false, false, false, false, 1.0, {0, 1, 2, 3, 4, 5}, 4},
        {"row grand totals", true, false, false, false, 1.0, {0, 1, 2, 3, 4}, 4},
        {"column grand totals", false, true, false, false, 1.0, {0, 1, 2, 3, 4, 5}, 3},
        {"country subtotals", false, false, true, false, 1.0, {0, 1, 3, 5}, 4},
        {"empty rows, none empty", false, false, false, true, 1.0, {0, 1, 2, 3, 4, 5}, 4},
        // 0.0 is empty: every row goes, the grand total too.
        {"empty rows of zeros", false, false, false, true, 0.0, {}, 4},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        style().setRowGrandTotalSuppressed(item.rowGrandTotals);
        style().setColumnGrandTotalSuppressed(item.columnGrandTotals);
        style().suppressEmptyRows = item.emptyRows ? 1 : 0;
        auto* condition = dynamic_cast<RDCrossTabGroupCondition*>(crossTab->getRow(1)->getCondition());
        ASSERT_NE(condition, nullptr);
        condition->setSubtotalSuppressed(item.regionSubtotals);
        buildGrid(item.value);
        auto formatted = part();
        ASSERT_EQ(format(*formatted, 1000000), 0u);
        std::vector<int32_t> shown;
        for (int32_t r = 0; r < formatted->rows.getSize(); ++r)
            shown.push_back(formatted->rows.at(r)->index);
        EXPECT_EQ(shown, item.rows);
        if (!item.rows.empty()) {
            EXPECT_EQ(formatted->columns.getSize(), item.columns);
        }
        EXPECT_EQ(grid->getRows().rowAt(0)->getSuppressed(), item.rows.empty() || item.rows[0] != 0 ? 1 : 0);
    }
}

TEST_F(FormattedGridTest, EmptyValuesAreZerosAndEmptyStringsButNeverBlobs)
{
    const double zero = 0.0;
    const double one = 1.0;
    const char16_t none[] = u"";
    const char16_t text[] = u"x";
    const int32_t dateTimeNull[2] = {0, -1};
    const int32_t dateTime[2] = {0, 0};
    const uint16_t flag = 0;
    const uint8_t blob[4] = {0, 0, 0, 0};
    struct Case {
        int32_t type;
        const void* value;
        bool empty;
    };
    const Case cases[] = {
        {DSValueType::Number, &zero, true},
        {DSValueType::Currency, &zero, true},
        {DSValueType::Number, &one, false},
        {DSValueType::String, none, true},
        {DSValueType::String, text, false},
        {DSValueType::String, nullptr, true},
        {DSValueType::PersistentMemo, none, true},
        {DSValueType::Boolean, &flag, true},
        {DSValueType::DateTime, dateTimeNull, true},
        {DSValueType::DateTime, dateTime, false},
        {DSValueType::Blob, blob, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.type);
        EXPECT_EQ(PFGridValueIsEmpty(item.type, item.value), item.empty);
    }
}

// The row (column) labels' table spans in the order they were made.
std::vector<std::string> labelSpans(const PFFormattedGridObject& formatted, bool rowLabels)
{
    std::vector<std::string> spans;
    for (int32_t i = 0; i < formatted.labels.getSize(); ++i) {
        const PFFormattedGridObjectLabel* label = formatted.labels.at(i);
        if ((label->isRowLabel != 0) != rowLabels)
            continue;
        spans.push_back(std::to_string(label->firstTableRow) + "-" + std::to_string(label->lastTableRow) + ":"
            + std::to_string(label->firstTableColumn) + "-" + std::to_string(label->lastTableColumn)
            + (label->getFormattedObject() ? "v" : label->textObject ? "t" : "e"));
    }
    return spans;
}

// The spans worked out by hand from the passes' rules for the rows a1 a2 A
// b1 B T below two column-label rows (table rows 2 to 7) beside two
// row-label columns (three with indented labels). The hand-made groups have
// no values and the captions no formatted texts here, so every label is
// empty ("e"); the backward pass's tidy-up still trims only the label made
// after a total caption, so no span ends above its start and a group's
// heading spans the rows the forward pass gives it. The grand total's
// heading label grows over every row above it.
TEST_F(FormattedGridTest, TheThreeRowPassesGiveTheirTableSpans)
{
    buildGrid();
    struct Case {
        const char* name;
        bool alternate;
        bool indented;
        std::vector<std::string> spans;
    };
    const Case cases[] = {
        {"backward", false, false,
            {"7-7:0-1e", "2-6:0-0e", "6-6:1-1e", "5-5:0-0e", "5-5:1-1e", "4-4:1-1e", "2-3:0-0e", "3-3:1-1e",
                "2-2:1-1e"}},
        // Members before their totals: a total row finds its group's label
        // open and adds none; the grand total gets its value and caption.
        {"forward", true, false, {"2-2:1-1e", "2-3:0-0e", "3-3:1-1e", "5-5:1-1e", "5-5:0-0e", "7-7:0-0e", "7-7:0-1e"}},
        // A background label and a value label for each row's own group.
        {"indented", false, true,
            {"2-2:0-1e", "2-2:2-2e", "3-3:0-1e", "3-3:2-2e", "4-4:0-0e", "4-4:1-2e", "5-5:0-1e", "5-5:2-2e",
                "6-6:0-0e", "6-6:1-2e", "7-7:0-2e", "7-7:0-2e"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        style().columnTotalsOnTop = item.alternate ? 1 : 0;
        style().indentRowLabels = item.indented ? 1 : 0;
        auto formatted = part();
        ASSERT_EQ(format(*formatted, 1000000), 0u);
        EXPECT_EQ(labelSpans(*formatted, true), item.spans);
    }
}

// The column labels' spans worked out by hand the same way for the
// columns q1 q2 Y T (table columns 2 to 5 after two row-label columns)
// under two column-label rows. The year's value label spans its quarters;
// the grand total's heading grows over every column before it.
TEST_F(FormattedGridTest, BothColumnPassesGiveTheirTableSpans)
{
    buildGrid();
    struct Case {
        const char* name;
        bool alternate;
        std::vector<std::string> spans;
    };
    const Case cases[] = {
        // Last column first: the grand total's caption and heading, the
        // year's caption and heading, then the quarters; the tidy-up takes
        // a column off the heading made right after a caption that ends
        // where it ends, so the year's heading spans its quarters.
        {"backward", false, {"0-1:5-5e", "0-0:2-4e", "1-1:4-4e", "0-0:2-3e", "1-1:3-3e", "1-1:2-2e"}},
        // First column first: the year's total column finds the year's
        // label open and adds none; the grand total gets its heading and
        // caption.
        {"forward", true, {"1-1:2-2e", "0-0:2-3e", "1-1:3-3e", "0-0:5-5e", "0-1:5-5e"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        style().rowTotalsOnLeft = item.alternate ? 1 : 0;
        auto formatted = part();
        ASSERT_EQ(format(*formatted, 1000000), 0u);
        ASSERT_EQ(crossTab->getRowLabelColumnCount(true), 2);
        ASSERT_EQ(crossTab->getColumnLabelRowCount(false), 2);
        EXPECT_EQ(labelSpans(*formatted, false), item.spans);
    }
}

TEST_F(FormattedGridTest, FittingKeepsTheRowsThatFitAndResumesWithTheFirstRemoved)
{
    buildGrid();
    struct Case {
        const char* name;
        uint16_t startRow;
        bool regionSubtotalsSuppressed;
    };
    const Case cases[] = {{"from the first row", 0, false}, {"from row 1", 1, false},
        {"after suppressed rows", 0, true}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        auto* condition = dynamic_cast<RDCrossTabGroupCondition*>(crossTab->getRow(1)->getCondition());
        condition->setSubtotalSuppressed(item.regionSubtotalsSuppressed);
        PFPageStartInfo thisPage;
        auto formatted = part();
        if (item.startRow) {
            ASSERT_EQ(thisPage.addObjectState(
                          new PFFormattedGridObjectState(crossTab, item.startRow, 0, 0, 0, 0, 0, 1, 1, 0)),
                0u);
            formatted->continuedFromPreviousPage = 1;
        }
        ASSERT_EQ(format(*formatted, 1000000, &thisPage), 0u);
        ASSERT_GE(formatted->rows.getSize(), 3);
        const uint16_t firstRemoved = formatted->rows.at(2)->index;
        // Room for the headings and two rows of the part.
        const int32_t limit = formatted->y + crossTab->getColumnHeadingHeight() + 2 * formatted->cells.at(0)->height
            + formatted->cells.at(0)->height / 2;
        PFPageStartInfo next;
        uint16_t fits = 0;
        ASSERT_EQ(formatted->fitIntoSpaceLeft(fits, POINT{0, limit}, &thisPage, &next, 0, nullptr), 0u);
        EXPECT_EQ(fits, 1);
        EXPECT_EQ(formatted->rows.getSize(), 2);
        EXPECT_EQ(formatted->cells.getSize(), 2 * formatted->columns.getSize());
        auto* state = dynamic_cast<PFFormattedGridObjectState*>(next.findObjectState(crossTab));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->startRow, firstRemoved);
        // The next page's part begins there, so no row is lost or repeated.
        auto resumed = part();
        resumed->continuedFromPreviousPage = 1;
        ASSERT_EQ(format(*resumed, 1000000, &next), 0u);
        ASSERT_GT(resumed->rows.getSize(), 0);
        EXPECT_EQ(resumed->rows.at(0)->index, firstRemoved);
    }
}

TEST_F(FormattedGridTest, FittingAFirstCellWithoutHeightKeepsNoRow)
{
    buildGrid();
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    for (int32_t i = 0; i < formatted->cells.getSize(); ++i)
        formatted->cells.at(i)->height = 0;
    const int32_t rows = formatted->rows.getSize();
    uint16_t fits = 1;
    PFPageStartInfo next;
    ASSERT_EQ(formatted->fitIntoSpaceLeft(fits, POINT{0, formatted->y + crossTab->getColumnHeadingHeight() + 10},
                  nullptr, &next, 0, nullptr),
        0u);
    EXPECT_EQ(fits, 0);
    EXPECT_EQ(formatted->rows.getSize(), rows);
    EXPECT_EQ(next.findObjectState(crossTab), nullptr);
}

TEST_F(FormattedGridTest, LabelsAndCellsAreFoundByPointAndByReportObject)
{
    buildGrid();
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    const PFFormattedGridCell* cell = formatted->cells.at(0);
    PFFormattedReportObjectBase* object = cell->getObject(0);
    ASSERT_NE(object, nullptr);
    // Measured on no port the value has no size of its own.
    object->width = 100;
    object->height = 100;
    int32_t row = 0;
    int32_t column = 0;
    PFFormattedReportObjectBase* hit = nullptr;
    // Points are in the section's frame, the grid's children in the grid's.
    EXPECT_EQ(formatted->hitTest(formatted->x + object->x + 1, formatted->y + object->y + 1, row, column, hit), 2);
    EXPECT_EQ(hit, object);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(formatted->hitTest(-100000, -100000, row, column, hit), 0);
    EXPECT_EQ(hit, nullptr);
    // Every formatted object of the summary object once, then none.
    int32_t expected = 0;
    for (int32_t i = 0; i < formatted->cells.getSize(); ++i)
        if (const PFFormattedReportObjectBase* other = formatted->cells.at(i)->getObject(0))
            expected += other->reportObject == object->reportObject ? 1 : 0;
    ASSERT_GT(expected, 1);
    uint16_t occurrence = 0;
    int32_t found = 0;
    while (const PFFormattedReportObjectBase* next = formatted->findFormattedObject(object->reportObject, occurrence)) {
        EXPECT_EQ(next->reportObject, object->reportObject);
        ++found;
    }
    EXPECT_EQ(found, expected);
    CSObArray collected;
    formatted->collectFormattedObjects(object->reportObject, collected);
    EXPECT_EQ(collected.getSize(), expected);
}

} // namespace

namespace {

// The bytes of `pattern` at the end of the record bytes.
bool endsWith(const reporttest::Bytes& bytes, const reporttest::Bytes& pattern)
{
    return bytes.size() >= pattern.size() && std::equal(pattern.rbegin(), pattern.rend(), bytes.rbegin());
}

TEST_F(FormattedGridTest, RowAndColumnRecordsCarryTheirTableIndexAndGrandTotalByte)
{
    buildGrid();
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    ASSERT_EQ(crossTab->getRowLabelColumnCount(true), 2);
    struct Case {
        const char* name;
        PFFormattedGridGroup* group;
        uint8_t tableIndex;
        uint8_t grandTotal;
    };
    const Case cases[] = {
        // The first column follows the two row-label columns.
        {"first column", formatted->columns.at(0), 2, 0},
        {"grand-total column", formatted->columns.at(3), 5, 1},
        {"first row", formatted->rows.at(0), static_cast<uint8_t>(crossTab->getColumnLabelRowCount(true)), 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &report,
            [&](CSRecordArchive& archive) { return item.group->storeRecord(archive, 0, 0); });
        // No colour of its own, then the table index and the grand-total
        // byte, the record's last bytes.
        EXPECT_TRUE(endsWith(bytes, {0xFF, 0xFF, 0xFF, 0xFF, item.tableIndex, item.grandTotal}))
            << ::testing::PrintToString(bytes);
    }
}

} // namespace

namespace {

// An OLAP cell's value is its one owned object: each formatting pass first
// deletes the object of the pass before, so that a failing pass leaves
// none behind and a second pass holds one object only.
TEST_F(FormattedGridTest, AnOlapCellFormattedTwiceHoldsOneObject)
{
    buildGrid(4.0);
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    RDGridCell* definition = crossTab->getCell(2, 2);
    ASSERT_NE(definition, nullptr);
    DSGridCell* values = grid->getCell(0, 0);
    ASSERT_NE(values, nullptr);
    PFFormattedOLAPGridCell cell(formatted.get());
    for (int32_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(cell.fill(nullptr, nullptr, definition, values), 0u);
        ASSERT_EQ(cell.getObjectCount(), 1);
        ASSERT_NE(cell.getObject(0), nullptr);
        EXPECT_EQ(cell.getObject(0), cell.getFormattedObject());
        EXPECT_EQ(cell.getObject(0)->reportObject, definition->getSummaryObject(0));
    }
    // A pass without a definition fails and keeps nothing of the last one.
    EXPECT_NE(cell.fill(nullptr, nullptr, nullptr, values), 0u);
    ClearCurrentError();
    EXPECT_EQ(cell.getObject(0), nullptr);
    ASSERT_EQ(cell.fill(nullptr, nullptr, definition, values), 0u);
    cell.deleteFormattedObject();
    EXPECT_EQ(cell.getObject(0), nullptr);
    cell.deleteFormattedObject();
    EXPECT_EQ(cell.getFormattedObject(), nullptr);
}

// A label's value object is the one it owns: a new one replaces and frees
// the old, and the label keeps taking the new object's size.
TEST_F(FormattedGridTest, ALabelGivenASecondValueObjectFreesTheFirst)
{
    buildGrid();
    auto formatted = part();
    ASSERT_EQ(format(*formatted, 1000000), 0u);
    RDReportObject* summary = crossTab->getCell(2, 2)->getSummaryObject(0);
    ASSERT_NE(summary, nullptr);
    PFFormattedGridObjectLabel label(formatted.get(), 10, 10, nullptr, true);
    for (const int32_t size : {300, 500}) {
        SCOPED_TRACE(size);
        auto* value = dynamic_cast<PFFormattedReportObjectBase*>(
            MakeFormattedFieldObject(PFFormattedFieldObject::Kind::OtherFieldInGrid, *summary, nullptr));
        ASSERT_NE(value, nullptr);
        value->width = size;
        value->height = size / 2;
        label.setValueObject(value);
        EXPECT_EQ(label.getFormattedObject(), value);
        EXPECT_EQ(label.width, size);
        EXPECT_EQ(label.height, size / 2);
    }
    label.setValueObject(nullptr);
    EXPECT_EQ(label.getFormattedObject(), nullptr);
}

// The field objects that a grid makes for its cells and headings know the
// grid that made them.
TEST_F(GridCellFormulaTest, TheObjectsOfCellsAndLabelsKnowTheirOwnerGrid)
{
    buildTypedGrid();
    auto formatted = part();
    ASSERT_EQ(formatMeasured(*formatted), 0u);
    std::vector<PFFormattedReportObjectBase*> made;
    for (int32_t i = 0; i < formatted->cells.getSize(); ++i)
        for (uint16_t k = 0; k < formatted->cells.at(i)->getObjectCount(); ++k)
            made.push_back(formatted->cells.at(i)->getObject(k));
    int32_t labelValues = 0;
    for (int32_t i = 0; i < formatted->labels.getSize(); ++i)
        if (PFFormattedReportObjectBase* value = formatted->labels.at(i)->getFormattedObject()) {
            made.push_back(value);
            ++labelValues;
        }
    ASSERT_GT(labelValues, 0);
    for (PFFormattedReportObjectBase* object : made) {
        auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(object);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getGridObject(), formatted.get());
    }
}

} // namespace
