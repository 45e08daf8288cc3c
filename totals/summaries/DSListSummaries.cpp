/*
 * Computes the summaries that need the values themselves: percentile, median, mode, Nth most
 * frequent, Nth largest and Nth smallest. AddCountedValue turns a raw value into a counted element
 * of a list, and the results are read from that list on request. Several summaries can work on one
 * shared list: attachList joins them to it, and only the summary with m_owner set adds to it or
 * clears it. The Nth largest and smallest keep a list of their own, trimmed by the operation's
 * parameter.
 */
#include "totals/summaries/DSListSummaries.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSValueLists.h"

#include <cmath>
#include <new>

namespace {

// A list element's value as result bytes: a number by the zero rule, any
// other value as a copy of its bytes.
uint32_t copyListValue(const DSCountedValue* element, void*& result, bool& isZero)
{
    // A null result with isZero false means there is no value; with isZero true it stands for the
    // number 0. The zero rule is for numbers only, so a false boolean is copied like other values.
    result = nullptr;
    isZero = false;
    if (!element)
        return Status::Ok;
    const DSDistinctValue* value = element->getValue();
    if (value->kind() == DSDistinctValue::Kind::numeric) {
        const double number = value->getNumber();
        if (number == 0.0) {
            isZero = true;
            return Status::Ok;
        }
        result = NewNumberCopy(number);
        return result ? Status::Ok : ReportError(Status::MemoryFull);
    }
    if (!AllocateValueBuffer(result, value->getDataSize(), value->getData()))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// The emptiness rule, then the two elements' values in ascending order.
int32_t compareElements(const DSCountedValue* mine, const DSCountedValue* theirs)
{
    // A missing element orders below a present one, and two missing ones are equal.
    if (!mine || !theirs)
        return mine == theirs ? 0 : (mine ? 1 : -1);
    if (mine->getValue()->isEqual(theirs->getValue()))
        return 0;
    return mine->getValue()->isLessThan(theirs->getValue()) ? -1 : 1;
}

} // namespace

// The value must not be null; both addValue methods that call this return early for null.
uint32_t AddCountedValue(DSCountedValueListBase& list, const DSSummaryInfo& info, const void* value, uint32_t count)
{
    DSDistinctValue* distinct = nullptr;
    if (info.isNumeric()) {
        const double number = ValueToNumber(info.getSummarizedType(), value);
        distinct = DSDistinctValue::create(DSValueType::Number, &number, nullptr, 0);
    } else {
        distinct = DSDistinctValue::create(info.getSummarizedType(), value, info.getCompareRoutine(),
            info.getCompareContext());
    }
    if (!distinct)
        return ReportError(Status::MemoryFull);
    DSCountedValue* counted = nullptr;
    // The sort direction lies in the element: descending for the Nth largest, ascending for the
    // other operations. The percentile walk and the tie rule of the mode depend on the ascending
    // order.
    if (info.getOperation() == DSSummaryOperation::NthLargest)
        counted = new (std::nothrow) DSDescendingSortCountedValue(distinct, count);
    else
        counted = new (std::nothrow) DSAscendingSortCountedValue(distinct, count);
    if (!counted) {
        // No counted value holds the object yet, so this release deletes it.
        distinct->release();
        return ReportError(Status::MemoryFull);
    }
    return list.add(counted) ? Status::Ok : ReportError(Status::MemoryFull);
}

// ---- shared lists ----

DSSharedListSummary::~DSSharedListSummary()
{
    if (m_list)
        m_list->release();
}

// Makes a list only when there is none. An attached list counts as present and m_owner stays 0, so
// success does not mean the list may be changed; callers test m_owner afterwards.
uint32_t DSSharedListSummary::ensureOwnList()
{
    if (m_list)
        return Status::Ok;
    m_list = new (std::nothrow) DSCountedValueList;
    if (!m_list)
        return ReportError(Status::MemoryFull);
    m_list->addRef();
    m_owner = 1;
    return Status::Ok;
}

// Attach before adding values: a list this summary already has is released, and its contents are
// not carried over. With a null owner or itself as owner, an existing list stays as it is.
uint32_t DSSharedListSummary::attachList(DSSharedListSummary* owner)
{
    if (!owner || owner == this)
        return ensureOwnList();
    if (const uint32_t status = owner->ensureOwnList())
        return status;
    // Even if both already use the same list, the owner's use keeps it alive between this release
    // and the addRef below.
    if (m_list)
        m_list->release();
    m_list = owner->m_list;
    m_list->addRef();
    m_owner = 0;
    return Status::Ok;
}

uint32_t DSSharedListSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    if (!value)
        return Status::Ok;
    if (const uint32_t status = ensureOwnList())
        return status;
    // The owner receives the same value and counts it. If attached summaries added it too, one
    // record would count several times.
    if (!m_owner)
        return Status::Ok;
    return AddCountedValue(*m_list, info, value, 1);
}

