/*
 * Computes several summaries side by side, one slot per info of a shared list. While accumulating,
 * a slot holds an 8-byte sum, a 4-byte counter or a DSSummary object; records are folded in, other
 * unions are merged, and finish turns the objects into plain result bytes. How a slot is read or
 * freed therefore depends on both the operation and the union's state. A zero may be held as the
 * address of one shared marker, which must be neither written nor freed. Numbers are in
 * hundredths, so counts are multiplied by 100 where they meet them.
 */
#include "totals/summaries/DSSummaryUnion.h"

#include "data/records/DSRecord.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSListSummaries.h"
#include "totals/summaries/DSRecordFieldReads.h"
#include "totals/summaries/DSSummary.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryReadPlan.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Op = DSSummaryOperation;

namespace {

// Eight aligned zero bytes, so a reader that takes a result as a double gets 0.0 here too, without
// the slot needing a buffer.
alignas(8) const uint8_t kZeroMarker[8] = {};

void* zeroMarkerSlot()
{
    return const_cast<uint8_t*>(kZeroMarker);
}

// Compares the address, not the bytes: a slot's own buffer that holds 0.0 is not the marker and
// still has to be freed.
bool isZeroMarker(const void* content)
{
    return content == kZeroMarker;
}

double readNumber(const void* bytes)
{
    double value = 0.0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint32_t readCount(const void* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint32_t* newCounter(uint32_t value)
{
    void* made = nullptr;
    return static_cast<uint32_t*>(AllocateValueBuffer(made, sizeof value, &value));
}

bool isCounting(int32_t operation)
{
    return operation == Op::Count || operation == Op::DistinctCount;
}

// Holds the use of a lent value while its bytes are read.
class LockedValue {
public:
    LockedValue() = default;
    LockedValue(const LockedValue&) = delete;
    LockedValue& operator=(const LockedValue&) = delete;
    ~LockedValue()
    {
        if (m_value)
            m_value->release();
    }
    [[nodiscard]] uint32_t lock(DSFieldDataValue* value)
    {
        // Stored before the bytes are asked for, so the destructor gives the use back even when
        // getValuePointer fails.
        m_value = value;
        m_value->addRef();
        return m_value->getValuePointer(m_bytes);
    }
    const void* bytes() const { return m_bytes; }

private:
    DSFieldDataValue* m_value = nullptr;
    const void* m_bytes = nullptr;
};

// A count as a value of `info`'s summary: 4 bytes for a counting type, a
// number of hundredths when the summary shows a number.
uint32_t countValue(const DSSummaryInfo& info, uint32_t count, DSCachedDataValue*& value)
{
    // An 8-byte result type takes hundredths, so a count of 3 is passed on as 300.0. Multiplying
    // as a double keeps large counts from overflowing 32 bits.
    if (FixedValueSize(info.getResultType()) == 8) {
        const double number = count * 100.0;
        return MakeSummaryResultValue(info, &number, value);
    }
    return MakeSummaryResultValue(info, &count, value);
}

} // namespace

const void* DSSummaryUnion::zeroMarker()
{
    return kZeroMarker;
}

DSSummaryUnion::DSSummaryUnion() = default;

DSSummaryUnion::DSSummaryUnion(const DSSummaryUnion& other)
{
    *this = other;
}

DSSummaryUnion::~DSSummaryUnion()
{
    clear();
}

// Copies an accumulating union by merging it into fresh slots and a finished one slot by slot. A
// failure leaves this union empty, and no status reaches the caller, nor does one from the copy
// constructor.
DSSummaryUnion& DSSummaryUnion::operator=(const DSSummaryUnion& other)
{
    if (&other == this)
        return *this;
    clear();
    if (other.m_state == Empty)
        return *this;
    if (initialize(other.m_list) != Status::Ok)
        return *this;
    // initialize has just put this union into the accumulating state, which mergeUnion asks of
    // both sides. The merge creates new content, so the two unions own separate slots.
    if (other.isKindOneOrThree()) {
        if (mergeUnion(other) != Status::Ok)
            clear();
        return *this;
    }
    // Finished from here, so that a failure frees the copies as results.
    m_state = other.m_state;
    for (uint16_t i = 0; i < getSummaryCount(); ++i) {
        if (copyFinishedSlot(i, *other.slotAt(i)) != Status::Ok) {
            clear();
            return *this;
        }
    }
    return *this;
}

// Starts accumulating over `list` with empty slots, which get their content when first needed. A
// null or empty list returns Ok and leaves the union as it was.
uint32_t DSSummaryUnion::initialize(DSSummaryInfoList* list)
{
    if (!list || list->getSize() == 0)
        return Status::Ok;
    std::unique_ptr<Slot[]> slots;
    // A single summary lives in m_single and needs no array. The array is allocated before
    // anything is cleared, so a shortage of memory leaves the old contents in place.
    if (list->getSize() > 1) {
        slots.reset(new (std::nothrow) Slot[list->getSize()]);
        if (!slots)
            return ReportError(Status::MemoryFull);
    }
    // The new use is taken before clear gives up the old one: if `list` is already this union's
    // list and nothing else uses it, clear would otherwise delete it.
    list->addRef();
    clear();
    m_list = list;
    m_slots = std::move(slots);
    m_state = m_slots ? Accumulating : AccumulatingSingle;
    return Status::Ok;
}

void DSSummaryUnion::clear()
{
    // The order matters: freeSlot reads the operation from the list and the kind from m_state, so
    // the slots go first, then the list, and the state last.
    if (m_list) {
        for (uint16_t i = 0; i < getSummaryCount(); ++i)
            freeSlot(i);
    }
    m_slots.reset();
    m_single = Slot{};
    if (m_list)
        m_list->release();
    m_list = nullptr;
    m_state = Empty;
}

void DSSummaryUnion::takeFrom(DSSummaryUnion& other)
{
    if (&other == this)
        return;
    clear();
    // The other union's use of the list passes to this one, so no use is added or released for it.
    m_list = other.m_list;
    m_slots = std::move(other.m_slots);
    m_single = other.m_single;
    m_state = other.m_state;
    // The array pointer is already null after the move; the list and the single slot must be
    // cleared by hand, or both unions would free them.
    other.m_list = nullptr;
    other.m_single = Slot{};
    other.m_state = Empty;
}

uint16_t DSSummaryUnion::getSummaryCount() const
{
    return m_list ? m_list->getSize() : 0;
}

// Null for an index past the list. The bound is the list's present size, while the array was sized
// in initialize, so no info may be added to the list while a union uses it.
DSSummaryUnion::Slot* DSSummaryUnion::slotAt(uint16_t index)
{
    if (index >= getSummaryCount())
        return nullptr;
    return m_slots ? &m_slots[index] : &m_single;
}

const DSSummaryUnion::Slot* DSSummaryUnion::slotAt(uint16_t index) const
{
    return const_cast<DSSummaryUnion*>(this)->slotAt(index);
}

DSSummaryInfo* DSSummaryUnion::infoAt(uint16_t index) const
{
    return m_list ? m_list->getAt(index) : nullptr;
}

RDFieldDefinition* DSSummaryUnion::getSummaryFieldDefinition(uint16_t index) const
{
    DSSummaryInfo* info = infoAt(index);
    return info ? info->getSummaryFieldDefinition() : nullptr;
}

// After Ok, slotAt and infoAt give non-null pointers for `index`, and the callers use them
// unchecked.
uint32_t DSSummaryUnion::findIndex(const RDFieldDefinition* summary, uint16_t& index) const
{
    const int32_t found = m_list ? m_list->find(summary) : -1;
    if (found < 0) {
        index = 0xFFFF;
        return ReportError(Status::NotSupported);
    }
    index = static_cast<uint16_t>(found);
    return Status::Ok;
}

// Frees what one slot owns and empties it. Finished slots, and sums and counts in either state,
// hold plain buffers; the other operations hold a DSSummary while accumulating. With the wrong
// m_state an object would be freed as a buffer, or the reverse.
void DSSummaryUnion::freeSlot(uint16_t index)
{
    Slot* slot = slotAt(index);
    DSSummaryInfo* info = infoAt(index);
    if (!slot || !info)
        return;
    if (slot->content && !isZeroMarker(slot->content)) {
        const int32_t operation = info->getOperation();
        if (isKindTwoOrFour() || operation == Op::Sum || operation == Op::Count)
            FreeValueBuffer(slot->content);
        else
            delete static_cast<DSSummary*>(slot->content);
    }
    *slot = Slot{};
}

// Gives a slot its starting content: 0.0, a zero counter or a new DSSummary. The index must be
// valid and the slot must own nothing, since its content is overwritten without being freed.
uint32_t DSSummaryUnion::createSlot(uint16_t index)
{
    Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    const int32_t operation = info.getOperation();
    if (operation == Op::Sum) {
        double* number = NewNumberCopy(0.0);
        if (!number)
            return ReportError(Status::MemoryFull);
        slot.content = number;
        return Status::Ok;
    }
    if (operation == Op::Count) {
        uint32_t* counter = newCounter(0);
        if (!counter)
            return ReportError(Status::MemoryFull);
        slot.content = counter;
        return Status::Ok;
    }
    DSSummary* made = nullptr;
    if (const uint32_t status = createSummary(info, made))
        return status;
    if (Op::sharesValueList(operation)) {
        // The first earlier summary of the same field that keeps a value
        // list lends it; values are then counted once for all of them.
        DSSharedListSummary* owner = nullptr;
        const bool runningTotal = info.getSummaryField() && info.getSummaryField()->isRunningTotalField();
        // An earlier slot that is still empty has no list to lend and is passed over. If summaries
        // 0 and 2 read one field and both keep value lists, 2 borrows from 0. A running total
        // skips the search and attaches no lender.
        for (uint16_t earlier = 0; !runningTotal && earlier < index && !owner; ++earlier) {
            const Slot& candidate = *slotAt(earlier);
            const DSSummaryInfo& candidateInfo = *infoAt(earlier);
            if (candidate.content && !isZeroMarker(candidate.content) &&
                candidateInfo.getSummarizedField() == info.getSummarizedField() &&
                Op::sharesValueList(candidateInfo.getOperation()))
                owner = static_cast<DSSharedListSummary*>(static_cast<DSSummary*>(candidate.content));
        }
        // The slot is filled only after the list is attached, so on failure the new object is
        // deleted here and nothing points to it.
        if (const uint32_t status = static_cast<DSSharedListSummary*>(made)->attachList(owner)) {
            delete made;
            return status;
        }
    }
    slot.content = made;
    return Status::Ok;
}

// Folds one record into one slot: picks the field, reads it through `reads` when given or straight
// from the record, and leaves the arithmetic to addToSlot.
uint32_t DSSummaryUnion::accumulate(uint16_t index, DSRecord& record, bool forced, DSRecordFieldReads* reads)
{
    Slot* slot = slotAt(index);
    DSSummaryInfo* info = infoAt(index);
    if (!slot || !info || !isKindOneOrThree())
        return ReportError(Status::NotSupported);
    if (info->isForcedOnly() && !forced)
        return Status::Ok;
    const bool fromOverride = info->getOverrideField() != nullptr;
    RDFieldDefinition* field = fromOverride ? info->getOverrideField() : info->getSummarizedField();
    const int32_t operation = info->getOperation();
    if (!field)
        return Status::Ok;

    const auto readField = [&record, reads](RDFieldDefinition* read, DSFieldDataValue*& value) {
        return reads ? reads->read(record, read, value) : record.getFieldValue(read, value);
    };
    DSFieldDataValue* value = nullptr;
    if (const uint32_t status = readField(field, value))
        return status;
    // A missing value adds nothing, yet a count gets its counter at 0. A group of nothing but
    // nulls thus shows a count of 0, while its sum has no result.
    if (!value) {
        if (operation == Op::Count && !slot->content)
            return createSlot(index);
        return Status::Ok;
    }
    LockedValue first;
    if (const uint32_t status = first.lock(value))
        return status;
    LockedValue second;
    if (RDFieldDefinition* secondField = info->getSecondField()) {
        DSFieldDataValue* secondValue = nullptr;
        if (const uint32_t status = readField(secondField, secondValue))
            return status;
        // A pair with a missing half is left out whole, and no slot is created for it.
        if (!secondValue)
            return Status::Ok;
        if (const uint32_t status = second.lock(secondValue))
            return status;
    }

    return addToSlot(index, *info, operation, field->getValueType(), fromOverride, first.bytes(), second.bytes());
}

uint32_t DSSummaryUnion::addToSlot(uint16_t index, const DSSummaryInfo& info, int32_t operation, int32_t type,
    bool fromOverride, const void* bytes, const void* second)
{
    Slot* slot = slotAt(index);
    double x = 0.0;
    const bool countFromOverride = operation == Op::Count && fromOverride;
    // Only these two cases need the value as a number. It is converted before the slot is looked
    // at, so that a zero can be recognised below.
    if (operation == Op::Sum || countFromOverride) {
        if (!bytes)
            return Status::Ok;
        x = ValueToNumber(type, bytes);
    }
    if (!slot->content || isZeroMarker(slot->content)) {
        // Zeros cost no buffer until another number arrives: for 0, 0, 5 the slot holds the marker
        // twice, then createSlot gives it 0.0 and 5 is added.
        if (operation == Op::Sum && x == 0.0) {
            slot->content = zeroMarkerSlot();
            return Status::Ok;
        }
        slot->content = nullptr;
        if (const uint32_t status = createSlot(index))
            return status;
    }
    switch (operation) {
    case Op::Sum:
        *static_cast<double*>(slot->content) += x;
        return Status::Ok;
    // A count read from an override field arrives in hundredths, so 300.0 adds 3; an ordinary
    // value adds 1.
    case Op::Count:
        // A count fed from a deeper level's count adds that count.
        *static_cast<uint32_t*>(slot->content) += countFromOverride ? static_cast<uint32_t>(std::trunc(x / 100.0)) : 1;
        return Status::Ok;
    default:
        return static_cast<DSSummary*>(slot->content)->addValue(info, bytes, second, fromOverride);
    }
}

// Does for one record what accumulateListed does with `indices`, using the lookups the plan has
// already made. `indices` must be those the plan was built from, since they stand in for it when
// the lists differ. An error part way leaves the earlier summaries updated.
uint32_t DSSummaryUnion::accumulatePlanned(DSRecord& record, const DSSummaryReadPlan& plan,
    const CSDWordArray& indices, DSRecordFieldReads& reads)
{
    // Entries name slots by index, so a plan over another list object is not used, even if that
    // list has equal contents.
    if (plan.getList() != m_list)
        return accumulateListed(record, indices, false, &reads);
    // Comes before the state check because accumulateListed also returns Ok for no indices,
    // whatever the state.
    if (!plan.listsAny())
        return Status::Ok;
    if (!isKindOneOrThree())
        return ReportError(Status::NotSupported);
    // The plan's indices lie in this union's list, which has a slot for
    // each.
    Slot* const slots = m_slots ? m_slots.get() : &m_single;
    for (const DSSummaryReadPlan::Entry& entry : plan.getEntries()) {
        if (entry.outside)
            return ReportError(Status::NotSupported);
        DSFieldDataValue* value = nullptr;
        if (const uint32_t status = reads.readAt(record, entry.place, entry.field, value))
            return status;
        if (!value) {
            if (entry.operation == Op::Count && !slots[entry.index].content)
                if (const uint32_t status = createSlot(entry.index))
                    return status;
            continue;
        }
        if (!entry.secondField) {
            // Nothing reads the record before the value is added: the
            // record's own use keeps it.
            const void* bytes = nullptr;
            if (const uint32_t status = value->getValuePointer(bytes))
                return status;
            // A sum or a count under way adds without a call.
            void* const content = slots[entry.index].content;
            // An empty slot or the marker has no storage to add to, so the first value goes
            // through addToSlot, which creates it.
            if (content && !isZeroMarker(content)) {
                if (entry.operation == Op::Sum && bytes) {
                    const bool number = entry.type == DSValueType::Number || entry.type == DSValueType::Currency;
                    *static_cast<double*>(content) += number ? readNumber(bytes) : ValueToNumber(entry.type, bytes);
                    continue;
                }
                // A count fed from an override field adds the value it reads and not 1, so it is
                // left to addToSlot.
                if (entry.operation == Op::Count && !entry.fromOverride) {
                    ++*static_cast<uint32_t*>(content);
                    continue;
                }
            }
            if (const uint32_t status = addToSlot(entry.index, *m_list->getAt(entry.index), entry.operation,
                    entry.type, entry.fromOverride, bytes, nullptr))
                return status;
            continue;
        }
        // Here the record is read again before the addition, so the first value needs a use of its
        // own.
        LockedValue first;
        if (const uint32_t status = first.lock(value))
            return status;
        DSFieldDataValue* secondValue = nullptr;
        if (const uint32_t status = reads.readAt(record, entry.secondPlace, entry.secondField, secondValue))
            return status;
        if (!secondValue)
            continue;
        LockedValue second;
        if (const uint32_t status = second.lock(secondValue))
            return status;
        if (const uint32_t status = addToSlot(entry.index, *m_list->getAt(entry.index), entry.operation, entry.type,
                entry.fromOverride, first.bytes(), second.bytes()))
            return status;
    }
    return Status::Ok;
}

// Stops at the first failure. The summaries before it keep the record's value, so folding the same
// record in again would add it to them twice.
uint32_t DSSummaryUnion::accumulateListed(DSRecord& record, const CSDWordArray& indices, bool forced,
    DSRecordFieldReads* reads)
{
    for (int32_t i = 0; i < indices.getSize(); ++i) {
        if (const uint32_t status = accumulate(static_cast<uint16_t>(indices.getAt(i)), record, forced, reads))
            return status;
    }
    return Status::Ok;
}

// Adds a slot of another union to the one at `index`. The callers skip empty slots, and both sides
// must hold the same operation, since `other` is read by this union's info.
uint32_t DSSummaryUnion::mergeSlot(uint16_t index, const Slot& other)
{
    Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    const int32_t operation = info.getOperation();
    if (!slot.content || isZeroMarker(slot.content)) {
        // Nothing or a zero, merged with a zero, stays a zero without a buffer. If the other side
        // holds 7.0 instead, the slot starts at 0.0 below and becomes 7.0.
        if (operation == Op::Sum && isZeroMarker(other.content)) {
            slot.content = zeroMarkerSlot();
            return Status::Ok;
        }
        slot.content = nullptr;
        if (const uint32_t status = createSlot(index))
            return status;
    }
    switch (operation) {
    case Op::Sum:
        *static_cast<double*>(slot.content) += isZeroMarker(other.content) ? 0.0 : readNumber(other.content);
        return Status::Ok;
    case Op::Count:
        *static_cast<uint32_t*>(slot.content) += readCount(other.content);
        return Status::Ok;
    default:
        return static_cast<DSSummary*>(slot.content)->merge(*static_cast<const DSSummary*>(other.content), info);
    }
}

// Matches slots by position and checks only that the counts agree, so both lists must describe the
// same summaries in the same order.
uint32_t DSSummaryUnion::mergeUnion(const DSSummaryUnion& other)
{
    if (!isKindOneOrThree() || !other.isKindOneOrThree() || other.getSummaryCount() != getSummaryCount())
        return ReportError(Status::NotSupported);
    for (uint16_t i = 0; i < getSummaryCount(); ++i) {
        const Slot& theirs = *other.slotAt(i);
        // Leaving out an empty slot keeps a summary without values empty here too, where mergeSlot
        // would create its content.
        if (!theirs.content)
            continue;
        if (const uint32_t status = mergeSlot(i, theirs))
            return status;
    }
    return Status::Ok;
}

// Merges slots that sit at different positions: each index here takes the slot at its info's
// override index in `other`. If info 0 has override index 2, slot 2 there goes into slot 0 here.
uint32_t DSSummaryUnion::mergeListed(const DSSummaryUnion& other, const CSDWordArray& indices)
{
    if (!isKindOneOrThree() || !other.isKindOneOrThree())
        return ReportError(Status::NotSupported);
    for (int32_t i = 0; i < indices.getSize(); ++i) {
        const auto index = static_cast<uint16_t>(indices.getAt(i));
        const DSSummaryInfo* info = infoAt(index);
        if (!info)
            return ReportError(Status::NotSupported);
        const Slot* theirs = other.slotAt(info->getOverrideIndex());
        if (!theirs)
            return ReportError(Status::NotSupported);
        if (!theirs->content)
            continue;
        if (const uint32_t status = mergeSlot(index, *theirs))
            return status;
    }
    return Status::Ok;
}

// Both unions must use the very same list object, so that one index means the same summary on both
// sides and override indices play no part.
uint32_t DSSummaryUnion::mergeListedSame(const DSSummaryUnion& other, const CSDWordArray& indices)
{
    if (!isKindOneOrThree() || !other.isKindOneOrThree() || other.m_list != m_list)
        return ReportError(Status::NotSupported);
    for (int32_t i = 0; i < indices.getSize(); ++i) {
        const auto index = static_cast<uint16_t>(indices.getAt(i));
        const Slot* theirs = other.slotAt(index);
        if (!theirs || !slotAt(index))
            return ReportError(Status::NotSupported);
        if (!theirs->content)
            continue;
        if (const uint32_t status = mergeSlot(index, *theirs))
            return status;
    }
    return Status::Ok;
}

// Replaces each DSSummary by its result bytes and moves the union to a finished state. A union
// that is not accumulating is left alone, so a second call does nothing.
uint32_t DSSummaryUnion::finish()
{
    if (!isKindOneOrThree())
        return Status::Ok;
    for (uint16_t i = 0; i < getSummaryCount(); ++i) {
        Slot& slot = *slotAt(i);
        const DSSummaryInfo& info = *infoAt(i);
        const int32_t operation = info.getOperation();
        // Sums and counters are already plain buffers that serve as results, and an empty slot
        // stays without one.
        if (operation == Op::Sum || operation == Op::Count || !slot.content)
            continue;
        auto* summary = static_cast<DSSummary*>(slot.content);
        void* bytes = nullptr;
        bool isZero = false;
        if (const uint32_t status = summary->getResult(info, bytes, isZero)) {
            clear();
            return status;
        }
        // The bytes from getResult take the summary's place, and from here on the slot owns them.
        delete summary;
        slot.content = nullptr;
        if (isZero) {
            slot.content = zeroMarkerSlot();
        } else if (operation == Op::DistinctCount) {
            // The count moves into the slot and its buffer is freed. The content stays null, and
            // getResultPointerAt gives the address of the count instead.
            slot.count = bytes ? readCount(bytes) : 0;
            slot.holdsCount = true;
            FreeValueBuffer(bytes);
        } else {
            slot.content = bytes;
        }
    }
    m_state = m_slots ? Finished : FinishedSingle;
    return Status::Ok;
}

// Starts one summary again while the others keep their values. `keepSumStorage` matters only to a
// sum that is still accumulating.
uint32_t DSSummaryUnion::resetSummary(const RDFieldDefinition* summary, bool keepSumStorage)
{
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    switch (info.getOperation()) {
    case Op::Sum:
        if (isZeroMarker(slot.content) || !slot.content)
            return Status::Ok;
        // Kept storage is reused: the sum starts again from 0 in place.
        if (keepSumStorage && isKindOneOrThree()) {
            *static_cast<double*>(slot.content) = 0.0;
            return Status::Ok;
        }
        FreeValueBuffer(slot.content);
        slot.content = nullptr;
        return Status::Ok;
    case Op::Count:
        FreeValueBuffer(slot.content);
        slot.content = nullptr;
        return Status::Ok;
    default:
        if (slot.content && !isZeroMarker(slot.content) && isKindOneOrThree())
            static_cast<DSSummary*>(slot.content)->reset();
        return Status::Ok;
    }
}

uint32_t DSSummaryUnion::getResultValue(const RDFieldDefinition* summary, DSCachedDataValue*& value)
{
    value = nullptr;
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    const Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    switch (info.getOperation()) {
    case Op::Sum:
        if (!slot.content)
            return Status::Ok;
        return MakeSummaryResultValue(info, slot.content, value);
    case Op::Count:
        return countValue(info, slot.content ? readCount(slot.content) : 0, value);
    default:
        if (!slot.content)
            return info.getOperation() == Op::DistinctCount ? countValue(info, 0, value) : Status::Ok;
        if (isZeroMarker(slot.content))
            return MakeSummaryResultValue(info, slot.content, value);
        return static_cast<DSSummary*>(slot.content)->createResultValue(info, value);
    }
}

// Reads a result without creating a value object. A count comes back in hundredths but a finished
// distinct count as it is: 3 reads as 300.0 for the first and 3.0 for the second.
uint32_t DSSummaryUnion::getResultAsDouble(const RDFieldDefinition* summary, double& number, bool& isNull) const
{
    number = 0.0;
    isNull = true;
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    const Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    // A finished distinct count keeps its count in the slot, read as the
    // accumulating one reads it.
    if (slot.holdsCount) {
        number = slot.count;
        isNull = false;
        return Status::Ok;
    }
    if (!slot.content)
        return Status::Ok;
    switch (info.getOperation()) {
    case Op::Sum:
        number = isZeroMarker(slot.content) ? 0.0 : readNumber(slot.content);
        isNull = false;
        return Status::Ok;
    case Op::Count:
        number = readCount(slot.content) * 100.0;
        isNull = false;
        return Status::Ok;
    default:
        if (isZeroMarker(slot.content))
            return Status::Ok;
        // Accumulating, the slot holds the summary; finished, its result.
        if (isKindOneOrThree()) {
            number = static_cast<const DSSummary*>(slot.content)->getResultAsDouble(isNull);
        } else {
            number = ValueToNumber(info.getResultType(), slot.content);
            isNull = false;
        }
        return Status::Ok;
    }
}

// The pointer is borrowed and lasts until the slot changes. Before finish, an operation other than
// a sum or count gives the address of its summary object, not of result bytes.
uint32_t DSSummaryUnion::getResultPointerAt(uint16_t index, const void*& pointer) const
{
    pointer = nullptr;
    const Slot* slot = slotAt(index);
    if (!slot)
        return ReportError(Status::NotSupported);
    // A null pointer means no result; a distinct count of 0 still gives a non-null address.
    pointer = slot->holdsCount ? &slot->count : slot->content;
    return Status::Ok;
}

uint32_t DSSummaryUnion::getResultAt(uint16_t index, const void*& pointer, bool& isZero, bool& isBaseCopy) const
{
    isZero = false;
    isBaseCopy = false;
    if (const uint32_t status = getResultPointerAt(index, pointer))
        return status;
    isZero = isZeroMarker(slotAt(index)->content);
    isBaseCopy = infoAt(index)->isPercentageBaseCopy();
    return Status::Ok;
}

uint32_t DSSummaryUnion::getResultPointer(const RDFieldDefinition* summary, const void*& pointer) const
{
    pointer = nullptr;
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    return getResultPointerAt(index, pointer);
}

// Hands each finished result to `write` in list order, with null bytes for a summary without one,
// and stops at the first failure. An accumulating union writes nothing and still returns Ok.
uint32_t DSSummaryUnion::putResults(const ResultWriter& write) const
{
    if (!isKindTwoOrFour() || !write)
        return Status::Ok;
    for (uint16_t i = 0; i < getSummaryCount(); ++i) {
        const DSSummaryInfo* info = infoAt(i);
        const void* bytes = nullptr;
        if (!info || info->isPercentageBaseCopy() || getResultPointerAt(i, bytes) != Status::Ok)
            continue;
        if (const uint32_t status = write(info->getSummaryFieldDefinition(), bytes))
            return status;
    }
    return Status::Ok;
}

// Puts a ready result into one slot. `isZero` wins over `bytes`, and null bytes without it leave
// the slot with no result. `size` is used only for results that are neither counts nor numbers.
uint32_t DSSummaryUnion::setResultValue(uint16_t index, const void* bytes, uint32_t size, bool isZero)
{
    Slot* slot = slotAt(index);
    const DSSummaryInfo* info = infoAt(index);
    if (!slot || !info)
        return ReportError(Status::NotSupported);
    const int32_t operation = info->getOperation();
    const int32_t type = info->getResultType();
    // The new content is built aside, so a shortage of memory leaves the union unchanged.
    Slot made;
    if (isZero) {
        made.content = zeroMarkerSlot();
    } else if (bytes && operation == Op::DistinctCount) {
        made.count = readCount(bytes);
        made.holdsCount = true;
    } else if (bytes && operation == Op::Count) {
        made.content = newCounter(readCount(bytes));
    } else if (bytes && (type == DSValueType::Number || type == DSValueType::Currency)) {
        made.content = NewNumberCopy(readNumber(bytes));
    } else if (bytes) {
        (void)AllocateValueBuffer(made.content, size, bytes);
    }
    // Null input and a count held in the slot also leave the content null, so neither may be taken
    // for a failed allocation.
    if (bytes && !isZero && !made.content && !made.holdsCount)
        return ReportError(Status::MemoryFull);
    // The other summaries become results too, so that every slot holds
    // what a finished union holds.
    if (isKindOneOrThree()) {
        if (const uint32_t status = finish()) {
            FreeValueBuffer(made.content);
            return status;
        }
    }
    // finish may have replaced the content since `slot` was looked up. The slot itself has not
    // moved, and what it holds is now a plain buffer.
    if (slot->content && !isZeroMarker(slot->content))
        FreeValueBuffer(slot->content);
    *slot = made;
    return Status::Ok;
}

// Gives a result as a number in either state, with counts and distinct counts both in hundredths.
// `has` tells an absent result from 0.
uint32_t DSSummaryUnion::resultNumber(uint16_t index, double& number, bool& has) const
{
    number = 0.0;
    has = false;
    const Slot* slot = slotAt(index);
    const DSSummaryInfo* info = infoAt(index);
    if (!slot || !info)
        return ReportError(Status::NotSupported);
    const int32_t operation = info->getOperation();
    if (isKindOneOrThree()) {
        if (operation == Op::DistinctCount) {
            if (slot->content) {
                bool isNull = false;
                number = static_cast<const DSSummary*>(slot->content)->getResultAsDouble(isNull) * 100.0;
            }
            has = true;
            return Status::Ok;
        }
        if (operation == Op::Count) {
            number = slot->content ? readCount(slot->content) * 100.0 : 0.0;
            has = true;
            return Status::Ok;
        }
        if (!slot->content)
            return Status::Ok;
        if (operation == Op::Sum || isZeroMarker(slot->content)) {
            number = isZeroMarker(slot->content) ? 0.0 : readNumber(slot->content);
            has = true;
            return Status::Ok;
        }
        DSCachedDataValue* value = nullptr;
        if (const uint32_t status = static_cast<DSSummary*>(slot->content)->createResultValue(*info, value))
            return status;
        if (value) {
            const void* bytes = nullptr;
            if (value->getValuePointer(bytes) == Status::Ok && bytes) {
                number = ValueToNumber(info->getResultType(), bytes);
                has = true;
            }
            // The bytes belong to the value, so the number is taken from them before this release.
            value->release();
        }
        return Status::Ok;
    }
    const void* pointer = nullptr;
    (void)getResultPointerAt(index, pointer);
    if (!pointer)
        return Status::Ok;
    has = true;
    // A percentage is stored as a double whatever the operation, so it is tested first; a count's
    // percentage would otherwise be read as a 4-byte counter. The marker can be read the same way,
    // its eight bytes being zero.
    if (slot->isPercentage || isZeroMarker(pointer))
        number = readNumber(pointer);
    else if (isCounting(operation))
        number = readCount(pointer) * 100.0;
    else
        number = ValueToNumber(info->getResultType(), pointer);
    return Status::Ok;
}

// Replaces a finished result by its share of the base, in hundredths of a percent. A missing base,
// a base of 0 or a missing result returns Ok and leaves the slot as it is.
uint32_t DSSummaryUnion::computePercentage(const RDFieldDefinition* summary, const void* baseBytes)
{
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    if (!isKindTwoOrFour())
        return ReportError(Status::NotSupported);
    const DSSummaryInfo& info = *infoAt(index);
    const int32_t operation = info.getOperation();
    if (!baseBytes)
        return Status::Ok;
    // The base must have the form of this summary's own result: a 4-byte count for the counting
    // operations, otherwise a value of the result type.
    const double base = isCounting(operation) ? readCount(baseBytes) * 100.0 : ValueToNumber(info.getResultType(), baseBytes);
    if (base == 0.0)
        return Status::Ok;
    double own = 0.0;
    bool has = false;
    if (const uint32_t status = resultNumber(index, own, has))
        return status;
    if (!has)
        return Status::Ok;
    // A count of 1 against a base of 4 gives 100.0 / 400.0 * 100 * 100 = 2500.0, which is 25.00
    // percent.
    double* percentage = NewNumberCopy(own / base * 100.0 * 100.0);
    if (!percentage)
        return ReportError(Status::MemoryFull);
    Slot& slot = *slotAt(index);
    if (slot.content && !isZeroMarker(slot.content))
        FreeValueBuffer(slot.content);
    // Clears holdsCount too; otherwise a distinct count would go on answering with its count
    // instead of the percentage.
    slot = Slot{};
    slot.content = percentage;
    slot.isPercentage = true;
    return Status::Ok;
}

// Orders two unions by one summary, which is looked up in each of them, so its position may differ
// between their lists.
uint32_t DSSummaryUnion::compare(const DSSummaryUnion& other, const RDFieldDefinition* summary, int32_t& result) const
{
    result = 0;
    uint16_t index = 0;
    uint16_t otherIndex = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    if (const uint32_t status = other.findIndex(summary, otherIndex))
        return status;
    const Slot& mine = *slotAt(index);
    const Slot& theirs = *other.slotAt(otherIndex);
    // A slot without content sorts below one with content, and two without are equal. The marker
    // is content, so a sum of 0 ranks above a sum that never had a value.
    if (!mine.content || !theirs.content) {
        result = mine.content == theirs.content ? 0 : (mine.content ? 1 : -1);
        return Status::Ok;
    }
    const DSSummaryInfo& info = *infoAt(index);
    switch (info.getOperation()) {
    case Op::Sum: {
        const double a = isZeroMarker(mine.content) ? 0.0 : readNumber(mine.content);
        const double b = isZeroMarker(theirs.content) ? 0.0 : readNumber(theirs.content);
        result = a < b ? -1 : (b < a ? 1 : 0);
        return Status::Ok;
    }
    case Op::Count: {
        const uint32_t a = readCount(mine.content);
        const uint32_t b = readCount(theirs.content);
        result = a < b ? -1 : (b < a ? 1 : 0);
        return Status::Ok;
    }
    default:
        if (isZeroMarker(mine.content) || isZeroMarker(theirs.content))
            return ReportError(Status::NotSupported);
        result = static_cast<const DSSummary*>(mine.content)->compare(*static_cast<const DSSummary*>(theirs.content), info);
        return Status::Ok;
    }
}

// Copies one finished slot so that each union owns its own buffer. The slot does not record what
// its buffer holds, so that is worked out from the operation and isPercentage.
uint32_t DSSummaryUnion::copyFinishedSlot(uint16_t index, const Slot& other)
{
    Slot& slot = *slotAt(index);
    const DSSummaryInfo& info = *infoAt(index);
    slot = Slot{};
    // These forms own no buffer, so copying the slot as it stands shares nothing that would be
    // freed twice.
    if (other.holdsCount || !other.content || isZeroMarker(other.content)) {
        slot = other;
        return Status::Ok;
    }
    switch (info.getOperation()) {
    case Op::Count:
        slot.content = other.isPercentage ? static_cast<void*>(NewNumberCopy(readNumber(other.content)))
                                          : static_cast<void*>(newCounter(readCount(other.content)));
        break;
    case Op::Maximum:
    case Op::Minimum:
    case Op::NthLargest:
    case Op::NthSmallest:
    case Op::Mode:
    case Op::NthMostFrequent:
        // These operations can give a result that is not a number, and then the summary's field
        // definition is needed to copy it. A percentage is a number even here.
        if (info.isNumeric() || other.isPercentage)
            slot.content = NewNumberCopy(readNumber(other.content));
        else
            (void)CopyFieldValueBuffer(slot.content, other.content, info.getSummaryFieldDefinition());
        break;
    default:
        slot.content = NewNumberCopy(readNumber(other.content));
        break;
    }
    slot.isPercentage = other.isPercentage;
    return slot.content ? Status::Ok : ReportError(Status::MemoryFull);
}
