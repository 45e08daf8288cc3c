/*
 * Implements a running total as a summary field with two shared, reference-counted conditions, one
 * for evaluating and one for resetting. Loading takes three steps in order: loadRunningTotalRecord
 * reads the summary part and the conditions and queues field references, resolveReferences puts
 * the found fields into the conditions, and activateConditions takes the uses and finds the
 * groups. Both condition slots change through replaceCondition, which keeps the reference count
 * and the registration as dependant in step. Changes to the name, operation or summarized field
 * are announced to dependants, and storing writes the parts in the order in which loading reads
 * them.
 */
#include "fields/summaries/RDRunningTotalFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "report/definition/RDReportDefinition.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDRunningTotalFieldDefinition, RDSummaryFieldDefinitionBase)

namespace {

// Shared by all running totals. Being constinit, it is set up before any dynamic initialisation
// runs, so a maker installed by another file's static initialiser is not overwritten later.
constinit ProxyMakerSlot<RDRunningTotalFieldDefinition::ProxyMaker> runningTotalProxyMaker;

} // namespace

RDRunningTotalFieldDefinition::ProxyMaker RDRunningTotalFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return runningTotalProxyMaker.set(maker);
}

CSProxy* RDRunningTotalFieldDefinition::createProxy()
{
    // The fallback names RDFieldDefinition explicitly; a plain createProxy call would come back to
    // this override.
    return runningTotalProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

RDRunningTotalFieldDefinition::RDRunningTotalFieldDefinition(RDFieldManager* manager)
    : RDSummaryFieldDefinitionBase(manager)
{
}

RDRunningTotalFieldDefinition::RDRunningTotalFieldDefinition(RDFieldManager* manager,
    RDFieldDefinition* summarizedField, int32_t operation, RDFieldDefinition* secondField,
    int32_t operationParameter, const CString& name, RDRTotalConditionRef* evaluateCondition,
    RDRTotalConditionRef* resetCondition, int16_t percentageFlag)
    : RDSummaryFieldDefinitionBase(manager)
{
    // The qualified call goes past this class's setName, so nothing is announced while the object
    // is being built. The operation below is set past its override in the same way.
    RDFieldDefinition::setName(name);
    // The operation and the flag first: the value type follows from them.
    RDSummaryFieldDefinitionBase::setSummaryOperation(operation, false);
    setPercentageFlag(percentageFlag);
    setOperationParameter(operationParameter);
    setSecondSummarizedField(secondField);
    // Set after the operation, flag, parameter and second field, because this class's setter
    // refreshes the value type as soon as the summarized field changes.
    setSummarizedField(summarizedField);
    setEvaluateCondition(evaluateCondition);
    setResetCondition(resetCondition);
}

RDRunningTotalFieldDefinition::~RDRunningTotalFieldDefinition()
{
    // Passing null only lets go: this object stops being a dependant and gives its reference back.
    // The condition is deleted here if that was the last reference, and otherwise lives on with
    // its other holders.
    replaceCondition(m_evaluateCondition, nullptr);
    replaceCondition(m_resetCondition, nullptr);
}

void RDRunningTotalFieldDefinition::replaceCondition(RDRTotalConditionRef*& slot, RDRTotalConditionRef* condition)
{
    // The new reference is taken first, so that setting the same condition
    // again neither deletes it nor loses it.
    if (condition) {
        // For the condition already in the slot, the count goes from 1 to 2 here and back to 1
        // below; releasing first would reach 0 and delete it. Taking a reference also turns a
        // released condition's holds back into uses.
        condition->addReference();
        condition->addDependent(this);
    }
    if (RDRTotalConditionRef* old = slot) {
        old->removeDependent(this);
        // May delete the old condition, so it comes after removeDependent, the last call made on
        // it.
        old->releaseReference();
    }
    slot = condition;
}

void RDRunningTotalFieldDefinition::setEvaluateCondition(RDRTotalConditionRef* condition)
{
    replaceCondition(m_evaluateCondition, condition);
}

void RDRunningTotalFieldDefinition::setResetCondition(RDRTotalConditionRef* condition)
{
    replaceCondition(m_resetCondition, condition);
}

void RDRunningTotalFieldDefinition::setSummarizedField(RDFieldDefinition* field)
{
    RDFieldDefinition* before = getSummarizedField();
    RDSummaryFieldDefinitionBase::setSummarizedField(field);
    // The field is read back from the base and not taken from the argument, so a call that leaves
    // it unchanged is not announced.
    if (getSummarizedField() == before)
        return;
    // Comes before the announcement, so that dependants asking for the value type find the new
    // one.
    refreshValueType();
    notifyDependents(DescriptionChangedHint, nullptr);
}

void RDRunningTotalFieldDefinition::setSummaryOperation(int32_t operation, bool refresh)
{
    const int32_t before = getOperation();
    RDSummaryFieldDefinitionBase::setSummaryOperation(operation, refresh);
    // Compares what the base actually holds now; an operation that it did not take over causes no
    // announcement.
    if (getOperation() != before)
        notifyDependents(DescriptionChangedHint, nullptr);
}

void RDRunningTotalFieldDefinition::setName(const CString& name)
{
    // Setting the same name again does nothing, which spares the dependants a needless
    // notification.
    if (name == getName())
        return;
    RDFieldDefinition::setName(name);
    notifyDependents(DescriptionChangedHint, nullptr);
}

CString RDRunningTotalFieldDefinition::getDisplayText() const
{
    CString text = RDSummaryFieldDefinitionBase::getDisplayText();
    // Only a text equal to the formula name is changed. For a total named Balance, "#Balance"
    // becomes "Balance", while a different text is returned as it is.
    if (text != getFormulaName())
        return text;
    // The length is tested first, so the first character is never read from an empty text.
    if (text.GetLength() > 0 && text[0] == u'#')
        text = text.Mid(1);
    // Showing the text settles it: an own text equal to the formula name is
    // not kept, so that the name alone decides what is shown.
    const_cast<RDRunningTotalFieldDefinition*>(this)->setDisplayText(text);
    return text;
}

CString RDRunningTotalFieldDefinition::getFormulaForm() const
{
    return u"{#" + getName() + u"}";
}

int32_t RDRunningTotalFieldDefinition::getLongNameAndValueType(CString& name, int32_t& type) const
{
    // The type is set before the early return, so a caller gets it even when the name stays empty.
    // The return value is the same type.
    type = getValueType();
    name = CString();
    const RDFieldDefinition* field = getSummarizedField();
    const CString fieldName = field ? field->getLongName(true) : CString();
    if (fieldName.IsEmpty())
        return type;
    const RDFieldDefinition* second = getSecondField();
    const CString summary = FormatSummaryName(getOperation(), fieldName,
        second ? second->getLongName(true) : CString(), getOperationParameter(), isPercentageSummary());
    name = getFormulaName() + u": " + summary;
    return type;
}

bool RDRunningTotalFieldDefinition::comparesStrings() const
{
    if (RDSummaryFieldDefinitionBase::comparesStrings())
        return true;
    // Built from whichever conditions exist; a missing condition gives null entries, which the
    // loop skips. One string-comparing field or formula is enough for the answer true.
    const RDFieldDefinition* watched[] = {
        m_evaluateCondition ? m_evaluateCondition->getField() : nullptr,
        m_resetCondition ? m_resetCondition->getField() : nullptr,
        m_evaluateCondition ? m_evaluateCondition->getFormula() : nullptr,
        m_resetCondition ? m_resetCondition->getFormula() : nullptr,
    };
    for (const RDFieldDefinition* field : watched) {
        if (field && field->comparesStrings())
            return true;
    }
    return false;
}

uint32_t RDRunningTotalFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    return storeUseDescription(archive, DescriptionRecordTag);
}