uint32_t DSSharedListSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& shared = static_cast<const DSSharedListSummary&>(other);
    // Merging a list into itself would double its counts, and the loop below would add to the list
    // it walks.
    if (!shared.m_list || shared.m_list == m_list)
        return Status::Ok;
    if (const uint32_t status = ensureOwnList())
        return status;
    if (!m_owner)
        return Status::Ok;
    for (int32_t i = 0; i < shared.m_list->getSize(); ++i) {
        const DSCountedValue* element = shared.m_list->getAt(i);
        // A copy goes into this list, so later changes to its counts leave the other summary's
        // element alone.
        DSCountedValue* copy = element->cloneWith(element->getCount());
        if (!copy || !m_list->add(copy))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

bool DSSharedListSummary::isEmpty() const
{
    return !m_list || m_list->getSize() == 0;
}

// An attached summary keeps the list and sees it emptied when the owner is reset.
void DSSharedListSummary::reset()
{
    if (m_list && m_owner)
        m_list->clear();
}

// ---- percentile and median ----

double DSPercentileSummary::percentage(const DSSummaryInfo& info) const
{
    return info.getOperationParameter();
}

double DSMedianSummary::percentage(const DSSummaryInfo&) const
{
    return 50.0;
}

// An empty list gives 0.0, which looks like a real result, so callers pass isEmpty along with it.
double DSPercentileSummary::result(const DSSummaryInfo& info) const
{
    const DSCountedValueList* list = getList();
    const uint64_t total = list ? list->getTotalCount() : 0;
    if (total == 0)
        return 0.0;
    const double n = static_cast<double>(total);
    // The position counts from 1 among all occurrences and is held within 1 to n. For n = 4, 50
    // percent gives 2.5, 90 percent gives 4.5 and is cut to 4, and 10 percent gives 0.5 and is
    // raised to 1.
    double position = (n + 1.0) * (percentage(info) / 100.0);
    if (position > n)
        position = n;
    else if (position < 1.0)
        position = 1.0;
    const auto k = static_cast<uint64_t>(position);
    uint64_t running = 0;
    for (int32_t i = 0; i < list->getSize(); ++i) {
        running += list->getAt(i)->getCount();
        if (running < k)
            continue;
        const double value = list->getAt(i)->getValue()->getNumber();
        // For 10, 20, 30, 40 at position 2.5, k is 2 and running is 2 at the value 20, so the
        // result is the mean of 20 and 30, 25. For 10 three times and 20 once, running is already
        // 3 at 10; both neighbours are 10 and no mean is needed. The last test keeps i + 1 inside
        // the list.
        if (position == std::floor(position) || running > k || i + 1 >= list->getSize())
            return value;
        // Between two neighbours: their mean, whatever the fraction.
        return (value + list->getAt(i + 1)->getValue()->getNumber()) * 0.5;
    }
    return 0.0;
}

uint32_t DSPercentileSummary::getResult(const DSSummaryInfo& info, void*& result, bool& isZero)
{
    // The parameter named result hides the method, hence the explicit this.
    return numericResult(isEmpty(), this->result(info), result, isZero);
}

int32_t DSPercentileSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    const auto& percentile = static_cast<const DSPercentileSummary&>(other);
    return compareNumbers(isEmpty(), result(info), percentile.isEmpty(), percentile.result(info));
}

uint32_t DSPercentileSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    return numericResultValue(info, isEmpty(), result(info), value);
}

// ---- mode and Nth most frequent ----

uint32_t DSNthMostFrequentSummary::rank(const DSSummaryInfo& info) const
{
    return info.getOperationParameter();
}

uint32_t DSModeSummary::rank(const DSSummaryInfo&) const
{
    return 1;
}

