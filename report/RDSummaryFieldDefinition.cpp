/*
 * Ties a summary to the place it is taken, an area pair, and carries that place through the
 * report's records. While in use the summary is a dependant of its pair, so that it can forget a
 * pair that is destroyed. Storing turns the pair into a location kind and a group number; loading
 * reads those two back, and resolveLocation must run afterwards, once the report's area pairs
 * exist, to find the pair again. Uses and holds are counted by the base, and a listed summary
 * deletes itself when both counts reach 0.
 */
#include "report/RDSummaryFieldDefinition.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "report/RDAreaPair.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RDFieldManager.h"
#include "report/RDReportDefinition.h"
#include "report/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinition, RDSummaryFieldDefinitionBase)

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager) : RDSummaryFieldDefinitionBase(manager)
{
}

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name,
    RDFieldDefinition* summarizedField, RDAreaPair* areaPair)
    : RDSummaryFieldDefinitionBase(manager)
{
    setName(name);
    setSummarizedField(summarizedField);
    setAreaPair(areaPair);
}

RDSummaryFieldDefinition::~RDSummaryFieldDefinition()
{
    // Takes the summary out of the pair's dependants, so the pair does not later notify a deleted
    // object.
    setAreaPair(nullptr);
}

void RDSummaryFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // A pair that goes away is not released: it is being deleted.
    if (hint == 2 && sender == m_areaPair)
        setAreaPair(nullptr);
    // The base gets the notice in either case, since the sender may also be one of the fields it
    // keeps.
    RDSummaryFieldDefinitionBase::update(sender, hint, data);
}

void RDSummaryFieldDefinition::releaseUse()
{
    RDSummaryFieldDefinitionBase::releaseUse();
    // The summary may be deleted by this call, so it has to come last and callers must not touch
    // the summary afterwards unless they have another use or hold.
    deleteWhenUnused();
}

void RDSummaryFieldDefinition::releaseHold()
{
    RDSummaryFieldDefinitionBase::releaseHold();
    deleteWhenUnused();
}

void RDSummaryFieldDefinition::deleteWhenUnused()
{
    // One count is not enough: with 0 uses and 1 hold the summary stays, and the later releaseHold
    // runs this test again.
    if (getUseCount() != 0 || getHoldCount() != 0)
        return;
    // A summary that is not listed (not yet added, or already being deleted
    // by its manager) belongs to whoever holds it.
    RDFieldManager* manager = getFieldManager();
    // A true result means the summary was in the manager's list and is now out of it, so the list
    // keeps no pointer to the object deleted next.
    if (manager && manager->removeSummaryField(this))
        delete this;
}

void RDSummaryFieldDefinition::setAreaPair(RDAreaPair* pair)
{
    // Passing the pair already watched skips the removal and, below, the second registration. The
    // flag is set only while m_areaPair is not null, which makes the call through it valid.
    if (m_registeredWithAreaPair && m_areaPair != pair) {
        m_areaPair->removeDependent(this);
        m_registeredWithAreaPair = false;
    }
    m_areaPair = pair;
    // If the pair does not accept the dependant the flag stays false, and a later call with the
    // same pair tries again.
    if (pair && !m_registeredWithAreaPair)
        m_registeredWithAreaPair = pair->addDependent(this) != 0;
}

// The summarized field is left as it is; together with it these values make up what getKey
// returns.
void RDSummaryFieldDefinition::setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
    int32_t percentageGroupNumber, int16_t percentageFlag)
{
    setSummaryOperation(operation, false);
    setSecondSummarizedField(secondField);
    setOperationParameter(operationParameter);
    setPercentageGroupNumber(percentageGroupNumber);
    setPercentageFlag(percentageFlag);
}

RDSummaryKey RDSummaryFieldDefinition::getKey() const
{
    // The order has to match the members of RDSummaryKey, as the values are assigned by position.
    // The key holds plain pointers and takes no use of the fields.
    return {getSummarizedField(), getOperation(), getSecondField(), getOperationParameter(),
        getPercentageGroupNumber(), getPercentageFlag()};
}