void RDRunningTotalFieldDefinition::releaseUse()
{
    RDSummaryFieldDefinitionBase::releaseUse();
    // While other uses remain, the conditions keep their own uses. Only the release that brings
    // the count to 0 passes on to them, and a condition already released ignores the call.
    if (getUseCount() != 0)
        return;
    for (RDRTotalConditionRef* condition : {m_evaluateCondition, m_resetCondition}) {
        if (condition)
            condition->releaseUses();
    }
}

void RDRunningTotalFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // Decided before the base sees the hint, while the sender can still be compared with the field
    // pointers. A field watched only by a condition does not count here; the condition handles its
    // loss itself.
    const bool fieldGoes = hint == 2 && sender
        && (sender == getSummarizedField() || sender == getSecondField());
    RDSummaryFieldDefinitionBase::update(sender, hint, data);
    RDFieldManager* manager = getFieldManager();
    // Nothing may touch this object once the manager has deleted it.
    if (fieldGoes && getUseCount() == 0 && manager)
        manager->removeRunningTotalField(this);
}

uint32_t RDRunningTotalFieldDefinition::storeCondition(CSRecordArchive& archive,
    const RDRTotalConditionRef* condition) const
{
    // A missing condition becomes kind 0, which reaches the default case, so the cases that use
    // the pointer run only with a condition present. loadCondition must read the same data for
    // each kind.
    const uint32_t kind = condition ? condition->getConditionKind() : RDRTotalConditionRef::NoCondition;
    if (uint32_t status = archive.writePackedWord(kind))
        return status;
    switch (kind) {
    case RDRTotalConditionRef::OnChangeOfField:
        return RDFieldManager::storeReference(condition->getField(), archive);
    case RDRTotalConditionRef::OnChangeOfGroup:
        return archive.writeShort(static_cast<int16_t>(condition->getGroupNumber()));
    case RDRTotalConditionRef::OnFormula:
        return RDFieldManager::storeReference(condition->getFormula(), archive);
    default:
        return 0;
    }
}

