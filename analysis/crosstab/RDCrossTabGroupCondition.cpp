/*
 * Delegates nearly everything to one set of group options: the option records go between two
 * marker records, the field lookups are casts of the options' fields, and the layout form is the
 * options' snapshot behind a flag word. attachToGroup stamps the options with the place of the
 * group that holds them, so it has to run again whenever the options are replaced, as readLayout
 * does after its copy. Reading mirrors writing step for step, in the record form and in the layout
 * form.
 */
#include "analysis/crosstab/RDCrossTabGroupCondition.h"

#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

#include <memory>

uint32_t RDCrossTabGroupCondition::serialize(CSArchive&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDCrossTabGroupCondition::store(CSRecordArchive& archive)
{
    // The begin record is closed empty before the options are stored, so the options' records are
    // its siblings, not its contents; loadRecord counts on that order.
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = m_options.store(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDCrossTabGroupCondition::loadRecord(CSRecordArchive& archive)
{
    // The first pass finds the begin marker and then reads the options; the second only consumes
    // the end marker, leaving the archive behind the whole group.
    for (uint16_t tag : {RecordTag, EndRecordTag}) {
        uint16_t version = RecordFormat::Version;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length))
            return status;
        if (uint32_t status = archive.endRecordRead())
            return status;
        if (tag == RecordTag)
            if (uint32_t status = m_options.read(archive, nullptr))
                return status;
    }
    return 0;
}

RDFieldDefinition* RDCrossTabGroupCondition::getField() const
{
    return dynamic_cast<RDFieldDefinition*>(m_options.getConditionField());
}

RDFieldDefinition* RDCrossTabGroupCondition::getHeadingField() const
{
    return dynamic_cast<RDFieldDefinition*>(m_options.getGroupNameField());
}

void RDCrossTabGroupCondition::attachToGroup(RDGridGroup* group)
{
    if (!group)
        return;
    const RDGridOwner* owner = group->getOwner();
    const int32_t kind = group->isRow() ? RDGroupOptions::RowGroup : RDGroupOptions::ColumnGroup;
    const int32_t gridNumber = owner ? owner->getGridNumber() : 0;
    // Grid number 3 and index 2 give (3 << 8) | 2 = 770. Only the low 8 bits of the grid number
    // count, so 259 gives 770 too; without an owner the identifier is the bare index.
    const auto identifier = static_cast<int16_t>(((gridNumber & 0xFF) << 8) | group->getIndex());
    m_options.setGridIdentity(kind, identifier, owner ? owner->getReportDefinition() : nullptr, true);
}

uint32_t RDCrossTabGroupCondition::assignHeadingField(RDReportObject& heading)
{
    const RDFieldDefinitionInterface* shown = heading.getFieldDefinition();
    if (shown && shown->isGroupNameField())
        return HeadingFieldKept;
    return heading.showField(m_options.getGroupNameField());
}

bool RDCrossTabGroupCondition::selects() const
{
    return m_options.getSortDirection() == RDGroupOptions::SpecifiedOrder || m_options.getTopNWord() != 0 ||
           m_options.getTopNPercent() != 0.0;
}

void RDCrossTabGroupCondition::visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t selected)
{
    // With a top-N word of 5 and `selected` 0 the two sides differ, and no field is visited.
    if (selects() != (selected != 0))
        return;
    if (RDFieldDefinitionInterface* second = m_options.getOrderFormulaField())
        visitor.visitField(second);
}

uint32_t RDCrossTabGroupCondition::writeLayout(CSArchive& archive)
{
    const bool grouped = m_options.getConditionField() != nullptr;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(grouped ? 1 : 0)))
        return status;
    return grouped ? m_options.storeSnapshot(archive) : 0;
}

uint32_t RDCrossTabGroupCondition::readLayout(CSArchive& archive, RDGridGroup* group)
{
    uint16_t grouped = 0;
    if (uint32_t status = archive.readWordSafe(grouped))
        return status;
    if (!grouped)
        return 0;
    const RDGridOwner* owner = group ? group->getOwner() : nullptr;
    RDReportDefinition* report = owner ? owner->getReportDefinition() : nullptr;
    // Loading into a temporary keeps the present options intact when the snapshot fails; whatever
    // the failure, the caller gets NotSupported.
    auto read = std::make_unique<RDGroupOptions>();
    if (read->loadSnapshot(archive, report ? report->getFieldManager() : nullptr))
        return ReportError(Status::NotSupported);
    read->setGroupNameField(nullptr);
    m_options = *read;
    attachToGroup(group);
    return 0;
}