uint32_t RDSummaryFieldDefinition::deriveLocation()
{
    // Cross-tab and value-grid owners are not kept by the summary itself.
    if (m_areaPair)
        m_locationKind = AreaPairLocation;
    // A pair at level 2 gives kind 1 and number 2, the report pair at level 0 gives number 0, and
    // an area-pair summary without a pair gives 65535. A value-grid summary keeps the number set
    // from outside.
    switch (m_locationKind) {
    case CrossTabLocation:
        m_storedGroupNumber = NoGroupNumber;
        return 0;
    case AreaPairLocation:
        if (!m_areaPair)
            m_storedGroupNumber = NoGroupNumber;
        else if (m_areaPair->getLevel() >= 0)
            m_storedGroupNumber = static_cast<uint16_t>(m_areaPair->getLevel());
        return 0;
    case ValueGridLocation:
        return 0;
    default:
        return ReportError(Status::NotSupported);
    }
}

uint32_t RDSummaryFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(SummaryRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeSummaryRecord(archive))
        return status;
    // Has to run before the two writes below, which take the kind and number it sets.
    if (uint32_t status = deriveLocation())
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_locationKind)))
        return status;
    if (uint32_t status = archive.writeWord(m_storedGroupNumber))
        return status;
    return archive.endRecord();
}

uint32_t RDSummaryFieldDefinition::loadLocatedSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(SummaryRecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = loadSummaryRecord(archive, inner, pending, resolveByName))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShort(kind))
        return status;
    // The kind is not checked here; resolveLocation refuses those it cannot place.
    m_locationKind = static_cast<uint16_t>(kind);
    if (uint32_t status = archive.readWord(m_storedGroupNumber))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSummaryFieldDefinition::createSummaryFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDSummaryFieldDefinition*& summary, RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    return ReadNewFieldDefinitionDeferred(summary, pending, [&](RDSummaryFieldDefinition& made) {
        return made.loadLocatedSummaryRecord(archive, manager, pending, resolveByName);
    });
}

uint32_t RDSummaryFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDSummaryFieldDefinitionBase::writeIdentity(archive))
        return status;
    // Groups are not told apart here: pairs at level 1 and level 3 both write 0.
    const bool reportLevel = !m_areaPair || m_areaPair->getLevel() == 0;
    return archive.writeWordSafe(reportLevel ? 1 : 0);
}

uint32_t RDSummaryFieldDefinition::resolveLocation()
{
    switch (m_locationKind) {
    case CrossTabLocation:
        // No cross-tab of the report is known to hold it by its grid number.
        setAreaPair(nullptr);
        return 0;
    case AreaPairLocation:
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // Tested before the search, because 65535 marks a missing location and is no group level.
    if (m_storedGroupNumber == NoGroupNumber) {
        setAreaPair(nullptr);
        return 0;
    }
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    RDAreaPair* pair = nullptr;
    if (m_storedGroupNumber == 0) {
        pair = definition->getReportAreaPair();
    } else {
        // The search compares levels and ends when the index runs past the last group. For stored
        // number 2 it passes the group at level 1 and stops at the one at level 2.
        for (int32_t i = 0; !pair; ++i) {
            RDAreaPair* group = definition->getGroupAreaPair(i);
            if (!group)
                return ReportError(Status::NotSupported);
            if (group->getLevel() == m_storedGroupNumber)
                pair = group;
        }
    }
    setAreaPair(pair);
    return 0;
}

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right)
{
    // Fields are compared by address, so two field objects with equal names still give different
    // keys.
    return left.summarizedField == right.summarizedField && left.operation == right.operation
        && left.secondField == right.secondField && left.operationParameter == right.operationParameter
        && left.percentageGroupNumber == right.percentageGroupNumber && left.percentageFlag == right.percentageFlag;
}
