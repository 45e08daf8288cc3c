/*
 * Remembers the program or text a formula had when its data was computed, and tells later whether
 * the formula has changed. Building an item takes this copy through refreshSnapshot; both loads do
 * so through takeSnapshotAfterLoad, which then has checkSnapshot test the copy against the
 * formula. isFormulaChanged compares the copy with the definition's present state and alters
 * neither. Running out of memory in a refresh sets a flag that checkSnapshot can still report
 * later.
 */
#include "data/items/DSFormulaFieldOffsetItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSFormulaFieldOffsetItem, DSFieldOffsetItem)

namespace {

// Also the highest evaluation time that load accepts.
constexpr int32_t kFormulaPrintTime = 2;

// Gives null both for a null definition and for one of another kind, so callers need a single
// test.
const RDFormulaFieldDefinitionBase* formulaOf(const RDFieldDefinition* definition)
{
    return dynamic_cast<const RDFormulaFieldDefinitionBase*>(definition);
}

} // namespace

DSFormulaFieldOffsetItem::DSFormulaFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset,
    uint16_t fieldNumber, int32_t evaluationTime)
    : DSFieldOffsetItem(definition, recordOffset, fieldNumber), m_evaluationTime(evaluationTime)
{
    // A copy that cannot be made is answered by checkSnapshot.
    (void)refreshSnapshot();
}

// A unique_ptr cannot be copied, so the members are listed by hand, and a new member must be added
// here or copies lose it. The program bytes are duplicated: refreshing or releasing one item's
// snapshot leaves the other's alone.
DSFormulaFieldOffsetItem::DSFormulaFieldOffsetItem(const DSFormulaFieldOffsetItem& other)
    : DSFieldOffsetItem(other),
      m_compiledSnapshot(other.m_compiledSnapshot ? std::make_unique<Snapshot>(*other.m_compiledSnapshot) : nullptr),
      m_snapshotStale(other.m_snapshotStale), m_formulaText(other.m_formulaText),
      m_evaluationTime(other.m_evaluationTime), m_isEarly(other.m_isEarly),
      m_snapshotOutOfMemory(other.m_snapshotOutOfMemory)
{
}

bool DSFormulaFieldOffsetItem::isEarlyPrintTime() const
{
    // m_isEarly starts at 1, so a new item with time 2 answers true until setEarly(false); with
    // time 1 it answers false either way.
    return m_isEarly != 0 && m_evaluationTime == kFormulaPrintTime;
}

uint32_t DSFormulaFieldOffsetItem::refreshSnapshot()
{
    // Everything is cleared before the definition is looked at, so an item without a formula ends
    // with no program and no text instead of the remains of an earlier one.
    m_compiledSnapshot.reset();
    m_snapshotStale = 1;
    m_formulaText.Empty();
    m_snapshotOutOfMemory = false;
    const RDFormulaFieldDefinitionBase* formula = formulaOf(getFieldDefinition());
    if (!formula)
        return Status::Ok;
    try {
        // One refresh fills the text or the program, not both. A definition that has a slot but
        // returns no code leaves both empty, and checkSnapshot decides whether that is right.
        if (!formula->hasCode())
            m_formulaText = formula->getFormulaText();
        else if (const Snapshot* code = formula->getCode())
            m_compiledSnapshot = std::make_unique<Snapshot>(*code);
    } catch (const std::bad_alloc&) {
        m_compiledSnapshot.reset();
        m_snapshotOutOfMemory = true;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSFormulaFieldOffsetItem::checkSnapshot() const
{
    const RDFormulaFieldDefinitionBase* formula = formulaOf(getFieldDefinition());
    if (!formula || !formula->hasCode())
        return Status::Ok;
    if (m_snapshotOutOfMemory)
        return ReportError(Status::MemoryFull);
    const bool empty = formula->getFormulaText().IsEmpty();
    const bool hasProgram = m_compiledSnapshot != nullptr;
    // Equal values are the contradictions: empty text with a program is true == true, text without
    // a program is false == false.
    return empty == hasProgram ? ReportError(Status::InvalidTlvRecord) : Status::Ok;
}

bool DSFormulaFieldOffsetItem::isFormulaChanged() const
{
    const RDFormulaFieldDefinitionBase* formula = formulaOf(getFieldDefinition());
    const Snapshot* current = formula && formula->hasCode() ? formula->getCode() : nullptr;
    if (formula && !formula->hasCode() && formula->getFormulaText() != m_formulaText)
        return true;
    // With fewer than two programs there are no bytes to compare: both absent means unchanged, one
    // absent means changed.
    if (!current || !m_compiledSnapshot)
        return (current != nullptr) != (m_compiledSnapshot != nullptr);
    return *current != *m_compiledSnapshot;
}

DSFormulaFieldOffsetItem* DSFormulaFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

uint32_t DSFormulaFieldOffsetItem::store(CSRecordArchive& archive)
{
    uint32_t status = beginKindRecord(archive, RecordTag);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_evaluationTime);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSFormulaFieldOffsetItem::load(CSRecordArchive& archive)
{
    if (const uint32_t status = openKindRecord(archive, RecordTag, FieldItemStatus::FormulaItemFailed))
        return status;
    uint32_t status = Status::Ok;
    if (archive.bytesLeftInRecord() > 0) {
        uint16_t time = 0;
        status = archive.readPackedWord(time);
        // The time is unsigned, so the upper end alone needs a test: 0, 1 and 2 pass, 3 is
        // refused.
        if (status == Status::Ok && time > kFormulaPrintTime)
            status = ReportError(Status::InvalidTlvRecord);
        m_evaluationTime = time;
    } else {
        m_evaluationTime = GetFieldEvaluationTime(getFieldDefinition());
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return ReportItemFailure(FieldItemStatus::FormulaItemFailed, status);
    return takeSnapshotAfterLoad();
}

uint32_t DSFormulaFieldOffsetItem::serialize(CSArchive& archive)
{
    if (const uint32_t status =
            RecordFormat::beginLegacyLoad(archive, [&] { return DSFieldOffsetItem::serialize(archive); }))
        return ReportItemFailure(FieldItemStatus::FormulaItemFailed, status);
    m_evaluationTime = GetFieldEvaluationTime(getFieldDefinition());
    return takeSnapshotAfterLoad();
}

uint32_t DSFormulaFieldOffsetItem::takeSnapshotAfterLoad()
{
    const RDFieldDefinition* definition = getFieldDefinition();
    // A definition skipped here keeps whatever snapshot the item had, and the load still succeeds.
    if (!definition || !definition->isFormulaField()
        || definition->getUseKind() == RDFieldDefinitionInterface::RecordSelection)
        return Status::Ok;
    if (const uint32_t status = refreshSnapshot())
        return status;
    return checkSnapshot();
}
