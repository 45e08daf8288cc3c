#include "report/RDFormulaFieldDefinition.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "foundation/ErrorReporting.h"
#include "foundation/StatusCodes.h"
#include "report/FormulaServices.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RDFieldManager.h"
#include "report/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinition, RDFieldDefinition)

namespace {

// The legacy object array's count: a word, or 0xFFFF and then a double word.
uint32_t readLegacyCount(CSArchive& archive, uint32_t& count)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    count = word;
    if (word == 0xFFFF)
        return archive.readDwordSafe(count);
    return 0;
}

} // namespace

RDFormulaFieldDefinition::RDFormulaFieldDefinition() : RDFormulaFieldDefinition(nullptr, CString(), ReportFormula) {}

RDFormulaFieldDefinition::RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind)
    : RDFieldDefinition(manager), m_useKind(useKind)
{
    setName(name);
}

RDFormulaFieldDefinition::~RDFormulaFieldDefinition()
{
    releaseReferencedFields();
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDFormulaFieldDefinition*& formula)
{
    return ReadNewFieldDefinition(formula, [&](RDFormulaFieldDefinition& made) {
        uint32_t counter = 0;
        return made.loadFormulaRecord(archive, manager, counter);
    });
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(CSRecordArchive& archive,
    RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references)
{
    const int32_t queued = references.getSize();
    return ReadNewFieldDefinition(formula, [&](RDFormulaFieldDefinition& made) {
        const uint32_t status = made.loadFormulaRecordDeferred(archive, manager, references);
        // The entries it queued would name a deleted owner.
        while (status && references.getSize() > queued)
            references.deleteAt(references.getSize() - 1);
        return status;
    });
}

void RDFormulaFieldDefinition::setFormulaText(const CString& text, uint32_t syntax)
{
    if (text == m_text && syntax == m_syntax)
        return;
    m_text = text;
    m_syntax = syntax;
    m_compiled = 0;
}

uint32_t RDFormulaFieldDefinition::compile()
{
    FormulaCompileResult result = GetFormulaServices().compile(m_text, m_syntax, getFieldManager());
    m_compiled = result.status == 0 ? 1 : 0;
    return result.status ? ReportError(result.status) : 0;
}

bool RDFormulaFieldDefinition::isBeforeReadingRecords() const
{
    return !usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinition::isWhileReadingRecords() const
{
    return usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinition::isWhilePrintingRecords() const
{
    return usesSummaries || usesRunningTotals || usesPrintTimeData;
}

void RDFormulaFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender) {
        while (m_referencedFields.remove(sender, false) >= 0) {
        }
        m_compiled = 0;
    }
    RDFieldDefinition::update(sender, hint, data);
}

void RDFormulaFieldDefinition::releaseReferencedFields()
{
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i)
        getReferencedField(i)->removeDependent(this);
    m_referencedFields.setSize(0);
}

bool RDFormulaFieldDefinition::setReferencedFields(const CSObjectArray& fields)
{
    releaseReferencedFields();
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        auto* field = static_cast<RDFieldDefinition*>(fields.getAt(i));
        if (!field || m_referencedFields.find(field) >= 0)
            continue;
        if (!m_referencedFields.add(field))
            return false;
        field->addDependent(this);
    }
    return true;
}

uint32_t RDFormulaFieldDefinition::storeFormulaBaseRecord(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, FormulaBaseRecordTag, 4))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_referencedFields.getSize())))
        return status;
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i) {
        if (uint32_t status = RDFieldManager::storeReference(getReferencedField(i), archive))
            return status;
    }
    if (uint32_t status = archive.writeString(m_text))
        return status;
    if (uint32_t status = archive.writePackedWord(m_useKind))
        return status;
    if (uint32_t status = archive.writePackedWord(m_formatValueClass))
        return status;
    for (uint16_t flag : {usesRecordData, usesSummaries, usesPrintTimeData, compilerFlagC, stringComparison,
             sharedOrGlobalVariableAssigned, usesRunningTotals}) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(flag)))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_syntax))
        return status;
    if (uint32_t status = archive.writePackedWord(m_spareValue))
        return status;
    return archive.endRecord();
}

uint32_t RDFormulaFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeFormulaBaseRecord(archive))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(compilerFlagJ)))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(sharedVariableAssigned)))
        return status;
    return archive.endRecord();
}

