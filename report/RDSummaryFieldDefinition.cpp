#include "report/RDSummaryFieldDefinition.h"

#include "foundation/CSRecordArchive.h"
#include "report/RDAreaPair.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RDFieldManager.h"
#include "report/RDReportDefinition.h"
#include "report/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinition, RDFieldDefinition)

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager) : RDFieldDefinition(manager) {}

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name,
    RDFieldDefinition* summarizedField, RDAreaPair* areaPair)
    : RDFieldDefinition(manager), m_areaPair(areaPair)
{
    setName(name);
    setSummarizedField(summarizedField);
}

RDSummaryFieldDefinition::~RDSummaryFieldDefinition()
{
    setSecondSummarizedField(nullptr);
    setSummarizedField(nullptr);
    setAreaPair(nullptr);
}

void RDSummaryFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // A field or pair that goes away is not released: it is being deleted.
    if (hint == 2) {
        if (sender == m_summarizedField)
            m_summarizedField = nullptr;
        if (sender == m_secondField)
            m_secondField = nullptr;
        if (sender == m_areaPair)
            setAreaPair(nullptr);
    }
    RDFieldDefinition::update(sender, hint, data);
}

void RDSummaryFieldDefinition::setSummarizedField(RDFieldDefinition* field)
{
    if (field == m_summarizedField)
        return;
    if (RDFieldDefinition* old = m_summarizedField) {
        // A field that is also the second one keeps its single registration.
        if (old != m_secondField)
            old->removeDependent(this);
        old->releaseUse();
    }
    m_summarizedField = field;
    if (field) {
        field->addUse();
        if (field != m_secondField)
            field->addDependent(this);
    }
}

void RDSummaryFieldDefinition::setSecondSummarizedField(RDFieldDefinition* field)
{
    if (field == m_secondField)
        return;
    if (RDFieldDefinition* old = m_secondField) {
        if (old != m_summarizedField)
            old->removeDependent(this);
        old->releaseUse();
    }
    m_secondField = field;
    if (field) {
        field->addUse();
        if (field != m_summarizedField)
            field->addDependent(this);
    }
}

void RDSummaryFieldDefinition::setAreaPair(RDAreaPair* pair)
{
    if (m_registeredWithAreaPair && m_areaPair != pair) {
        m_areaPair->removeDependent(this);
        m_registeredWithAreaPair = false;
    }
    m_areaPair = pair;
}

void RDSummaryFieldDefinition::registerWithAreaPair(RDAreaPair* pair)
{
    setAreaPair(pair);
    if (pair && !m_registeredWithAreaPair)
        m_registeredWithAreaPair = pair->addDependent(this) != 0;
}

void RDSummaryFieldDefinition::setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
    int32_t percentageGroupNumber, int16_t percentageFlag)
{
    m_operation = operation;
    setSecondSummarizedField(secondField);
    m_operationParameter = operationParameter;
    m_percentageGroupNumber = percentageGroupNumber;
    m_percentageFlag = percentageFlag;
}

RDSummaryKey RDSummaryFieldDefinition::getKey() const
{
    return {m_summarizedField, m_operation, m_secondField, m_operationParameter, m_percentageGroupNumber,
        m_percentageFlag};
}

uint32_t RDSummaryFieldDefinition::deriveLocation()
{
    // Cross-tab and value-grid owners are not kept by the summary itself.
    if (m_areaPair)
        m_locationKind = AreaPairLocation;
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

uint32_t RDSummaryFieldDefinition::storeSummaryRecord(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, SummaryBaseRecordTag, 4))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(m_operation)))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(0)))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_operationParameter)))
        return status;
    for (const RDFieldDefinition* field : {m_summarizedField, m_secondField}) {
        if (uint32_t status = RDFieldManager::storeReference(field, archive))
            return status;
    }
    const int16_t percentageFlag = isRunningTotalField() ? int16_t(0) : m_percentageFlag;
    if (uint32_t status = archive.writeShort(percentageFlag))
        return status;
    if (percentageFlag) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_percentageGroupNumber)))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_hierarchicalSummaryType))
        return status;
    if (uint32_t status = archive.writePackedWord(m_crossTabPercentageDirection))
        return status;
    if (m_crossTabPercentageDirection) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_percentageGroupNumber)))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDSummaryFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(SummaryRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeSummaryRecord(archive))
        return status;
    if (uint32_t status = deriveLocation())
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_locationKind)))
        return status;
    if (uint32_t status = archive.writeWord(m_storedGroupNumber))
        return status;
    return archive.endRecord();
}

uint32_t RDSummaryFieldDefinition::loadSummaryRecord(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status =
            archive.findRecord(SummaryBaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    uint16_t operation = 0;
    if (uint32_t status = archive.readPackedWord(operation))
        return status;
    m_operation = operation;
    uint16_t ignored = 0;
    if (uint32_t status = archive.readPackedWord(ignored))
        return status;
    uint16_t parameter = 0;
    if (uint32_t status = archive.readWord(parameter))
        return status;
    m_operationParameter = parameter;
    RDFieldManager* manager = getFieldManager();
    for (bool second : {false, true}) {
        if (!resolveByName) {
            if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(pending, archive, inner, this))
                return status;
            continue;
        }
        RDFieldDefinition* field = nullptr;
        const uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, inner)
                                        : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        if (second)
            setSecondSummarizedField(field);
        else
            setSummarizedField(field);
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(m_percentageFlag))
            return status;
        if (m_percentageFlag) {
            int16_t group = 0;
            if (uint32_t status = archive.readShort(group))
                return status;
            m_percentageGroupNumber = group;
        }
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_hierarchicalSummaryType))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_crossTabPercentageDirection))
            return status;
        if (m_crossTabPercentageDirection) {
            int16_t group = 0;
            if (uint32_t status = archive.readShort(group))
                return status;
            m_percentageGroupNumber = group;
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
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
    m_locationKind = static_cast<uint16_t>(kind);
    if (uint32_t status = archive.readWord(m_storedGroupNumber))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSummaryFieldDefinition::createSummaryFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDSummaryFieldDefinition*& summary, RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    const int32_t queued = pending.getSize();
    const uint32_t status = ReadNewFieldDefinition(summary, [&](RDSummaryFieldDefinition& made) {
        const uint32_t read = made.loadLocatedSummaryRecord(archive, manager, pending, resolveByName);
        // What the failed summary queued would outlive it.
        while (read && pending.getSize() > queued)
            pending.deleteAt(pending.getSize() - 1);
        return read;
    });
    return status;
}

uint32_t RDSummaryFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    RDFieldManager* manager = getFieldManager();
    RDFieldDefinition* found[2] = {nullptr, nullptr};
    for (int32_t i = 0; i < references.getSize() && i < 2; ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        if (reference->getIndex() == RDFieldManager::NoIndex)
            continue;
        found[i] = manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
        if (!found[i])
            return ReportError(Status::BadVersion);
    }
    setSummarizedField(found[0]);
    setSecondSummarizedField(found[1]);
    return 0;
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
        for (int32_t i = 0; !pair; ++i) {
            RDAreaPair* group = definition->getGroupAreaPair(i);
            if (!group)
                return ReportError(Status::NotSupported);
            if (group->getLevel() == m_storedGroupNumber)
                pair = group;
        }
    }
    registerWithAreaPair(pair);
    return 0;
}

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right)
{
    return left.summarizedField == right.summarizedField && left.operation == right.operation
        && left.secondField == right.secondField && left.operationParameter == right.operationParameter
        && left.percentageGroupNumber == right.percentageGroupNumber && left.percentageFlag == right.percentageFlag;
}
