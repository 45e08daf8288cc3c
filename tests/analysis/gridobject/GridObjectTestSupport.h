#pragma once
// A grid object of fixed-size test objects: total labels 1440 by 200,
// headings set by the tests, cells of one 900 by 220 summary with margins
// of 40 (across) and 20 (down), whose summaries the cells resize as asked.
// Three rows (the grand total, an outer and an inner grouping) by two
// columns (the grand total and one grouping).
#include "analysis/gridobject/RDGridObject.h"
#include "tests/analysis/grid/GridTestSupport.h"

#include <memory>

namespace gridobjecttest {

using gridtest::SizedObject;
using gridtest::StackedCell;

class ResizingCell : public StackedCell {
public:
    using StackedCell::StackedCell;
    int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
        int32_t& columnIndex) override
    {
        int32_t row = 0;
        if (!findSummaryPosition(object, row, columnIndex))
            return 0;
        rowIndex = row;
        object->setTopLeft(POINT{rect.left, rect.top});
        object->setWidth(rect.width);
        object->setHeight(rect.height);
        return 1;
    }
    // The summary row of a row's cells takes the height, the summary column
    // of a column's cells the width.
    void setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t, bool isRow) override
    {
        if (rowIndex < getSummaryCount()) {
            if (isRow)
                getSummaryObject(rowIndex)->setHeight(rect.height);
            else
                getSummaryObject(rowIndex)->setWidth(rect.width);
        }
    }
    void recalcSize() override
    {
        int32_t width = 0;
        int32_t height = 0;
        for (RDReportObject* summary : summaries) {
            width = std::max(width, summary->getWidth());
            height += summary->getHeight();
        }
        m_width = width + 2 * (m_horizontalMargin + horizontalExtra);
        m_height = height + 2 * (m_verticalMargin + verticalExtra);
    }
};

class ResizingDefinition : public gridtest::StackedDefinition {
public:
    uint32_t createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowPosition,
        int32_t columnPosition) override
    {
        cell = new ResizingCell(this, row, column);
        return insertCell(cell, row, column, rowPosition, columnPosition);
    }
};

class TestGridObject : public RDGridObject {
public:
    explicit TestGridObject(bool crossTab = false) : RDGridObject(static_cast<RDSection*>(nullptr)), m_crossTab(crossTab)
    {
    }
    explicit TestGridObject(RDSection* section, bool crossTab) : RDGridObject(section), m_crossTab(crossTab) {}
    bool isCrossTabObject() const override { return m_crossTab; }
    uint32_t makeTotalLabel(const ObjectInGridFmtOptions*, RDReportObject*& label) override
    {
        label = new SizedObject(1440, 200);
        return 0;
    }
    uint32_t makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions*, RDReportObject*& object) override
    {
        object = new SizedObject(800, 250, field);
        return 0;
    }

private:
    bool m_crossTab;
};

// The three-by-two grid of the header, its lines `lineWidth` wide (none
// shown for 0).
inline ResizingDefinition* buildGrid(TestGridObject& grid, int32_t lineWidth)
{
    auto* definition = new ResizingDefinition;
    grid.setDefinition(definition);
    RDGridStyle& style = *definition->getStyle();
    style.showGridLines = lineWidth > 0 ? 1 : 0;
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line) {
        style.formattingOptions.setShown(line, true);
        style.formattingOptions.setWidth(line, lineWidth);
    }
    for (int32_t c = 0; c < 2; ++c)
        EXPECT_EQ(definition->addColumn(new RDGridColumn), Status::Ok);
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(definition->addRow(new RDGridRow), Status::Ok);
    for (int32_t i = 0; i < definition->getCellCount(); ++i) {
        auto* cell = static_cast<ResizingCell*>(definition->getCellAt(i));
        EXPECT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
        cell->setMargins(40, 20);
    }
    for (int32_t r = 1; r < 3; ++r)
        definition->getRowGrouping(r)->setHeading(new SizedObject(800, 250));
    definition->getColumnGrouping(1)->setHeading(new SizedObject(900, 300));
    return definition;
}

} // namespace gridobjecttest