uint32_t RDFormulaFieldDefinition::readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList* references)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(FormulaBaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    CSObjectArray found;
    RDFieldManager* manager = getFieldManager();
    for (uint16_t i = 0; i < count; ++i) {
        if (references) {
            if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(*references, archive, inner, this))
                return status;
            continue;
        }
        RDFieldDefinition* field = nullptr;
        uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, inner)
                                  : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        if (field && found.find(field) < 0 && !found.add(field))
            return ReportError(Status::MemoryFull);
    }
    if (!references && !setReferencedFields(found))
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.readString(m_text))
        return status;
    uint16_t useKind = 0;
    if (uint32_t status = archive.readPackedWord(useKind))
        return status;
    m_useKind = useKind;
    uint16_t valueClass = 0;
    if (uint32_t status = archive.readPackedWord(valueClass))
        return status;
    m_formatValueClass = valueClass;
    for (uint16_t* flag : {&usesRecordData, &usesSummaries, &usesPrintTimeData, &compilerFlagC, &stringComparison,
             &sharedOrGlobalVariableAssigned, &usesRunningTotals}) {
        int16_t value = 0;
        if (uint32_t status = archive.readShort(value))
            return status;
        *flag = static_cast<uint16_t>(value);
    }
    m_syntax = 0;
    m_spareValue = 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_syntax))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_spareValue))
            return status;
    }
    m_compiled = 0;
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinition::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    return readFormulaBaseRecord(archive, counter, nullptr);
}

uint32_t RDFormulaFieldDefinition::loadRecordDeferred(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList& references)
{
    return readFormulaBaseRecord(archive, counter, &references);
}

uint32_t RDFormulaFieldDefinition::readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter, RDFieldDefinitionReferenceList* references)
{
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = readFormulaBaseRecord(archive, inner, references))
        return status;
    compilerFlagJ = 0;
    sharedVariableAssigned = 0;
    for (uint16_t* flag : {&compilerFlagJ, &sharedVariableAssigned}) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        int16_t value = 0;
        if (uint32_t status = archive.readShort(value))
            return status;
        *flag = static_cast<uint16_t>(value);
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter)
{
    return readFormulaRecord(archive, manager, counter, nullptr);
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& references)
{
    uint32_t counter = 0;
    return readFormulaRecord(archive, manager, counter, &references);
}

uint32_t RDFormulaFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    RDFieldManager* manager = getFieldManager();
    CSObjectArray found;
    for (int32_t i = 0; i < references.getSize(); ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        if (reference->getIndex() == RDFieldManager::NoIndex)
            continue;
        RDFieldDefinition* field =
            manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
        if (!field)
            return ReportError(Status::BadVersion);
        if (found.find(field) < 0 && !found.add(field))
            return ReportError(Status::MemoryFull);
    }
    return setReferencedFields(found) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDFormulaFieldDefinition::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDFieldDefinition::serialize(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_text))
        return status;
    for (uint32_t value : {m_useKind, m_formatValueClass}) {
        if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(value)))
            return status;
    }
    for (uint16_t flag :
        {usesRecordData, usesSummaries, usesPrintTimeData, compilerFlagC, sharedOrGlobalVariableAssigned}) {
        if (uint32_t status = archive.writeWordSafe(flag))
            return status;
    }
    // The referenced fields are the compiler's to find again.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
        return status;
    return archive.writeWordSafe(RecordFormat::LegacyVersion);
}

uint32_t RDFormulaFieldDefinition::serialize(CSArchive& archive)
{
    if (archive.IsStoring())
        return storeLegacy(archive);
    m_syntax = 0;
    if (uint32_t status = RDFieldDefinition::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readStringSafe(m_text))
        return status;
    int32_t useKind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(useKind))
        return status;
    m_useKind = static_cast<uint32_t>(useKind);
    int32_t valueClass = 0;
    if (uint32_t status = archive.readShortAsLongSafe(valueClass))
        return status;
    m_formatValueClass = static_cast<uint32_t>(valueClass);
    for (uint16_t* flag :
        {&usesRecordData, &usesSummaries, &usesPrintTimeData, &compilerFlagC, &sharedOrGlobalVariableAssigned}) {
        if (uint32_t status = archive.readWordSafe(*flag))
            return status;
    }
    uint32_t count = 0;
    if (uint32_t status = readLegacyCount(archive, count))
        return status;
    CSObjectArray fields;
    for (uint32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldDefinition), object))
            return status;
        if (object && fields.find(static_cast<CSObject*>(object)) < 0
            && !fields.add(static_cast<RDFieldDefinition*>(object)))
            return ReportError(Status::MemoryFull);
    }
    if (!setReferencedFields(fields))
        return ReportError(Status::MemoryFull);
    m_compiled = 0;
    return RecordFormat::readLegacyVersion(archive);
}

uint32_t RDFormulaFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_text))
        return status;
    for (uint32_t value : {m_syntax, m_useKind, m_formatValueClass, static_cast<uint32_t>(compilerFlagJ),
             static_cast<uint32_t>(sharedVariableAssigned), m_spareValue}) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(value)))
            return status;
    }
    return 0;
}
