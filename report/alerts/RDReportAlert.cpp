/*
 * Keeps a report alert: its texts, its enabled word, its condition and message formulas, and the
 * level at which it is evaluated. Records refer to the formulas by index, so the definition's
 * field manager must already hold them when load runs; snapshots carry the formulas themselves and
 * add them to the manager on reading. Notices from either formula arrive in update, which
 * recomputes the level, has the definition sort its alerts and tells the top-level document. An
 * alert shared by reference counting is deleted by the release that brings the count to 0.
 */
#include "report/alerts/RDReportAlert.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/alerts/RDReportAlertProxy.h"
#include "report/alerts/RDReportAlertSet.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <memory>
#include <new>

IMPLEMENT_DYNCREATE(RDReportAlert, CSObjectWithProxy)
IMPLEMENT_DYNAMIC(RDReportAlertList, CSObjectArray)

namespace {

// The formula field at `index` of the manager's formulas, or none.
RDFieldDefinitionInterface* formulaAt(const RDFieldManagerInterface* manager, uint16_t index)
{
    RDFieldDefinitionInterface* field
        = manager ? manager->getFieldDefinition(RDFieldDefinitionInterface::FormulaKind, index) : nullptr;
    // Checks the kind of what the manager returned, so a field of another kind does not end up as
    // a formula of the alert.
    return RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::FormulaKind);
}

uint16_t formulaIndex(const RDFieldDefinitionInterface* formula)
{
    // The formula must not be null; store calls this only for formulas that are set.
    const RDFieldManagerInterface* manager = formula->getFieldManagerInterface();
    return manager ? manager->getFieldIndex(formula) : RDFieldManagerInterface::NoIndex;
}

} // namespace

RDReportAlert::RDReportAlert() = default;

RDReportAlert::RDReportAlert(RDReportDefinition* definition) : m_definition(definition) {}

RDReportAlert::~RDReportAlert()
{
    // Both formulas are let go through the same path that set them, so neither keeps the alert as
    // a dependant after it is gone.
    setFormula(m_conditionFormula, nullptr);
    setFormula(m_messageFormula, nullptr);
}

uint32_t RDReportAlert::createFromRecord(RDReportDefinition* definition, CSRecordArchive& archive,
    RDReportAlert*& alert)
{
    alert = new (std::nothrow) RDReportAlert(definition);
    if (!alert)
        return ReportError(Status::MemoryFull);
    // A half-read alert is deleted and the caller's pointer cleared, so on failure there is
    // nothing for the caller to free.
    if (uint32_t status = alert->load(archive)) {
        delete alert;
        alert = nullptr;
        return status;
    }
    return 0;
}

void RDReportAlert::update(CSObject* sender, int32_t hint, void* data)
{
    static_cast<void>(data);
    // The test for a null sender matters: without it a notice with no sender would match an empty
    // formula slot.
    const bool fromCondition = sender && sender == m_conditionFormula;
    const bool fromFormula = fromCondition || (sender && sender == m_messageFormula);
    if (!fromFormula)
        return;
    // A formula that goes away while the alert still holds it is only
    // forgotten: its uses go with it.
    if (hint == DestroyedHint) {
        // Both slots are checked because one formula may serve as condition and message. The slot
        // is cleared directly instead of through setFormula, which would try to release uses of an
        // object being destroyed.
        for (RDFieldDefinitionInterface** slot : {&m_conditionFormula, &m_messageFormula}) {
            if (*slot == sender) {
                (*slot)->removeDependent(this);
                *slot = nullptr;
            }
        }
        return;
    }
    const bool compiledOrReferences = hint == FormulaCompiledHint || hint == FormulaReferencesChangedHint;
    // Done even without a definition; the group count is then taken as 0.
    if (compiledOrReferences)
        updateEvaluationLevel();
    // Editing the text or syntax of the condition also leads to a new sort, but the level waits
    // for the compile. The same edit of the message formula does nothing here.
    const bool conditionEdited =
        fromCondition && (hint == FormulaTextChangedHint || hint == FormulaSyntaxChangedHint);
    if ((!compiledOrReferences && !conditionEdited) || !m_definition)
        return;
    // The level is already up to date at this point, so the sort sees the new value.
    m_definition->sortAlerts();
    if (RDReportDocument* document = m_definition->getDocument())
        document->getTopLevelDocument()->fireChange(nullptr, AlertsChangedHint, nullptr);
}

