/*
 * Saves and restores looks through one shared walk: looksVisitGrid decides which objects count and
 * in what order, while write and read supply only the action for each. The walk puts no counts or
 * kinds into the archive, so the reading grid must offer the same objects in the same order. The
 * first status other than 0 ends the walk and is returned.
 */
#include "commands/analysis/CrossTabLooks.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/VGridLabelLook.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"

#include <functional>

namespace {

// Walks the grid's label and cell objects in the stream's order; `visit`
// gets each object and whether it stands as a text object record (else a
// field object record); the walk stops at the first failure.
using LooksVisit = std::function<uint32_t(RDReportObject& object, bool text)>;

// A template because column and row groupings are used only through method names they share.
// Changing the order here changes it for writing and reading together.
template <typename Group>
uint32_t looksVisitGroup(Group* group, bool grandTotal, const LooksVisit& visit)
{
    if (!group)
        return ReportError(Status::NotSupported, 0, u"the cross-tab lacks a grouping");
    // A heading that is absent or no field object is passed over without an error, as is the grand
    // total's.
    if (auto* heading = dynamic_cast<RDFieldObject*>(group->getHeading()); heading && !grandTotal)
        if (uint32_t status = visit(*heading, false))
            return status;
    // The flag passed to the visitor must match the class tested here, because write and read use
    // it to choose their static_cast.
    if (auto* total = dynamic_cast<RDTextObject*>(group->getTotalLabel()))
        if (uint32_t status = visit(*total, true))
            return status;
    for (int32_t i = 0; i < group->countSummaryLabels(); ++i)
        if (auto* label = dynamic_cast<RDTextObject*>(group->getSummaryLabel(i)))
            if (uint32_t status = visit(*label, true))
                return status;
    return 0;
}

uint32_t looksVisitGrid(const RDCrossTabObject& crossTab, const LooksVisit& visit)
{
    RDCrossTabDefinition* definition = crossTab.getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    const int32_t columns = crossTab.getColumnCount();
    const int32_t rows = crossTab.getRowCount();
    // Index 0 is the grand total on both axes: with 3 columns, column 0 gives only its labels,
    // columns 1 and 2 their headings as well.
    for (int32_t c = 0; c < columns; ++c)
        if (uint32_t status = looksVisitGroup(definition->column(c), c == 0, visit))
            return status;
    for (int32_t r = 0; r < rows; ++r)
        if (uint32_t status = looksVisitGroup(definition->row(r), r == 0, visit))
            return status;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            // A missing cell is an error, whereas a summary object that is no field object is just
            // left out.
            RDGridCell* cell = crossTab.getCell(r, c);
            if (!cell)
                return ReportError(Status::NotSupported, 0, u"the cross-tab lacks a cell");
            for (int32_t i = 0; i < cell->getSummaryCount(); ++i)
                if (auto* object = dynamic_cast<RDFieldObject*>(cell->getSummaryObject(i)))
                    if (uint32_t status = visit(*object, false))
                        return status;
        }
    }
    return 0;
}

} // namespace

namespace CrossTabLooks {

uint32_t write(const RDCrossTabObject& crossTab, CSArchive& archive)
{
    // The archive can be captured by reference because the walk has ended before this function
    // returns.
    return looksVisitGrid(crossTab, [&archive](RDReportObject& object, bool text) {
        if (text)
            return VGridLabelLook::writeTextObjectLook(archive, static_cast<RDTextObject&>(object));
        return VGridLabelLook::writeFieldObjectLook(archive, static_cast<RDFieldObject&>(object));
    });
}

uint32_t read(RDCrossTabObject& crossTab, CSArchive& archive, RDFieldManager* context)
{
    const uint32_t status = looksVisitGrid(crossTab, [&archive, context](RDReportObject& object, bool text) {
        if (text)
            return VGridLabelLook::readTextObjectLook(archive, context, static_cast<RDTextObject&>(object));
        return VGridLabelLook::readFieldObjectLook(archive, context, static_cast<RDFieldObject&>(object));
    });
    // Done whatever the status, since objects visited before a failure may already have their new
    // looks.
    crossTab.layout();
    return status;
}

} // namespace CrossTabLooks