uint32_t RDRunningTotalFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    // The order of summary, evaluate condition, reset condition and flag is fixed by
    // loadRunningTotalRecord, which reads them by position. Any failure returns at once, before
    // endRecord.
    if (uint32_t status = storeSummaryRecord(archive))
        return status;
    for (const RDRTotalConditionRef* condition : {m_evaluateCondition, m_resetCondition}) {
        if (uint32_t status = storeCondition(archive, condition))
            return status;
    }
    if (uint32_t status = archive.writeShort(getPercentageFlag()))
        return status;
    return archive.endRecord();
}

uint32_t RDRunningTotalFieldDefinition::loadCondition(CSRecordArchive& archive,
    RDFieldDefinitionReferenceList& pending, RDRTotalConditionRef*& condition)
{
    // Cleared first, so that each failing return leaves the caller with null and nothing to free.
    condition = nullptr;
    uint16_t kind = 0;
    if (uint32_t status = archive.readPackedWord(kind))
        return status;
    uint32_t counter = 0;
    uint16_t groupNumber = 0;
    RDFormulaFieldDefinition* formula = nullptr;
    switch (kind) {
    case RDRTotalConditionRef::OnChangeOfField:
        // The field is not looked up here. Its reference is queued, the condition is made with a
        // null field, and resolveReferences fills it in later.
        if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(pending, archive, counter, this))
            return status;
        break;
    case RDRTotalConditionRef::OnChangeOfGroup: {
        int16_t number = 0;
        if (uint32_t status = archive.readShort(number))
            return status;
        // The cast undoes the one made when storing: a group number of 40000 is written as -25536
        // and becomes 40000 again.
        groupNumber = static_cast<uint16_t>(number);
        break;
    }
    case RDRTotalConditionRef::OnFormula: {
        RDFieldManager* manager = getFieldManager();
        RDFieldDefinition* field = nullptr;
        // A formula is resolved at once, unlike a field, through the manager when there is one.
        // This is why the loader sets the field manager before it reads anything.
        const uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, counter)
                                        : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        // The static_cast below checks nothing itself, so a field that is not a formula is refused
        // as a bad record. A null field passes and gives a condition without a formula.
        if (field && !field->isFormulaField())
            return ReportError(Status::BadVersion);
        formula = static_cast<RDFormulaFieldDefinition*>(field);
        break;
    }
    default:
        break;
    }
    // The new condition starts with a reference count of 0 and has taken no use or hold yet. The
    // caller's replaceCondition gives it its first reference.
    condition = new (std::nothrow) RDRTotalConditionRef(kind, nullptr, groupNumber, formula);
    return condition ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDRunningTotalFieldDefinition::loadRunningTotalRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& pending)
{
    // Must come first: loadCondition asks this object for its manager when it resolves a formula.
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = loadSummaryRecord(archive, inner, pending, false))
        return status;
    // The evaluate condition is read first, as it was stored. That also fixes the order of the
    // queued fields, on which resolveReferences relies.
    for (RDRTotalConditionRef** slot : {&m_evaluateCondition, &m_resetCondition}) {
        RDRTotalConditionRef* condition = nullptr;
        if (uint32_t status = loadCondition(archive, pending, condition))
            return status;
        replaceCondition(*slot, condition);
    }
    // A record may end after the conditions; the percentage flag then stays as it was. If present,
    // it replaces whatever reading the summary part left behind.
    if (archive.bytesLeftInRecord() > 0) {
        int16_t flag = 0;
        if (uint32_t status = archive.readShort(flag))
            return status;
        setPercentageFlag(flag);
    }
    return archive.endRecordRead();
}

