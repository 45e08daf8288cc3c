/*
 * Makes, sizes and places the row of summary labels that stands above a cross-tab column's cells.
 * Label i belongs to summary i, and the column's first cell serves as the model for widths.
 * `formatLabel` fits a new label and its summaries to each other, `computeSize` later takes the
 * widths back from the first cell, and `placeObjects` sets the labels out from left to right.
 * Placement relies on the sizes being computed first.
 */
#include "analysis/crosstab/RDCrossTabColumn.h"

#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(RDCrossTabColumn, RDGridColumn, 0)

namespace {

constexpr int32_t Centred = 3;
constexpr int32_t ColumnLabelsHorizontalLines = 7;

} // namespace

RDCrossTabColumn::RDCrossTabColumn(RDCrossTabRow*& row)
{
    takeOverOtherAxis(row);
}

// ---- band ----

void RDCrossTabColumn::computeSize()
{
    RDGridColumn::computeSize();
    const RDGridCell* first = m_cells.getSize() > 0 ? m_cells.cell(0) : nullptr;
    for (int32_t i = 0; i < m_labels.count(); ++i) {
        RDReportObject* label = m_labels.get(i);
        const RDReportObject* summary = RDCrossTabSummaryLabels::summaryOf(first, i);
        // The first missing label or summary ends the matching, and labels from there on keep
        // their widths.
        if (!label || !summary)
            break;
        label->setWidth(summary->getWidth());
    }
    // `placeObjects` takes the height of the whole label row from label 0, so all labels must
    // share one height.
    const int32_t tallest = m_labels.tallest();
    for (int32_t i = 0; i < m_labels.count(); ++i)
        if (RDReportObject* label = m_labels.get(i))
            label->setHeight(tallest);
}

void RDCrossTabColumn::placeObjects(int32_t left, int32_t bottom)
{
    const RDReportObject* first = m_labels.get(0);
    // Without labels the cells' heading may use the full space down to `bottom`.
    if (!first) {
        RDGridColumn::placeObjects(left, bottom);
        return;
    }
    const int32_t v = verticalInset();
    // With bottom 1000, an inset of 20 and labels 200 high, top is 780, and the base then gets 760
    // less the line width as its bottom.
    const int32_t top = bottom - v - first->getHeight();
    int32_t x = m_x + horizontalInset();
    const int32_t gap = getSummaryLabelGap();
    for (int32_t i = 0; i < m_labels.count(); ++i) {
        RDReportObject* label = m_labels.get(i);
        if (!label)
            break;
        label->setTopLeft(POINT{x, top});
        // Labels 500 and 700 wide with a gap of 16, starting at 100, stand at 100 and 616.
        x += label->getWidth() + gap;
    }
    RDGridColumn::placeObjects(left, top - v - gridLineWidth(ColumnLabelsHorizontalLines));
}

int32_t RDCrossTabColumn::hasTotalLine(int32_t index) const
{
    const int32_t columns = m_definition ? m_definition->getColumnGroupingCount() : 0;
    // With three column groupings index 2 answers 0 and the others 1; with a single grouping, or
    // no definition, the answer is 1 for any index.
    return columns > 1 && index == columns - 1 ? 0 : 1;
}

// ---- summary labels ----

int32_t RDCrossTabColumn::getSummaryLabelExtent(int32_t i) const
{
    const RDReportObject* label = m_labels.get(i);
    return label ? label->getHeight() + 2 * verticalInset() : 0;
}

int32_t RDCrossTabColumn::getSummaryLabelGap() const
{
    // The column's horizontal extra counts only above the minimum: 10 gives a gap of 16, 30 gives
    // 30.
    return m_labels.any() ? std::max(MinimumLabelGap, getHorizontalExtra()) : 0;
}

int32_t RDCrossTabColumn::getFirstCellExtent() const
{
    return m_cells.getSize() > 0 ? m_cells.cell(0)->getWidth() : 0;
}

void RDCrossTabColumn::formatLabel(RDReportObject& label, int32_t i, int32_t naturalWidth)
{
    if (RDReportObjectFormatInterface* format = label.getDesignObjectFormat()) {
        // A label made on the cross-tab's own format is no cross-tab.
        format->setCrossTabOptionWord(0);
        format->setHorizontalAlignment(Centred);
    }
    const RDGridCell* first = m_cells.getSize() > 0 ? m_cells.cell(0) : nullptr;
    const RDReportObject* summary = RDCrossTabSummaryLabels::summaryOf(first, i);
    const int32_t summaryWidth = summary ? summary->getWidth() : 0;
    // A natural width of 500 over a summary of 600 gives a label of 600 and leaves the cells
    // alone. A natural width of 900 gives a label of 900, and summary i is widened to 900 in the
    // column's cells.
    label.setWidth(std::max(naturalWidth, summaryWidth));
    if (naturalWidth <= summaryWidth)
        return;
    for (int32_t c = 0; c < m_cells.getSize(); ++c)
        if (RDReportObject* each = RDCrossTabSummaryLabels::summaryOf(m_cells.cell(c), i))
            each->setWidth(naturalWidth);
}

uint32_t RDCrossTabColumn::rebuildSummaryLabels(const ObjectInGridFmtOptions* format)
{
    m_labels.deleteAll();
    RDGridOwner* owner = getOwner();
    for (int32_t i = 0; i < RDCrossTabSummaryLabels::summaryCount(*this); ++i) {
        std::unique_ptr<RDReportObject> label;
        int32_t natural = 0;
        if (uint32_t status = RDCrossTabSummaryLabels::makeLabel(*this, i, format, Centred, label, natural)) {
            // Labels made in earlier rounds go too, so the column never keeps a partial set.
            m_labels.deleteAll();
            return status;
        }
        // The cap also limits how far a long label can widen the cells: a natural width of 2000
        // counts as 1440 here.
        formatLabel(*label, i, std::min(natural, RebuiltLabelWidthCap));
        // Taken before the move empties `label`, since the text is laid out again once the list
        // owns the object.
        RDReportObject* made = label.get();
        m_labels.insert(m_labels.count(), std::move(label));
        if (owner)
            owner->relayoutText(made);
    }
    return 0;
}

uint32_t RDCrossTabColumn::insertSummaryLabel(int32_t i, const ObjectInGridFmtOptions* format)
{
    std::unique_ptr<RDReportObject> label;
    int32_t natural = 0;
    // The label is made before the list is touched, so a failure leaves the existing labels in
    // place.
    if (uint32_t status = RDCrossTabSummaryLabels::makeLabel(*this, i, format, Centred, label, natural))
        return status;
    formatLabel(*label, i, natural);
    m_labels.insert(i, std::move(label));
    return 0;
}

void RDCrossTabColumn::adoptSummaryLabels(const std::vector<RDReportObject*>& labels)
{
    // The old labels are deleted first, so `labels` must not contain any that this column still
    // holds.
    m_labels.deleteAll();
    for (RDReportObject* label : labels) {
        if (!label)
            continue;
        // Null entries close up: from {A, null, B}, B becomes label 1 and is fitted to summary 1.
        const int32_t i = m_labels.count();
        formatLabel(*label, i, std::min(label->getWidth(), RebuiltLabelWidthCap));
        // From here the list owns the label, so the caller must not delete it.
        m_labels.insert(i, std::unique_ptr<RDReportObject>(label));
    }
}
