#pragma once
// A cross-tab of one row grouping by one column grouping over a value
// grid made by hand: rows A, B and the grand total, columns x, y and the
// grand total (fewer when asked), every cell 1. The tests of summary
// labels, drawing and page records share it.
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "data/values/DSDataValue.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"
#include "tests/report/FormattingContextDouble.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace smallcrosstab {

class HandGrid : public DSValueGrid {
public:
    HandGrid() : DSValueGrid(nullptr) {}
    bool skipsParentAtLevel(int32_t level) const override { return level == 0; }
    DSGridCell* createCell(DSGridRow* row, uint16_t column) override { return new DSOLAPGridCell(row, column); }
};

class FieldContext : public formattingtest::FormattingContextDouble {
public:
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind kind, RDReportObject& object) override
    {
        return MakeFormattedFieldObject(kind, object, nullptr);
    }
    PFFormattedReportObject* makeFormattedTextObject(RDReportObject& object) override
    {
        auto* made = new PFFormattedTextObject(&object, nullptr);
        made->setFormattingContext(this);
        return made;
    }
};

inline DSValueGrid*& currentGrid()
{
    static DSValueGrid* grid = nullptr;
    return grid;
}

inline DSValueGrid* findCurrentGrid(RDCrossTabObject&, FormulaDataSource*, DSDataContext*)
{
    return currentGrid();
}

class SmallCrossTab : public crosstabtest::CrossTabReport {
protected:
    void SetUp() override
    {
        CrossTabReport::SetUp();
        previousFinder = SetFormattedCrossTabGridFinder(&findCurrentGrid);
        crossTab = make();
        ASSERT_NE(crossTab, nullptr);
        RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        ASSERT_EQ(definition.addRowGrouping(country), 0u);
        ASSERT_EQ(definition.addColumnGrouping(region), 0u);
        // Texts are measured on the screen at 1440 dpi, a twip a unit.
        SetDisplayGeometry(1920, 1080, 1440);
        measuringDC = std::make_unique<CDC>();
        ASSERT_TRUE(measuringDC->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
        SetDisplayGeometry(1920, 1080, 96);
        measuring = std::make_unique<CSPort>(measuringDC.get());
    }
    void TearDown() override
    {
        SetFormattedCrossTabGridFinder(previousFinder);
        currentGrid() = nullptr;
        grid.reset();
        measuring.reset();
        measuringDC.reset();
        CrossTabReport::TearDown();
    }
    // `rowNames` at level 1 and `columnNames` at level 2, each followed by
    // its grand total; every cell holds `value`. With `groupValues` each
    // row and column also holds its name as its grouping field's value, as
    // a computed grid does, so its heading shows it.
    void buildGrid(const std::vector<const char16_t*>& rowNames, const std::vector<const char16_t*>& columnNames,
        double value = 1.0, bool groupValues = false)
    {
        buildGrid(rowNames, columnNames, [value](int32_t, int32_t) { return value; }, groupValues);
    }
    // The same grid with `value(row, column)` in each cell, by grid index.
    void buildGrid(const std::vector<const char16_t*>& rowNames, const std::vector<const char16_t*>& columnNames,
        const std::function<double(int32_t, int32_t)>& value, bool groupValues)
    {
        grid = std::make_unique<HandGrid>();
        const CString empty;
        const auto add = [&](bool row, uint16_t level, RDFieldDefinition* field, const char16_t* name) {
            DSCachedDataValue* held = nullptr;
            if (groupValues && level > 0) {
                ASSERT_EQ(DSCachedDataValue::make(field, name, held), 0u);
                held->addRef();
            }
            const uint32_t status = row ? grid->addRow(level, held, nullptr, nullptr, false, name, empty, empty)
                                        : grid->addColumn(level, held, nullptr, nullptr, false, name, empty, empty);
            if (held)
                held->release();
            ASSERT_EQ(status, 0u);
        };
        for (const char16_t* name : rowNames)
            add(true, 1, country, name);
        add(true, 0, nullptr, u"T");
        for (const char16_t* name : columnNames)
            add(false, 2, region, name);
        add(false, 0, nullptr, u"T");
        for (int32_t r = 0; r < grid->getRowCount(); ++r) {
            DSGridRow* row = grid->getRows().rowAt(r);
            for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
                auto* cell = new DSOLAPGridCell(row, static_cast<uint16_t>(c));
                cell->setNumber(value(r, c));
                ASSERT_EQ(row->setCell(c, cell), 0u);
            }
        }
        ASSERT_EQ(grid->linkGroups(), 0u);
        currentGrid() = grid.get();
    }
    // The first part, formatted without a page bottom in sight.
    std::unique_ptr<PFFormattedCrossTabObject> formatted()
    {
        auto part = std::make_unique<PFFormattedCrossTabObject>(crossTab, nullptr);
        part->setFormattingContext(&context);
        uint16_t discard = 0;
        EXPECT_EQ(part->format(discard, 1000000, 1000000, nullptr, nullptr, nullptr, measuring.get(), 0, nullptr, 0, 0), 0u);
        return part;
    }
    RDCrossTabStyle& style() { return *crossTab->getCrossTabStyle(); }

    RDCrossTabObject* crossTab = nullptr;
    std::unique_ptr<HandGrid> grid;
    FieldContext context;
    std::unique_ptr<CDC> measuringDC;
    std::unique_ptr<CSPort> measuring;
    PFCrossTabGridFinder previousFinder = nullptr;
};

} // namespace smallcrosstab
