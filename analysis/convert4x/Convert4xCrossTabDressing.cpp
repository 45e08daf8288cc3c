/*
 * Gives the look of a list of report objects to a cross-tab's summary cells, total labels and
 * group headings. dressCrossTab4x goes through the elements once and sorts them by dynamic type
 * and, for field objects, by whether the field is a summary. Each of the three kinds advances its
 * own cursor through its own targets, so the order within a kind matters and the mixing of kinds
 * does not. The targets are worked out before the first element is read, so the cross-tab's rows
 * and columns must already stand. A non-zero status ends the pass, leaving earlier elements
 * dressed and the closing layout update undone.
 */
#include "analysis/convert4x/Convert4xCrossTabDressing.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace {

// Copies what `from` has: a null format or border leaves the one on `to` as it is. If the border
// fails, the format set before it stays.
uint32_t takeObjectLook4x(RDReportObject& to, const RDReportObject& from)
{
    if (const RDReportObjectFormatInterface* format = from.getDesignObjectFormat())
        if (const uint32_t status = to.setObjectFormat(*format))
            return status;
    if (const RDAdornmentTypeInterface* border = from.getDesignAdornmentType())
        if (const uint32_t status = to.setAdornmentType(*border))
            return status;
    return Status::Ok;
}

// A summary cell's or group field's field object takes the element's
// object format, field format, border, font and colour.
uint32_t takeFieldLook4x(RDReportObject* to, const RDFieldObject& from)
{
    // A null target, or one that is no field object, gives null here and counts as success, so the
    // element is used up without effect.
    auto* field = dynamic_cast<RDFieldObject*>(to);
    if (!field)
        return Status::Ok;
    if (const uint32_t status = takeObjectLook4x(*field, from))
        return status;
    if (const RDFieldFormatInterface* format = from.getDesignFieldFormat())
        if (const uint32_t status = field->setFieldFormat(*format))
            return status;
    if (const RDFieldFontColourInterface* fontColour = from.getDesignFontColour())
        if (const uint32_t status = field->setFontColour(*fontColour))
            return status;
    return Status::Ok;
}

// A label takes the element's object format, alignment, border, text,
// font and size.
uint32_t takeLabelLook4x(RDGridGroup& group, const RDTextObject& from)
{
    // The caller has already moved on to the next group, so a group without a text label still
    // uses up one text element.
    auto* label = dynamic_cast<RDTextObject*>(group.getTotalLabel());
    if (!label)
        return Status::Ok;
    if (const uint32_t status = takeObjectLook4x(*label, from))
        return status;
    CString text;
    from.getText(text, true);
    if (const uint32_t status = label->setPlainText(text))
        return status;
    // Without a font the label keeps its own; a font the label refuses is an error.
    LogicalFont* font = from.getFont();
    if (font && !label->setFont(font))
        return ReportError(Status::NotSupported);
    label->setHorAlignment(from.getHorAlignment());
    label->setWidth(from.getWidth());
    label->setHeight(from.getHeight());
    group.setTotalLabelSize(from.getWidth(), from.getHeight());
    return Status::Ok;
}

// An object without a field definition is no summary, so dressCrossTab4x treats it as a group
// field.
bool isSummaryObject4x(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.getFieldDefinition();
    return field && field->isSummaryField();
}

// Walks the cells from (last column, last row) backwards, the row first.
class SummaryCellWalk4x {
public:
    // Without rows or columns the start position is -1, and next() gives null from the first call.
    explicit SummaryCellWalk4x(const RDCrossTabObject& crossTab)
        : m_crossTab(crossTab), m_lastRow(crossTab.getRowCount() - 1), m_row(m_lastRow),
          m_column(crossTab.getColumnCount() - 1)
    {
    }

    RDGridCell* next()
    {
        if (m_column < 0 || m_row < 0)
            return nullptr;
        RDGridCell* cell = m_crossTab.getCell(m_row, m_column);
        // With 3 rows and 2 columns the (row, column) order is (2,1), (1,1), (0,1), (2,0), (1,0),
        // (0,0). After that m_column stays at -1 and each further call gives null.
        if (--m_row < 0) {
            m_row = m_lastRow;
            --m_column;
        }
        return cell;
    }

private:
    const RDCrossTabObject& m_crossTab;
    int32_t m_lastRow;
    int32_t m_row;
    int32_t m_column;
};

// The groups whose labels are dressed, in order: the rows from row 0, then
// the columns from the last backwards; the innermost group of each takes no
// label, its values being the rows or columns themselves.
std::vector<RDGridGroup*> labelledInOrder4x(const RDCrossTabObject& crossTab)
{
    // With 3 rows and 3 columns this gives rows 0 and 1, then columns 1 and 0. A single row or
    // column adds nothing.
    std::vector<RDGridGroup*> groups;
    for (int32_t r = 0; r + 1 < crossTab.getRowCount(); ++r)
        groups.push_back(crossTab.getRow(r));
    for (int32_t c = crossTab.getColumnCount() - 2; c >= 0; --c)
        groups.push_back(crossTab.getColumn(c));
    return groups;
}

// The group fields in dressing order: the rows' from row 1, then the
// columns' from column 1.
std::vector<RDReportObject*> groupFieldsInOrder4x(const RDCrossTabObject& crossTab)
{
    // With 3 rows and 2 columns this gives the headings of row 1, row 2 and column 1. A null
    // heading would keep its place, so the later ones stay matched.
    std::vector<RDReportObject*> fields;
    for (int32_t r = 1; r < crossTab.getRowCount(); ++r)
        fields.push_back(crossTab.getRow(r)->getHeading());
    for (int32_t c = 1; c < crossTab.getColumnCount(); ++c)
        fields.push_back(crossTab.getColumn(c)->getHeading());
    return fields;
}

} // namespace

uint32_t dressCrossTab4x(RDCrossTabObject& crossTab, const std::vector<RDReportObject*>& elements)
{
    SummaryCellWalk4x cells(crossTab);
    const std::vector<RDGridGroup*> labelled = labelledInOrder4x(crossTab);
    const std::vector<RDReportObject*> groupFields = groupFieldsInOrder4x(crossTab);
    size_t label = 0;
    size_t groupField = 0;
    for (RDReportObject* element : elements) {
        uint32_t status = Status::Ok;
        if (const auto* text = dynamic_cast<const RDTextObject*>(element)) {
            if (label < labelled.size())
                status = takeLabelLook4x(*labelled[label++], *text);
        } else if (const auto* field = dynamic_cast<const RDFieldObject*>(element)) {
            if (isSummaryObject4x(*field)) {
                // The walk moves on even when the cell is null or has no summary, so later
                // elements keep their cells.
                RDGridCell* cell = cells.next();
                if (cell && cell->getSummaryCount() > 0)
                    status = takeFieldLook4x(cell->getSummaryObject(0), *field);
            } else if (groupField < groupFields.size()) {
                RDReportObject* heading = groupFields[groupField++];
                status = takeFieldLook4x(heading, *field);
                // Headings take the element's size too, which summary objects do not. The null
                // test is needed because takeFieldLook4x reports Ok for a null heading.
                if (!status && heading) {
                    heading->setWidth(field->getWidth());
                    heading->setHeight(field->getHeight());
                }
            }
        }
        if (status)
            return status;
    }
    // The layout comes last, once the new fonts and sizes are in place.
    return crossTab.updateLayout();
}
