/*
 * Keeps a formula's text, syntax, evaluation flags and list of referenced fields, and reads and
 * writes them as a record or in the legacy form. The referenced fields and the formula are tied
 * both ways: each listed field has the formula as a dependent, so the list is changed through
 * setReferencedFields and releaseReferencedFields, or by update when a field goes away. Whatever
 * replaces the text or the list on loading also clears the compiled state, which compile sets
 * again. Deferred loading leaves the list alone until resolveReferences is called with the queued
 * references.
 */
#include "report/RDFormulaFieldDefinitionBase.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "foundation/ErrorReporting.h"
#include "foundation/StatusCodes.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RDFieldManager.h"
#include "report/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinitionBase, RDFieldDefinition)

namespace {

// The legacy object array's count: a word, or 0xFFFF and then a double word.
uint32_t readLegacyCount(CSArchive& archive, uint32_t& count)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    count = word;
    // 0xFFFF is a marker and not a count, so a count of 65535 or more needs the double word. A
    // word of 3 is simply three objects.
    if (word == 0xFFFF)
        return archive.readDwordSafe(count);
    return 0;
}

} // namespace

RDFormulaFieldDefinitionBase::RDFormulaFieldDefinitionBase(RDFieldManager* manager, const CString& name,
    uint32_t useKind)
    : RDFieldDefinition(manager), m_useKind(useKind)
{
    setName(name);
}

RDFormulaFieldDefinitionBase::~RDFormulaFieldDefinitionBase()
{
    // The fields hold this formula as a dependent, so they must let go of it before it is
    // destroyed; otherwise they would notify a dead object.
    releaseReferencedFields();
}

void RDFormulaFieldDefinitionBase::setFormulaText(const CString& text, uint32_t syntax)
{
    // Setting the same text and syntax again keeps the compiled state. A change of syntax alone is
    // enough to drop it, since the same text may then mean something else.
    if (text == m_text && syntax == m_syntax)
        return;
    m_text = text;
    m_syntax = syntax;
    invalidateCode();
}

FormulaCompileResult RDFormulaFieldDefinitionBase::compileText()
{
    return GetFormulaServices().compile(m_text, m_syntax, getFieldManager());
}

// A failed compile also clears the mark left by an earlier success, so isCompiled speaks for the
// latest attempt.
uint32_t RDFormulaFieldDefinitionBase::compile()
{
    FormulaCompileResult result = compileText();
    m_compiled = result.status == 0 ? 1 : 0;
    return result.status ? ReportError(result.status) : 0;
}

void RDFormulaFieldDefinitionBase::invalidateCode()
{
    m_compiled = 0;
}

// Exactly one of the three evaluation times holds for any mix of flags, because printing is tested
// first and excludes the other two. With usesRecordData and usesSummaries both set, the formula
// counts as printed and not as recurring. An override of isWhilePrintingRecords therefore shifts
// the other two answers as well.
bool RDFormulaFieldDefinitionBase::isBeforeReadingRecords() const
{
    return !usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinitionBase::isWhileReadingRecords() const
{
    return usesRecordData && !isWhilePrintingRecords();
}

bool RDFormulaFieldDefinitionBase::isWhilePrintingRecords() const
{
    return usesSummaries || usesRunningTotals || usesPrintTimeData;
}

void RDFormulaFieldDefinitionBase::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender) {
        // Each call takes out one occurrence and a negative result ends the loop. The sender is
        // going away, so removeDependent is not called on it.
        while (m_referencedFields.remove(sender, false) >= 0) {
        }
        invalidateCode();
    } else if (hint == TextChangedHint && refersTo(sender)) {
        invalidateCode();
    }
    // The base class gets every hint, including those handled above.
    RDFieldDefinition::update(sender, hint, data);
}

void RDFormulaFieldDefinitionBase::releaseReferencedFields()
{
    // Each field is told while it is still in the list; the list is the sole record of which
    // fields watch for this formula. The fields themselves are not deleted.
    for (int32_t i = 0; i < m_referencedFields.getSize(); ++i)
        getReferencedField(i)->removeDependent(this);
    m_referencedFields.setSize(0);
}