uint32_t RDRunningTotalFieldDefinition::createRunningTotalFromArchive(CSRecordArchive& archive,
    RDFieldManager* manager, RDRunningTotalFieldDefinition*& runningTotal, RDFieldDefinitionReferenceList& pending)
{
    // The references queued while loading go to the caller's list, so they are still there when
    // the caller resolves them after this function has returned.
    return ReadNewFieldDefinitionDeferred(runningTotal, pending, [&](RDRunningTotalFieldDefinition& made) {
        return made.loadRunningTotalRecord(archive, manager, pending);
    });
}

uint32_t RDRunningTotalFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    if (uint32_t status = RDSummaryFieldDefinitionBase::resolveReferences(references))
        return status;
    RDFieldManager* manager = getFieldManager();
    // Starts at 2 because the base has dealt with entries 0 and 1.
    for (int32_t i = 2; i < references.getSize(); ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        RDFieldDefinition* field = nullptr;
        // An entry with NoIndex stands for no field and sets null. With a real index, a missing
        // manager or an unknown field is an error.
        if (reference->getIndex() != RDFieldManager::NoIndex) {
            field = manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
            if (!field)
                return ReportError(Status::BadVersion);
        }
        // Only field conditions queue an entry, so its position alone does not tell the owner. If
        // both conditions watch fields, entry 2 is the evaluate condition's and entry 3 the reset
        // condition's; if only the reset condition does, entry 2 is its own.
        const bool toEvaluate = i == 2 && m_evaluateCondition
            && m_evaluateCondition->getConditionKind() == RDRTotalConditionRef::OnChangeOfField;
        RDRTotalConditionRef* condition = toEvaluate ? m_evaluateCondition : m_resetCondition;
        // Only the pointer is stored; the use and the registration follow in activateConditions,
        // which must therefore run after this.
        if (condition)
            condition->setFieldPointer(field);
    }
    return 0;
}

void RDRunningTotalFieldDefinition::activateConditions()
{
    RDReportDefinition* definition = getReportDefinition();
    for (RDRTotalConditionRef* condition : {m_evaluateCondition, m_resetCondition}) {
        if (!condition)
            continue;
        // Does nothing for a group that has only its number so far; the lines below find its area
        // pair.
        condition->activate();
        if (condition->getConditionKind() != RDRTotalConditionRef::OnChangeOfGroup || !definition)
            continue;
        // Group numbers count from 1 and area pairs from 0, so number 3 asks for pair 2. Number 0
        // means no group and is not looked up. If no pair is found, the condition keeps the number
        // it was read with.
        const int32_t number = condition->getGroupNumber();
        if (RDGroupAreaPair* pair = number > 0 ? definition->getGroupAreaPair(number - 1) : nullptr)
            condition->setGroupAreaPair(pair);
    }
}

uint32_t RDRunningTotalFieldDefinition::writeIdentity(CSArchive& archive) const
{
    // The parts go out in a fixed order, and the first one that fails ends the writing with its
    // status.
    if (uint32_t status = RDSummaryFieldDefinitionBase::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    // A reader always reads both conditions: a missing one is kind 0.
    for (const RDRTotalConditionRef* condition : {m_evaluateCondition, m_resetCondition}) {
        uint32_t status = condition ? condition->writeIdentity(archive)
                                    : archive.writeWordSafe(static_cast<int32_t>(RDRTotalConditionRef::NoCondition));
        if (status)
            return status;
    }
    return 0;
}

void RDRunningTotalFieldDefinition::visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    // The base is always told to pass on, whatever the caller asked; the caller's own passOn
    // applies only to the conditions below.
    RDSummaryFieldDefinitionBase::visitFields(visitor, printTimeFormulasOnly, true, includeFormatFormulas);
    const RDRTotalConditionRef* conditions[] = {m_evaluateCondition, m_resetCondition};
    for (const RDRTotalConditionRef* condition : conditions) {
        if (condition)
            VisitFieldDefinition(condition->getField(), visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }
    // A second loop, so that both conditions' fields are visited before either formula.
    for (const RDRTotalConditionRef* condition : conditions) {
        if (condition)
            VisitFieldDefinition(condition->getFormula(), visitor, printTimeFormulasOnly, passOn,
                includeFormatFormulas);
    }
}