// Null with failed false means there is no such rank: no list, rank 0, or fewer different elements
// than n. The values 5, 5, 7 make two elements, so rank 3 has no result. Only a failed sort sets
// failed.
const DSCountedValue* DSNthMostFrequentSummary::resultElement(const DSSummaryInfo& info, bool& failed) const
{
    failed = false;
    const DSCountedValueList* list = getList();
    const uint32_t n = rank(info);
    if (!list || n == 0 || static_cast<uint32_t>(list->getSize()) < n)
        return nullptr;
    if (n == 1) {
        // The largest count; on equal counts the first, the smallest value.
        const DSCountedValue* best = list->getAt(0);
        // Rank 1 needs no sorted list and so no memory. The strict comparison keeps the earlier
        // element on a tie: with counts 2, 3, 3 for 5, 7, 9 the result is 7.
        for (int32_t i = 1; i < list->getSize(); ++i) {
            if (list->getAt(i)->getCount() > best->getCount())
                best = list->getAt(i);
        }
        return best;
    }
    DSFrequencySortedValueList sorted;
    if (!sorted.build(*list, n)) {
        failed = true;
        return nullptr;
    }
    return sorted.getAt(static_cast<int32_t>(n - 1));
}

uint32_t DSNthMostFrequentSummary::getResult(const DSSummaryInfo& info, void*& result, bool& isZero)
{
    bool failed = false;
    const DSCountedValue* element = resultElement(info, failed);
    if (failed)
        return ReportError(Status::MemoryFull);
    return copyListValue(element, result, isZero);
}

// Compares the values found at the rank, not how often they occur.
int32_t DSNthMostFrequentSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    bool failed = false;
    const DSCountedValue* mine = resultElement(info, failed);
    const DSCountedValue* theirs = static_cast<const DSNthMostFrequentSummary&>(other).resultElement(info, failed);
    return compareElements(mine, theirs);
}

uint32_t DSNthMostFrequentSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    bool failed = false;
    const DSCountedValue* element = resultElement(info, failed);
    value = nullptr;
    if (failed)
        return ReportError(Status::MemoryFull);
    // Without an element the call succeeds and value stays null.
    return element ? MakeSummaryResultValue(info, element->getValue()->getData(), value) : Status::Ok;
}

// ---- Nth largest and smallest ----

uint32_t DSNthLargestSmallestSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    if (!value)
        return Status::Ok;
    if (const uint32_t status = AddCountedValue(m_list, info, value, 1))
        return status;
    // Trimming after each value keeps the list from growing with the number of records. A
    // parameter of 0 skips it, since there is no Nth place to cut at.
    if (info.getOperationParameter() > 0)
        m_list.trimAfterCount(info.getOperationParameter());
    return Status::Ok;
}

uint32_t DSNthLargestSmallestSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    const DSCountedValueListBase& list = static_cast<const DSNthLargestSmallestSummary&>(other).m_list;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        DSCountedValue* copy = list.getAt(i)->cloneWith(list.getAt(i)->getCount());
        if (!copy || !m_list.add(copy))
            return ReportError(Status::MemoryFull);
        // Trimmed inside the loop, so the list stays short while a long one is merged in.
        if (info.getOperationParameter() > 0)
            m_list.trimAfterCount(info.getOperationParameter());
    }
    return Status::Ok;
}

const DSCountedValue* DSNthLargestSmallestSummary::resultElement(const DSSummaryInfo& info) const
{
    return m_list.elementReachingCount(info.getOperationParameter());
}

uint32_t DSNthLargestSmallestSummary::getResult(const DSSummaryInfo& info, void*& result, bool& isZero)
{
    return copyListValue(resultElement(info), result, isZero);
}

// Tells only whether values are held; resultElement can be null all the same, and its callers
// handle that.
bool DSNthLargestSmallestSummary::isEmpty() const
{
    return m_list.getSize() == 0;
}

int32_t DSNthLargestSmallestSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    // The values are compared in ascending order for the Nth largest too, although its list runs
    // the other way.
    return compareElements(resultElement(info), static_cast<const DSNthLargestSmallestSummary&>(other).resultElement(info));
}

void DSNthLargestSmallestSummary::reset()
{
    m_list.clear();
}

uint32_t DSNthLargestSmallestSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    value = nullptr;
    const DSCountedValue* element = resultElement(info);
    return element ? MakeSummaryResultValue(info, element->getValue()->getData(), value) : Status::Ok;
}