uint32_t RDReportAlert::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2))
        return status;
    if (uint32_t status = archive.writeString(m_name))
        return status;
    if (uint32_t status = archive.writeString(m_defaultMessage))
        return status;
    if (uint32_t status = archive.writeString(m_alertMessage))
        return status;
    // The second word is a placeholder that load reads and drops. The last two say whether a
    // formula index follows: with a condition and no message they are 1 and 0, and a single index
    // is written.
    const int16_t words[] = {static_cast<int16_t>(m_enabled), 0, static_cast<int16_t>(m_conditionFormula ? 1 : 0),
        static_cast<int16_t>(m_messageFormula ? 1 : 0)};
    for (int16_t word : words) {
        if (uint32_t status = archive.writeShort(word))
            return status;
    }
    if (m_conditionFormula) {
        if (uint32_t status = archive.writeWord(formulaIndex(m_conditionFormula)))
            return status;
    }
    if (m_messageFormula) {
        if (uint32_t status = archive.writeWord(formulaIndex(m_messageFormula)))
            return status;
    }
    // The level and the two zero values after it form the tail that load treats as optional.
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_evaluationLevel)))
        return status;
    if (uint32_t status = archive.writeDword(0))
        return status;
    if (uint32_t status = archive.writeDword(0))
        return status;
    return archive.endRecord();
}

uint32_t RDReportAlert::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    if (uint32_t status = archive.readString(m_name))
        return status;
    if (uint32_t status = archive.readString(m_defaultMessage))
        return status;
    if (uint32_t status = archive.readString(m_alertMessage))
        return status;
    int16_t enabled = 0;
    int16_t reserved = 0;
    int16_t hasCondition = 0;
    int16_t hasMessage = 0;
    // The four words are read in the order store writes them, and the two flags decide how many
    // indexes to read next.
    for (int16_t* word : {&enabled, &reserved, &hasCondition, &hasMessage}) {
        if (uint32_t status = archive.readShort(*word))
            return status;
    }
    m_enabled = static_cast<uint16_t>(enabled);
    const RDFieldManagerInterface* manager = m_definition ? m_definition->getFieldManager() : nullptr;
    if (hasCondition) {
        uint16_t index = 0;
        if (uint32_t status = archive.readWord(index))
            return status;
        // The index is read even when there is no manager, which keeps the archive at the right
        // position; the condition then simply stays empty. Setting the formula does not recompute
        // the level, which comes from the record.
        setConditionFormula(formulaAt(manager, index));
    }
    if (hasMessage) {
        uint16_t index = 0;
        if (uint32_t status = archive.readWord(index))
            return status;
        setMessageFormula(formulaAt(manager, index));
    }
    // Records written before the level was kept end here.
    if (archive.bytesLeftInRecord() != 0) {
        int16_t level = 0;
        if (uint32_t status = archive.readShort(level))
            return status;
        m_evaluationLevel = static_cast<uint16_t>(level);
        // Reads at most two trailing values and stops early when the record ends, so a record that
        // closes right after the level is accepted too.
        for (int i = 0; i < 2 && archive.bytesLeftInRecord() != 0; ++i) {
            uint32_t unused = 0;
            if (uint32_t status = archive.readDword(unused))
                return status;
        }
    }
    return archive.endRecordRead();
}

CSDoc* RDReportAlert::getDocument() const
{
    return m_definition ? m_definition->getDocument() : nullptr;
}

CSProxy* RDReportAlert::createProxy()
{
    return RDReportAlertProxy::make(this);
}

void RDReportAlert::setFormula(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* formula)
{
    // The slot is passed by reference so that both formulas share one way of replacing the old
    // field and registering the alert with the new one.
    AssignFieldDefinitionRef(slot, formula, this, 0);
}

void RDReportAlert::setConditionFormula(RDFieldDefinitionInterface* formula)
{
    setFormula(m_conditionFormula, formula);
}

void RDReportAlert::setMessageFormula(RDFieldDefinitionInterface* formula)
{
    setFormula(m_messageFormula, formula);
}

void RDReportAlert::setName(const CString& name)
{
    // Setting an equal name sends no notice. Otherwise the name is changed first, so dependants
    // that ask for it see the new one.
    if (name == m_name)
        return;
    m_name = name;
    notifyDependents(NameChangedHint, nullptr);
}

void RDReportAlert::setAlertMessage(const CString& message)
{
    m_alertMessage = message;
}

void RDReportAlert::setDefaultMessage(const CString& message)
{
    m_defaultMessage = message;
}

void RDReportAlert::setEnabled(uint16_t enabled)
{
    m_enabled = enabled;
}

void RDReportAlert::setEvaluationLevel(uint16_t level)
{
    m_evaluationLevel = level;
}

int32_t RDReportAlert::groupCount() const
{
    return m_definition ? m_definition->getNGroups() : 0;
}

bool RDReportAlert::isRecordLevel() const
{
    // The record level lies one below the innermost group: with 3 groups it is 4, and without
    // groups or without a definition it is 1.
    return m_evaluationLevel == groupCount() + 1;
}

