/*
 * Sizes, places and creates the summary labels that a cross-tab row shows beside its cells.
 * computeSize gives the labels one common width; placeObjects and getLabelArea then take the first
 * label's width for the whole column, so sizing has to come before both. Labels enter m_labels
 * through a full rebuild, a single insert or adoption from a caller, and each of these ways runs
 * them through formatLabel.
 */
#include "analysis/crosstab/RDCrossTabRow.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(RDCrossTabRow, RDGridRow, 0)

namespace {

constexpr int32_t LeftAligned = 1;
constexpr int32_t RowLabelsVerticalLines = 0;

} // namespace

RDCrossTabRow::RDCrossTabRow(RDCrossTabColumn*& column)
{
    takeOverOtherAxis(column);
}

// ---- band ----

void RDCrossTabRow::computeSize()
{
    RDGridRow::computeSize();
    const RDGridCell* first = m_cells.getSize() > 0 ? m_cells.cell(0) : nullptr;
    for (int32_t i = 0; i < m_labels.count(); ++i) {
        RDReportObject* label = m_labels.get(i);
        const RDReportObject* summary = RDCrossTabSummaryLabels::summaryOf(first, i);
        // The first missing label or summary ends the pass; labels after it keep their old height
        // but still get the common width below.
        if (!label || !summary)
            break;
        label->setHeight(summary->getHeight());
    }
    const int32_t widest = m_labels.widest();
    for (int32_t i = 0; i < m_labels.count(); ++i)
        if (RDReportObject* label = m_labels.get(i))
            label->setWidth(widest);
}

void RDCrossTabRow::placeObjects(int32_t right, int32_t top)
{
    const RDReportObject* first = m_labels.get(0);
    if (!first) {
        RDGridRow::placeObjects(right, top);
        return;
    }
    const int32_t h = horizontalInset();
    // With right 5000, an inset of 40 and a first label 1440 wide, left is 3520 and the base is
    // handed 3480 less the line width. getLabelArea subtracts the same sum, so the two must change
    // together.
    const int32_t left = right - h - first->getWidth();
    int32_t y = m_y + verticalInset();
    for (int32_t i = 0; i < m_labels.count(); ++i) {
        RDReportObject* label = m_labels.get(i);
        if (!label)
            break;
        label->setTopLeft(POINT{left, y});
        y += label->getHeight() + getVerticalExtra();
    }
    RDGridRow::placeObjects(left - h - gridLineWidth(RowLabelsVerticalLines), top);
}

SIZE RDCrossTabRow::getLabelArea() const
{
    SIZE area = RDGridRow::getLabelArea();
    if (const RDReportObject* first = m_labels.get(0))
        area.cx -= first->getWidth() + 2 * horizontalInset() + gridLineWidth(RowLabelsVerticalLines);
    return area;
}

int32_t RDCrossTabRow::hasTotalLine(int32_t index) const
{
    const int32_t rows = m_definition ? m_definition->getRowGroupingCount() : 0;
    // With three row groupings only index 2 gives 0; with a single grouping, index 0 still gives
    // 1.
    return rows > 1 && index == rows - 1 ? 0 : 1;
}

// ---- summary labels ----

int32_t RDCrossTabRow::getSummaryLabelExtent(int32_t i) const
{
    const RDReportObject* label = m_labels.get(i);
    return label ? label->getWidth() + 2 * horizontalInset() : 0;
}

int32_t RDCrossTabRow::getFirstCellExtent() const
{
    return m_cells.getSize() > 0 ? m_cells.cell(0)->getHeight() : 0;
}

void RDCrossTabRow::formatLabel(RDReportObject& label, int32_t naturalWidth)
{
    if (RDReportObjectFormatInterface* format = label.getDesignObjectFormat()) {
        // A label made on the cross-tab's own format is no cross-tab.
        format->setCrossTabOptionWord(0);
        format->setHorizontalAlignment(LeftAligned);
    }
    // A natural width of 900 becomes 1440, while 2000 stays 2000.
    label.setWidth(std::max(naturalWidth, MinimumLabelWidth));
}

uint32_t RDCrossTabRow::rebuildSummaryLabels(const ObjectInGridFmtOptions* format)
{
    m_labels.deleteAll();
    RDGridOwner* owner = getOwner();
    for (int32_t i = 0; i < RDCrossTabSummaryLabels::summaryCount(*this); ++i) {
        std::unique_ptr<RDReportObject> label;
        int32_t natural = 0;
        if (uint32_t status = RDCrossTabSummaryLabels::makeLabel(*this, i, format, LeftAligned, label, natural)) {
            m_labels.deleteAll();
            return status;
        }
        formatLabel(*label, natural);
        // The pointer is read before the move, which leaves `label` empty; the text is laid out
        // only once the list owns the object.
        RDReportObject* made = label.get();
        m_labels.insert(m_labels.count(), std::move(label));
        if (owner)
            owner->relayoutText(made);
    }
    return 0;
}

uint32_t RDCrossTabRow::insertSummaryLabel(int32_t i, const ObjectInGridFmtOptions* format)
{
    std::unique_ptr<RDReportObject> label;
    int32_t natural = 0;
    // A failure here returns before m_labels is touched, so the existing labels survive, unlike in
    // a rebuild.
    if (uint32_t status = RDCrossTabSummaryLabels::makeLabel(*this, i, format, LeftAligned, label, natural))
        return status;
    // This width lasts only if the row has no label yet; otherwise the first label's width
    // replaces it, even when the new text needs more.
    formatLabel(*label, natural);
    // All labels of a row stay equally wide.
    if (const RDReportObject* first = m_labels.get(0))
        label->setWidth(first->getWidth());
    m_labels.insert(i, std::move(label));
    return 0;
}

void RDCrossTabRow::adoptSummaryLabels(const std::vector<RDReportObject*>& labels)
{
    // The old labels are destroyed first, so `labels` must not hold objects this row still owns.
    // Null entries are skipped, and the labels after them move up one index.
    m_labels.deleteAll();
    for (RDReportObject* label : labels) {
        if (!label)
            continue;
        formatLabel(*label, label->getWidth());
        m_labels.insert(m_labels.count(), std::unique_ptr<RDReportObject>(label));
    }
}
