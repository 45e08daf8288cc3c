/*
 * Describes one summary to the unions: which fields it reads, which operation it applies and how
 * strings compare. The operation and fields are taken from the summary field when the info is
 * made. The info holds those fields and registers as their dependent, so that update can forget
 * one that goes away; the getters then answer -1 or null. Infos and their lists are counted by
 * use, and a list keeps one use of an entry until the list is destroyed or the entry is replaced.
 */
#include "totals/summaries/DSSummaryInfo.h"

#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/TotallerStatus.h"

#include <algorithm>
#include <new>

namespace {

void holdAndWatch(RDFieldDefinition* field, CSObject* watcher)
{
    field->addHold();
    field->addDependent(watcher);
}

void letGo(RDFieldDefinition* field, CSObject* watcher)
{
    // The registration goes first, because the field may be destroyed once its hold is released.
    field->removeDependent(watcher);
    field->releaseHold();
}

} // namespace

DSSummaryInfo::DSSummaryInfo(RDSummaryFieldDefinitionBase* summary, DSStringCompareRoutine routine, uintptr_t context)
    : m_summaryField(summary), m_compareRoutine(routine), m_compareContext(context)
{
    m_summarizedField = summary->getSummarizedField();
    m_secondField = summary->getSecondField();
    m_operation = summary->getOperation();
    // Clamped because a plain cast would wrap: 70000 becomes 65535 here, not 4464, and a negative
    // parameter becomes 0.
    m_operationParameter = static_cast<uint16_t>(std::clamp(summary->getOperationParameter(), 0, 0xFFFF));
    m_isNumeric = m_summarizedField && m_summarizedField->isNumericField() ? 1 : 0;
    holdAndWatch(m_summaryField, this);
    if (m_summarizedField)
        holdAndWatch(m_summarizedField, this);
    // One registration serves a field that fills both places.
    if (m_secondField && m_secondField != m_summarizedField)
        holdAndWatch(m_secondField, this);
}

DSSummaryInfo::~DSSummaryInfo()
{
    dropFields();
    dropSummary();
}

bool DSSummaryInfo::canSummarize(const RDSummaryFieldDefinitionBase& summary)
{
    return !summary.summarizesPrintTimeValue();
}

uint32_t DSSummaryInfo::create(RDSummaryFieldDefinitionBase* summary, DSStringCompareRoutine routine,
    uintptr_t context, DSSummaryInfo*& made)
{
    made = nullptr;
    if (!summary)
        return ReportError(Status::NotSupported);
    if (!canSummarize(*summary))
        return ReportError(DSTotallerStatus::SummaryOfPrintTimeField);
    made = new (std::nothrow) DSSummaryInfo(summary, routine, context);
    return made ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t DSSummaryInfo::createNotComputed(RDSummaryFieldDefinitionBase* summary, DSStringCompareRoutine routine,
    uintptr_t context, DSSummaryInfo*& made)
{
    made = nullptr;
    if (!summary)
        return ReportError(Status::NotSupported);
    made = new (std::nothrow) DSSummaryInfo(summary, routine, context);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->m_derivationKind = NotComputed;
    return Status::Ok;
}

uint32_t DSSummaryInfo::createCopy(DSSummaryInfo*& made) const
{
    made = nullptr;
    if (!m_summaryField)
        return ReportError(Status::NotSupported);
    // The constructor reads the operation and fields from the summary field again; an override or
    // a derivation kind set on this info is not carried over.
    made = new (std::nothrow) DSSummaryInfo(m_summaryField, m_compareRoutine, m_compareContext);
    return made ? Status::Ok : ReportError(Status::MemoryFull);
}

void DSSummaryInfo::release()
{
    // The zero test comes first, so that an unused info is deleted and the count cannot wrap below
    // zero.
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

void DSSummaryInfo::update(CSObject* sender, int32_t hint, void*)
{
    if (hint != 2 || !sender)
        return;
    // A definition that goes away (or no longer stands for anything) is
    // forgotten and no longer watched, but not released: it may be in its
    // destructor.
    if (sender == m_summaryField) {
        m_summaryField->removeDependent(this);
        m_summaryField = nullptr;
    } else if (sender == m_summarizedField || sender == m_secondField) {
        // A field in both places was registered once, so it is removed once but cleared from both.
        // Clearing comes before dropFields, which would otherwise release the departing field;
        // what dropFields still finds is the other field of a pair, which is let go normally.
        static_cast<RDFieldDefinition*>(sender)->removeDependent(this);
        if (m_summarizedField == sender)
            m_summarizedField = nullptr;
        if (m_secondField == sender)
            m_secondField = nullptr;
        dropFields();
    }
}

void DSSummaryInfo::dropSummary()
{
    if (m_summaryField)
        letGo(m_summaryField, this);
    m_summaryField = nullptr;
}

void DSSummaryInfo::dropFields()
{
    if (m_summarizedField)
        letGo(m_summarizedField, this);
    if (m_secondField && m_secondField != m_summarizedField)
        letGo(m_secondField, this);
    m_summarizedField = nullptr;
    m_secondField = nullptr;
}

RDFieldDefinition* DSSummaryInfo::getSummaryFieldDefinition() const
{
    return m_summaryField;
}

int32_t DSSummaryInfo::getSummarizedType() const
{
    return m_summarizedField ? m_summarizedField->getValueType() : -1;
}

int32_t DSSummaryInfo::getSecondType() const
{
    return m_secondField ? m_secondField->getValueType() : -1;
}

int32_t DSSummaryInfo::getResultType() const
{
    return m_summaryField ? m_summaryField->getValueType() : -1;
}

bool DSSummaryInfo::isPercentageSummary() const
{
    // An info marked as a base copy answers no, even when its field is a percentage.
    return m_summaryField && m_summaryField->isPercentageSummary() && !m_percentageBaseCopy;
}

void DSSummaryInfo::setOverride(RDFieldDefinition* field, uint16_t level, uint16_t index)
{
    // Kept as a plain pointer with no hold or registration, so the caller must keep the field
    // alive while the override is in use.
    m_overrideField = field;
    m_overrideLevel = level;
    m_overrideIndex = index;
}

DSSummaryInfoList* DSSummaryInfoList::create()
{
    return new (std::nothrow) DSSummaryInfoList;
}

DSSummaryInfoList::~DSSummaryInfoList()
{
    for (DSSummaryInfo* info : m_infos)
        info->release();
}

void DSSummaryInfoList::release()
{
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

bool DSSummaryInfoList::add(DSSummaryInfo* info)
{
    // The limit keeps sizes and indexes within 16 bits: at 65535 entries the last index is 65534,
    // so a uint16_t loop counter can still reach the size and stop.
    if (!info || m_infos.size() >= 0xFFFF)
        return false;
    try {
        m_infos.push_back(info);
    } catch (const std::bad_alloc&) {
        return false;
    }
    info->addRef();
    return true;
}

int32_t DSSummaryInfoList::find(const RDFieldDefinition* summary) const
{
    // Without this test a null would match an info whose summary field has gone away.
    if (!summary)
        return -1;
    for (size_t i = 0; i < m_infos.size(); ++i) {
        if (m_infos[i]->getSummaryFieldDefinition() == summary)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void DSSummaryInfoList::replaceAt(uint16_t index, DSSummaryInfo* info)
{
    if (index >= m_infos.size() || !info)
        return;
    // Taken before the old use is dropped: replacing an entry by itself could otherwise delete it.
    info->addRef();
    m_infos[index]->release();
    m_infos[index] = info;
}