// Returns the deepest level among the fields the formula refers to, 0 when there is no formula.
// The flag is set to true but never reset, so one variable can gather the answer over several
// formulas.
int32_t RDReportAlert::levelOfFields(const RDFieldDefinitionInterface* formula, bool& leveled) const
{
    int32_t level = 0;
    if (!formula)
        return level;
    RDFieldDefinitionSet fields;
    // A text that cannot be read contributes the fields found before the
    // failure; the compile reports the failure itself.
    static_cast<void>(fields.addReferencedFields(formula));
    // A summary a compiled text totals is no name in braces: the compile
    // made it and refers to it.
    for (int32_t i = 0; i < formula->getNReferencedFields(); ++i)
        static_cast<void>(fields.add(formula->getReferencedField(i)));
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        const RDFieldDefinitionInterface* field = fields.field(i);
        if (field->isSummaryField()) {
            const RDAreaPair* pair = field->getAreaPair();
            // A summary without a pair counts as -1 and cannot raise the level, which starts at 0,
            // but it still marks the formula as leveled. A grand total therefore gives level 0 and
            // not the record level.
            level = std::max(level, pair ? pair->getLevel() : -1);
            leveled = true;
        } else if (field->isGroupNameField()) {
            // Group numbers of names start at 0 and levels of groups at 1: the name of group 0
            // gives level 1. Together with a summary at level 2 the result is 2.
            level = std::max(level, field->getGroupNumberOfName() + 1);
            leveled = true;
        }
    }
    return level;
}

void RDReportAlert::updateEvaluationLevel()
{
    bool leveled = false;
    // Both formulas share the flag, so a summary in the message alone is enough to keep the alert
    // off the record level.
    int32_t level = std::max(levelOfFields(m_conditionFormula, leveled), levelOfFields(m_messageFormula, leveled));
    // A condition with no summary or group name has to be tested for each record: with 2 groups
    // the level becomes 3. Without a condition the level computed above stands.
    if (!leveled && m_conditionFormula)
        level = groupCount() + 1;
    setEvaluationLevel(static_cast<uint16_t>(level));
}

BOOL RDReportAlert::getClassID(CLSID& classId) const
{
    classId = ClassId;
    return TRUE;
}

void RDReportAlert::collectReferencedFields(RDFieldDefinitionSet& fields) const
{
    // Adds to what the set already holds. The status is dropped, so a formula that cannot be read
    // leaves the fields found up to that point.
    for (const RDFieldDefinitionInterface* formula : {m_conditionFormula, m_messageFormula}) {
        if (formula)
            static_cast<void>(fields.addReferencedFields(formula));
    }
}

uint16_t RDReportAlert::addReference()
{
    return ++m_referenceCount;
}

uint16_t RDReportAlert::releaseReference()
{
    // Guards the count against passing below 0. Releasing an alert that was never referenced
    // therefore deletes it.
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount != 0)
        return m_referenceCount;
    // The alert must have been made with new, and a caller that gets 0 back must not use it again.
    delete this;
    return 0;
}

uint32_t RDReportAlert::storeFormulaSnapshot(CSArchive& archive, RDFieldDefinitionInterface* formula)
{
    // The leading word tells the reader whether a formula follows, so an absent one takes just
    // this word.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(formula ? 1 : 0)))
        return status;
    return formula ? formula->serialize(archive) : 0;
}

uint32_t RDReportAlert::loadFormulaSnapshot(CSArchive& archive, uint32_t useKind, RDFieldDefinitionInterface*& formula)
{
    // Cleared first, so a missing formula or a failure never leaves the caller with the pointer it
    // passed in.
    formula = nullptr;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    if (!present)
        return 0;
    RDFieldManagerInterface* manager = m_definition ? m_definition->getFieldManager() : nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    // The new formula belongs to this pointer until the manager has accepted it, so each early
    // return below deletes it.
    std::unique_ptr<RDFieldDefinitionInterface> read(manager->makeFormulaField(CString(), useKind));
    if (!read)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = read->serialize(archive))
        return status;
    if (!manager->addField(read.get()))
        return ReportError(Status::MemoryFull);
    // Given up only after addField has succeeded; releasing earlier would leak the formula on
    // failure, and not releasing would delete one the manager lists.
    formula = read.release();
    return 0;
}

// The alert message and the evaluation level are not part of a snapshot.
uint32_t RDReportAlert::storeSnapshot(CSArchive& archive)
{
    if (uint32_t status = archive.writeStringSafe(m_name))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_defaultMessage))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_enabled))
        return status;
    if (uint32_t status = storeFormulaSnapshot(archive, m_conditionFormula))
        return status;
    return storeFormulaSnapshot(archive, m_messageFormula);
}

// Reads in the order storeSnapshot writes; a change to one needs the same change in the other.
uint32_t RDReportAlert::loadSnapshot(CSArchive& archive)
{
    if (uint32_t status = archive.readStringSafe(m_name))
        return status;
    if (uint32_t status = archive.readStringSafe(m_defaultMessage))
        return status;
    if (uint32_t status = archive.readWordSafe(m_enabled))
        return status;
    RDFieldDefinitionInterface* formula = nullptr;
    if (uint32_t status = loadFormulaSnapshot(archive, RDFieldDefinitionInterface::AlertCondition, formula))
        return status;
    setConditionFormula(formula);
    // The variable is reused without harm because the call clears it first: a snapshot with a
    // condition and no message does not make the condition the message formula.
    if (uint32_t status = loadFormulaSnapshot(archive, RDFieldDefinitionInterface::AlertMessage, formula))
        return status;
    setMessageFormula(formula);
    return 0;
}
