/*
 * Answers the page loop's questions about areas, groups and columns by looking each one up in the
 * report definition and reducing it to a plain number, flag or pointer. An area is found in two
 * steps: pairOf picks the pair from the kind and group, then areaOf picks the header or footer
 * inside it, and the section and footer height queries build on that. A missing pair or area is no
 * error: it reads as null, zero or false. A few answers are constants, because the definition or
 * the formatting has nothing to offer there.
 */
#include "formatting/adapters/PFDefinitionStructure.h"

#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportOptions.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"

#include <algorithm>

PFDefinitionStructure::PFDefinitionStructure(RDReportDefinition& definition)
    : m_definition(definition)
{
}

RDAreaPair* PFDefinitionStructure::pairOf(uint32_t kind, uint16_t group) const
{
    // The group number matters for GroupKind alone; the other kinds have a single pair and ignore
    // it. An unknown kind gives null, which the callers here read as an absent area.
    switch (kind) {
    case PFAreaId::PageKind:
        return m_definition.getPageAreaPair();
    case PFAreaId::ReportKind:
        return m_definition.getReportAreaPair();
    case PFAreaId::GroupKind:
        return m_definition.getGroupAreaPair(group);
    case PFAreaId::DetailKind:
        return m_definition.getDetailArea();
    default:
        return nullptr;
    }
}

RDArea* PFDefinitionStructure::areaOf(const PFAreaId& area) const
{
    RDAreaPair* pair = pairOf(area.kind, area.group);
    // The details have their one area as the pair's header.
    return pair ? pair->getArea(area.kind == PFAreaId::DetailKind ? true : area.header) : nullptr;
}

int32_t PFDefinitionStructure::getGroupCount() const
{
    return m_definition.getNGroups();
}

bool PFDefinitionStructure::hasPageAreaPair() const
{
    return m_definition.getPageAreaPair() != nullptr;
}

int32_t PFDefinitionStructure::getSectionCount(const PFAreaId& area) const
{
    // areaOf gives the details' one area whatever the header flag says, so without this test the
    // same sections would be counted once as header and again as footer.
    if (area.kind == PFAreaId::DetailKind && !area.header)
        return 0;
    const RDArea* found = areaOf(area);
    return found ? found->getSectionCount() : 0;
}

RDSection* PFDefinitionStructure::getSection(const PFAreaId& area, int32_t index) const
{
    // The count is 0 when the area does not exist, so this range test also keeps the call below
    // from reaching through a null area.
    if (index < 0 || index >= getSectionCount(area))
        return nullptr;
    return areaOf(area)->getSection(index);
}

int32_t PFDefinitionStructure::getMinimumHeight(const PFAreaId&) const
{
    // The definition keeps no minimum height for an area: none.
    return 0;
}

bool PFDefinitionStructure::repeatsGroupHeader(uint16_t group) const
{
    const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group);
    return pair && pair->getRepeatGroupHeader() != 0;
}

bool PFDefinitionStructure::keepsGroupTogether(uint16_t group) const
{
    const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group);
    return pair && pair->getKeepGroupTogether() != 0;
}

int32_t PFDefinitionStructure::getGroupIndent(uint16_t group) const
{
    const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group);
    // A negative indent counts as none, so -50 gives 0 and 200 stays 200.
    return pair ? std::max(pair->getGroupIndent(), 0) : 0;
}

int32_t PFDefinitionStructure::getDetailRepeatCount() const
{
    const auto* details = dynamic_cast<const RDDetailArea*>(m_definition.getDetailArea());
    // At least one copy is printed: a stored 0 gives 1 and 3 stays 3. A detail area that is absent
    // or of another class also gives 1.
    return details ? std::max<int32_t>(details->getCopiesToPrint(), 1) : 1;
}

uint16_t PFDefinitionStructure::getLayoutMode() const
{
    // The report kind: 0 standard, 1 mailing labels in fixed cells, 2
    // columns the details flow through; anything else is laid out as one
    // column.
    const int32_t kind = m_definition.getReportKind();
    return kind == 1 || kind == 2 ? static_cast<uint16_t>(kind) : uint16_t{0};
}

SIZE PFDefinitionStructure::getCellSize() const
{
    const RDMultiColumnInfo& columns = m_definition.getMultiColumnInfo();
    return SIZE{columns.detailWidth, columns.detailHeight};
}

SIZE PFDefinitionStructure::getCellGaps() const
{
    const RDMultiColumnInfo& columns = m_definition.getMultiColumnInfo();
    return SIZE{columns.horizontalGap, columns.verticalGap};
}

uint16_t PFDefinitionStructure::getColumnDirection() const
{
    return m_definition.getMultiColumnInfo().printingDirection ? uint16_t{1} : uint16_t{0};
}

bool PFDefinitionStructure::isFormattedInColumns(uint32_t kind, uint16_t group) const
{
    // In a one-column layout no area flows in columns, whatever the pair's own flag says, so the
    // flag is not even read.
    if (getLayoutMode() == 0)
        return false;
    const RDAreaPair* pair = pairOf(kind, group);
    return pair && pair->isFormattedInColumns();
}

bool PFDefinitionStructure::showsHeadersAboveDrillDown() const
{
    return m_definition.getShowAllHeadersOnDrillDown() != 0;
}

bool PFDefinitionStructure::isHiddenForDrillDown(uint32_t kind, uint16_t group) const
{
    const RDAreaPair* pair = pairOf(kind, group);
    return pair && pair->isDrillDownHidden();
}

bool PFDefinitionStructure::movesKeptGroupsOnFirstPage() const
{
    return m_definition.getReportOptions().getRespectKeepGroupTogetherOnFirstPage() != 0;
}

bool PFDefinitionStructure::pageHeaderNeedsSharedState() const
{
    // Shared variables are not evaluated while records print yet, so no
    // page area can read what the body set: the definition's default.
    return false;
}

bool PFDefinitionStructure::pageFooterNeedsSharedState() const
{
    return false;
}

int32_t PFDefinitionStructure::getPageFooterReservedHeight() const
{
    const RDArea* footer = areaOf(PFAreaId{PFAreaId::PageKind, 0, false});
    // A negative maximum is held at 0, so the height reserved for the footer never adds room to
    // the page. A report with no page footer reserves nothing.
    return footer ? std::max(footer->getMaximumPrintedHeight(), 0) : 0;
}

bool PFDefinitionStructure::needsTotalPageCount() const
{
    return m_definition.requiresTotalPageCount();
}

bool PFDefinitionStructure::hasOlapGrid() const
{
    // Grids have no formatted form yet: a report formats as one without.
    return false;
}
