/*
 * Keeps the finished grids of cross-tabs in groups and finds them again by level, record position
 * and cross-tab. The constructor flattens the info's cross-tabs into one list, and a position in
 * that list is the number used for storing, finding and naming. The grid manager receives this
 * object as its stream context, through which field references and summary infos are resolved
 * against the same list. An image must therefore be read with an info that lists its cross-tabs in
 * the order used for writing.
 */
#include "totals/crosstab/DSSpilledCrossTabGridPart.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <new>

namespace {

constexpr uint32_t StoreFailed = 30363;

} // namespace

DSSpilledCrossTabGridPart::DSSpilledCrossTabGridPart(const DSTotallerInfo& info) : m_grids(*this)
{
    // The upper bound is inclusive because level 0 comes on top of the group levels. With two
    // cross-tabs at level 0 and one at level 2, the numbers are 0 and 1, then 2.
    for (uint16_t level = 0; level <= info.getGroupCount(); ++level)
        for (const auto& crossTab : info.getSubtotalInfo(level)->getCrossTabInfos())
            m_crossTabs.push_back(crossTab.get());
}

bool DSSpilledCrossTabGridPart::gridNumberOf(const RDReportObject* object, uint16_t& number) const
{
    for (size_t i = 0; i < m_crossTabs.size() && i < 0xFFFF; ++i) {
        if (m_crossTabs[i]->getCrossTabObject() == object) {
            number = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

uint32_t DSSpilledCrossTabGridPart::storeGroupGrids(const DSSubtotaller& group)
{
    for (const auto& crossTab : group.getCrossTabTotallers()) {
        uint16_t number = 0;
        // A cross-tab outside the list has no number to be stored under, so the whole call fails
        // with StoreFailed, reported on top of NotSupported.
        if (!gridNumberOf(crossTab->getInfo().getCrossTabObject(), number))
            return ReportError(StoreFailed, ReportError(Status::NotSupported));
        // The first failure ends the loop; grids of this group stored before it are not withdrawn
        // here.
        if (const uint32_t status = m_grids.storeGroupGrid(group.getLevel(), group.getFirstPosition(),
                group.getRecordCount(), number, crossTab->getFinishedGrid()))
            return status;
    }
    return Status::Ok;
}

uint32_t DSSpilledCrossTabGridPart::writeGridPart(CSFileBase& stream, DSSpilledGridPlace& place)
{
    return m_grids.writeGrids(stream, place);
}

uint32_t DSSpilledCrossTabGridPart::readGridPart(CSFileBase& stream, const DSSpilledGridPlace& place,
    uint16_t formatWord, DSSpilledSummaryForm form)
{
    // Every image names its grids by their cross-tab's index, the form
    // that grid formats before 0x0901 use.
    (void)formatWord;
    // readGrids takes no form argument, so the form has to be set before it runs.
    m_grids.setSummaryForm(form);
    return m_grids.readGrids(stream, place);
}

uint32_t DSSpilledCrossTabGridPart::findGroupGrid(uint16_t level, uint32_t position, const RDReportObject* object,
    DSCrossTabGrid*& grid)
{
    grid = nullptr;
    uint16_t number = 0;
    // An unlisted object is answered with Ok and a null grid, so callers must test the grid as
    // well as the status.
    if (!gridNumberOf(object, number))
        return Status::Ok;
    DSValueGrid* found = nullptr;
    if (const uint32_t status = m_grids.findGroupGrid(level, position, number, found))
        return status;
    // A stored grid of another type also comes back as null with Ok.
    grid = dynamic_cast<DSCrossTabGrid*>(found);
    return Status::Ok;
}

uint32_t DSSpilledCrossTabGridPart::findGroupGridObject(uint16_t level, uint32_t position,
    const RDReportObject* object, CSObject*& grid)
{
    DSCrossTabGrid* found = nullptr;
    const uint32_t status = findGroupGrid(level, position, object, found);
    grid = found;
    return status;
}

bool DSSpilledCrossTabGridPart::referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const
{
    // The first match wins, so a field grouping several cross-tabs is always named through the
    // earliest one, which still leads back to the same field. For example, a field first found at
    // level 2 of the second cross-tab gets kind 2 and index 2. The bound keeps c + 1 within 16
    // bits.
    for (size_t c = 0; c < m_crossTabs.size() && c < 0xFFFE; ++c) {
        for (uint16_t level = 1; level <= m_crossTabs[c]->getGroupingCount(); ++level) {
            const DSCrossTabGroupSubtotalInfo* grouping = m_crossTabs[c]->getGroupingInfo(level);
            if (field && grouping && dynamic_cast<const RDFieldDefinition*>(grouping->getFirstGroupValueField()) == field) {
                kind = static_cast<uint16_t>(c + 1);
                index = level;
                return true;
            }
        }
    }
    return false;
}

RDFieldDefinition* DSSpilledCrossTabGridPart::fieldOf(uint16_t kind, uint16_t index) const
{
    // Kind 0 is never handed out by referenceOf, and rejecting it keeps kind - 1 from wrapping.
    if (kind == 0 || kind > m_crossTabs.size())
        return nullptr;
    const DSCrossTabGroupSubtotalInfo* grouping = m_crossTabs[kind - 1u]->getGroupingInfo(index);
    return grouping ? dynamic_cast<RDFieldDefinition*>(grouping->getFirstGroupValueField()) : nullptr;
}

const DSGridObjectView* DSSpilledCrossTabGridPart::gridObjectOf(uint16_t gridNumber) const
{
    (void)gridNumber;
    return nullptr;
}

DSSummaryInfoList* DSSpilledCrossTabGridPart::summaryInfosOf(uint16_t gridNumber) const
{
    if (gridNumber >= m_crossTabs.size() || !m_crossTabs[gridNumber]->getGrandTotalInfo())
        return nullptr;
    return m_crossTabs[gridNumber]->getGrandTotalInfo()->getSummaryInfos();
}

namespace {

uint32_t makeGridPart(DSTotallerInfo& info, std::unique_ptr<DSSpilledGridPart>& made)
{
    // The nothrow form turns a failed allocation of the part into null, which the next line
    // reports as MemoryFull.
    made.reset(new (std::nothrow) DSSpilledCrossTabGridPart(info));
    return made ? Status::Ok : ReportError(Status::MemoryFull);
}

} // namespace

void InstallDSSpilledCrossTabGridPart()
{
    SetDSSpilledGridPartMaker(&makeGridPart);
    InstallDSSecondPassTotallerHandOver();
    InstallDSSecondPassCrossTabRoute();
}