bool RDFormulaFieldDefinitionBase::setReferencedFields(const CSObjectArray& fields)
{
    releaseReferencedFields();
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        auto* field = static_cast<RDFieldDefinition*>(fields.getAt(i));
        // The search runs over the list being built, so the input A, B, null, A gives A, B. One
        // entry per field also means one addDependent per field, which a single removeDependent
        // undoes.
        if (!field || m_referencedFields.find(field) >= 0)
            continue;
        // The field is listed before it gets the dependent. If the list cannot grow, no field is
        // left pointing at a formula that would not release it; the fields added so far stay
        // listed.
        if (!m_referencedFields.add(field))
            return false;
        field->addDependent(this);
    }
    return true;
}

uint32_t RDFormulaFieldDefinitionBase::storeFormulaBaseRecord(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, FormulaBaseRecordTag, 4))
        return status;
    // The reader takes this count to know how many references to read, so it must match the loop
    // below.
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
    // This order is part of the record and differs from the order of declaration:
    // usesRunningTotals comes last. The list in readFormulaBaseRecord has to change together with
    // it.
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

uint32_t RDFormulaFieldDefinitionBase::readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList* references)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(FormulaBaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    // The qualified call matters: loadRecord is virtual and overridden here to call this method,
    // so an unqualified call would recurse.
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    CSObjectArray found;
    RDFieldManager* manager = getFieldManager();
    for (uint16_t i = 0; i < count; ++i) {
        if (references) {
            // The queued entry names this formula as owner, and the list of referenced fields
            // stays unchanged for now.
            if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(*references, archive, inner, this))
                return status;
            continue;
        }
        RDFieldDefinition* field = nullptr;
        // Without a field manager there is nothing to look names up in, so the static reader takes
        // the reference from the archive.
        uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, inner)
                                  : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        // A reference that yields no field is passed over without an error, and a repeated one is
        // kept once.
        if (field && found.find(field) < 0 && !found.add(field))
            return ReportError(Status::MemoryFull);
    }
    // The old list is replaced after all references were read, so a failure among them leaves it
    // intact.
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
    // Both values are zeroed first and then read one at a time while bytes remain. A record that
    // ends after the syntax gives that syntax and a spare value of 0.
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
    // The text was read straight into the member, bypassing setFormulaText, so the compiled state
    // has to be dropped here. Doing it before the record is closed covers a failure there too.
    invalidateCode();
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinitionBase::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    return readFormulaBaseRecord(archive, counter, nullptr);
}

uint32_t RDFormulaFieldDefinitionBase::loadRecordDeferred(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList& references)
{
    return readFormulaBaseRecord(archive, counter, &references);
}

uint32_t RDFormulaFieldDefinitionBase::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    // The fields are collected apart first, so a reference that cannot be resolved leaves the
    // present list untouched.
    CSObjectArray found;
    if (uint32_t status = RDFieldManager::collectReferencedFields(getFieldManager(), references, found))
        return status;
    return setReferencedFields(found) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDFormulaFieldDefinitionBase::serializeFormulaBase(CSArchive& archive)
{
    if (archive.IsStoring()) {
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
        // Five of the seven flags belong to this form; stringComparison and usesRunningTotals are
        // not in it. The loading list below must keep the same order.
        for (uint16_t flag :
            {usesRecordData, usesSummaries, usesPrintTimeData, compilerFlagC, sharedOrGlobalVariableAssigned}) {
            if (uint32_t status = archive.writeWordSafe(flag))
                return status;
        }
        // The referenced fields are the compiler's to find again.
        return archive.writeWordSafe(static_cast<uint16_t>(0));
    }
    // This form carries no syntax, so a value from before the load must not outlive it.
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
    // Archives written by the branch above hold a count of 0 here, and the loop is then skipped.
    // Those that do list objects are still read in full.
    if (uint32_t status = readLegacyCount(archive, count))
        return status;
    CSObjectArray fields;
    for (uint32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        // Asking for this runtime class is what the casts below rely on.
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldDefinition), object))
            return status;
        if (object && fields.find(static_cast<CSObject*>(object)) < 0
            && !fields.add(static_cast<RDFieldDefinition*>(object)))
            return ReportError(Status::MemoryFull);
    }
    if (!setReferencedFields(fields))
        return ReportError(Status::MemoryFull);
    invalidateCode();
    return 0;
}
