// Range trees answered from the bursting indexes.
#include "data/bursting/BurstingFieldRangeTree.h"

#include "data/bursting/SRBurstingIndexManager.h"
#include "data/bursting/SRFieldBurstingIndex.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

namespace Kind = FieldRangeNodeKind;
namespace Op = FieldRangeOperator;

// One end of a range over the index's values.
struct RangeEnd {
    // An open end sets no bound on its side, and its value is then not read. A new pair is open on
    // both sides, so an operator such as "less than" fills in just the end it bounds.
    bool open = true;
    bool inclusive = true;
    SRBurstingValue value;
};

// Both ends are in the index's stored form; computeValuePairs turns the pair into a run of
// distinct-value positions.
struct RangePair {
    RangeEnd lower;
    RangeEnd upper;
};

// The byte count comes from T, so the caller picks T to fit the field's type: an int16_t end takes
// two bytes.
template <typename T>
void putRaw(SRBurstingValue& value, T raw)
{
    value.isNull = false;
    value.bytes.resize(sizeof(T));
    std::memcpy(value.bytes.data(), &raw, sizeof(T));
}

// Rounds the constant inward to a whole number: up for a lower end, down for an upper one.
// "Greater than 2.5" becomes 3 inclusive, because 3 itself meets the condition; "equal to 2.5"
// becomes lower 3 and upper 2, which later yields no positions. False for an infinity or NaN.
template <typename T>
bool integerEnd(double number, bool lower, RangeEnd& end, bool& empty)
{
    const double min = static_cast<double>(std::numeric_limits<T>::min());
    const double max = static_cast<double>(std::numeric_limits<T>::max());
    if (!std::isfinite(number))
        return false;
    double whole = lower ? std::ceil(number) : std::floor(number);
    if (whole != number)
        end.inclusive = true;
    // On an unsigned byte "at least 300" can match nothing, so the end is empty, while "at least
    // -5" excludes nothing and ends up open further down. These checks must come before the cast,
    // since converting a double outside the range of T is undefined.
    if (lower && whole > max) {
        empty = true;
        return true;
    }
    if (!lower && whole < min) {
        empty = true;
        return true;
    }
    if (whole < min || whole > max) {
        // Beyond the type on the side that holds every value: no bound.
        end.open = true;
        return true;
    }
    putRaw(end.value, static_cast<T>(whole));
    return true;
}

// The stored form of a range constant for a field of `type`: false when
// the two cannot be compared by their stored forms. `empty` tells that the
// end excludes every value (an integer bound beyond the type).
bool toStoredEnd(const FieldRangeValue& source, int32_t type, bool lower, RangeEnd& end, bool& empty)
{
    end = RangeEnd();
    empty = false;
    if (source.isOpen())
        return true;
    end.open = false;
    end.inclusive = source.inclusive;
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        if (source.kind != FieldRangeValue::Number)
            return false;
        switch (type) {
        case 0:
            return integerEnd<int8_t>(source.number, lower, end, empty);
        case 1:
            return integerEnd<uint8_t>(source.number, lower, end, empty);
        case 2:
            return integerEnd<int16_t>(source.number, lower, end, empty);
        case 3:
            return integerEnd<uint16_t>(source.number, lower, end, empty);
        case 4:
            return integerEnd<int32_t>(source.number, lower, end, empty);
        default:
            return integerEnd<uint32_t>(source.number, lower, end, empty);
        }
    }
    case 6:
    case 7:
        if (source.kind != FieldRangeValue::Number || !std::isfinite(source.number))
            return false;
        // Numbers and currency amounts are stored as hundredths.
        putRaw(end.value, source.number * 100.0);
        return true;
    case 9:
        if (source.kind != FieldRangeValue::Date)
            return false;
        putRaw(end.value, static_cast<int32_t>(source.words[0]));
        return true;
    case 10:
        if (source.kind != FieldRangeValue::Time)
            return false;
        putRaw(end.value, static_cast<int32_t>(source.words[0]));
        return true;
    case 15: {
        if (source.kind != FieldRangeValue::DateTime && source.kind != FieldRangeValue::Date)
            return false;
        // A plain date compared with a date-time field gets a zero second word, so both kinds of
        // constant fill the same eight bytes.
        const uint32_t words[2] = {source.words[0], source.kind == FieldRangeValue::DateTime ? source.words[1] : 0};
        end.value.isNull = false;
        end.value.bytes.resize(8);
        std::memcpy(end.value.bytes.data(), words, 8);
        return true;
    }
    case 11: {
        if (source.kind != FieldRangeValue::String)
            return false;
        const char16_t* text = source.text.GetString();
        const size_t length = static_cast<size_t>(source.text.GetLength());
        end.value.isNull = false;
        // The zero fill supplies the two-byte terminator, as the copy below brings only the text:
        // "AB" takes six bytes, four of text and two of zeros.
        end.value.bytes.assign(length * 2 + 2, 0);
        std::memcpy(end.value.bytes.data(), text, length * 2);
        return true;
    }
    default:
        // Booleans may be stored as any non-zero word for true, which the
        // index keeps apart; they, memos and the rest are tested record by
        // record.
        return false;
    }
}

// The positive pairs of a range and whether it is negated; false when the
// operator has no index form.
bool positivePairs(const FieldRange& range, int32_t type, std::vector<RangePair>& pairs, bool& nullOnly,
    bool& unusable)
{
    const std::vector<FieldRangeValue>& values = range.getValues();
    nullOnly = false;
    unusable = false;
    auto single = [&](const FieldRangeValue& value, bool asLower, bool asUpper) {
        RangePair pair;
        bool emptyLower = false;
        bool emptyUpper = false;
        if (asLower && !toStoredEnd(value, type, true, pair.lower, emptyLower))
            return false;
        if (asUpper && !toStoredEnd(value, type, false, pair.upper, emptyUpper))
            return false;
        // An end that excludes all values adds no pair but still counts as success, so "equal to
        // 300" on an unsigned byte is answered from the index as selecting nothing. Returning
        // false would leave the range without an index answer.
        if (!emptyLower && !emptyUpper)
            pairs.push_back(std::move(pair));
        return true;
    };
    auto between = [&](const FieldRangeValue& start, const FieldRangeValue& end) {
        RangePair pair;
        bool emptyLower = false;
        bool emptyUpper = false;
        if (!toStoredEnd(start, type, true, pair.lower, emptyLower) || !toStoredEnd(end, type, false, pair.upper, emptyUpper))
            return false;
        if (!emptyLower && !emptyUpper)
            pairs.push_back(std::move(pair));
        return true;
    };
    // A value taken from a field can differ from record to record, so it has no fixed position in
    // the index.
    for (const FieldRangeValue& value : values)
        if (value.kind == FieldRangeValue::Field)
            return false;
    // A backwards pair on a time field runs across midnight; the index's
    // order cannot express it.
    if (type == 10 && Op::takesPairs(range.getOperator()))
        for (size_t i = 0; i + 1 < values.size(); i += 2) {
            int order = 0;
            if (!values[i].isOpen() && !values[i + 1].isOpen() && CompareFieldRangeValues(values[i], values[i + 1], order)
                && order > 0)
                return false;
        }
    // A negative operator gets the pairs of its positive counterpart: "not equal to 5" yields the
    // pair 5 to 5, and evaluateNode inverts the selected records afterwards.
    switch (range.getOperator()) {
    case Op::EqualTo:
    case Op::NotEqualTo:
        return values.size() == 1 && single(values[0], true, true);
    case Op::LessThan:
    case Op::LessOrEqual: {
        if (values.size() != 1)
            return false;
        // Copied because the operator, not the constant, decides whether the end belongs to the
        // range.
        FieldRangeValue value = values[0];
        value.inclusive = range.getOperator() == Op::LessOrEqual;
        return single(value, false, true);
    }
    case Op::GreaterThan:
    case Op::GreaterOrEqual: {
        if (values.size() != 1)
            return false;
        FieldRangeValue value = values[0];
        value.inclusive = range.getOperator() == Op::GreaterOrEqual;
        return single(value, true, false);
    }
    case Op::OneOf:
    case Op::NoneOf:
        for (const FieldRangeValue& value : values) {
            // Each listed value serves as both ends of its pair. If it were exclusive, the run
            // would start after the value and stop before it, and so select nothing.
            FieldRangeValue inclusive = value;
            inclusive.inclusive = true;
            if (!single(inclusive, true, true))
                return false;
        }
        return true;
    case Op::Between:
    case Op::NotBetween:
    case Op::InRanges:
    case Op::NotInRanges:
        if (values.size() % 2 != 0)
            return false;
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            if (!between(values[i], values[i + 1]))
                return false;
        return true;
    case Op::IsNull:
    case Op::IsNotNull:
        // Null is no constant with a stored form, so no pair is made; computeValuePairs adds the
        // null position itself.
        nullOnly = true;
        return true;
    default:
        unusable = true;
        return false;
    }
}

void setRecords(uint8_t* batchBits, uint32_t count)
{
    // The cap keeps a large count from running into the next batch's bytes. Ten records set the
    // first byte to 0xFF and the second to 0x03.
    for (uint32_t r = 0; r < count && r < SRBursting::RecordsPerBatch; ++r)
        batchBits[r / 8] = static_cast<uint8_t>(batchBits[r / 8] | (1u << (r % 8)));
}

} // namespace

// The batch count is widened before the multiplication because the product soon passes 16 bits:
// 1000 batches of 125 bytes take 125000.
BurstingFieldRangeTree::BurstingFieldRangeTree(SRBurstingIndexManager* manager, uint16_t batchCount, bool anyField,
    uint32_t savedRecordCount)
    : FieldRangeTree(GeneralMode), m_manager(manager), m_batchCount(batchCount), m_anyField(anyField),
      m_savedRecordCount(savedRecordCount), m_bitmapSize(SRBursting::BitmapBytes * uint32_t{batchCount})
{
}

BurstingFieldRangeTree::~BurstingFieldRangeTree() = default;

// convertLeaves keeps the answer in the leaf, and evaluateNode inverts the records of a leaf so
// marked. An operator missed here would select just the records it is meant to exclude.
bool BurstingFieldRangeTree::isNegativeOperator(int32_t op)
{
    switch (op) {
    case 2:
    case 8:
    case 10:
    case 12:
    case 18:
    case 20:
    case 22:
    case 24:
    case 27:
        return true;
    default:
        return false;
    }
}

uint32_t BurstingFieldRangeTree::buildFromFormula(const FLParseTreeNode* root, bool& expressesFully)
{
    // Leaves are keyed by node address, and a new node may get the address of a freed one, so the
    // map is emptied before the tree changes.
    m_leaves.clear();
    m_pruned = 0;
    m_unanswerable = false;
    if (const uint32_t status = buildFromParseTree(root, expressesFully))
        return status;
    m_incomplete = !expressesFully;
    return updateFilterFromBurstingIndex();
}

// Only takes the tree over. The caller still has to run updateFilterFromBurstingIndex, and must
// call markIncomplete after this method, which clears that flag.
void BurstingFieldRangeTree::setRoot(FieldRangeNodePtr root)
{
    m_leaves.clear();
    m_pruned = 0;
    m_unanswerable = false;
    m_incomplete = false;
    m_root = std::move(root);
}

const BurstingFieldRangeTree::ValuePairs* BurstingFieldRangeTree::getValuePairs(const FieldRangeNode* node) const
{
    // The pointer leads into m_leaves, so it must not be used once the tree is rebuilt or
    // replaced.
    auto found = m_leaves.find(node);
    return found == m_leaves.end() ? nullptr : &found->second.pairs;
}

// Looks up both ends of each pair and records the run of positions between them, first and last
// included. With the values null, 10, 20, 30 at positions 0 to 3, "above 10, up to 25" finds 10 at
// 1 and starts at 2; 25 is absent and would go in at 3, so the run ends at 2. The pair (2, 2) is
// the value 20.
uint32_t BurstingFieldRangeTree::computeValuePairs(const FieldRange& range, SRFieldBurstingIndex& index,
    uint32_t savedRecordCount, ValuePairs& pairs, bool& usable)
{
    pairs.clear();
    usable = false;
    const int32_t op = range.getOperator();
    if (op < 0 || op > Op::Last)
        return ReportError(Status::NotSupported);
    std::vector<RangePair> ranges;
    bool nullOnly = false;
    bool unusable = false;
    // A range without an index form is no error: usable stays false and the leaf remains an
    // ordinary range.
    if (!positivePairs(range, index.getValueType(), ranges, nullOnly, unusable))
        return Status::Ok;
    const uint32_t n = index.getDistinctValueCount();
    try {
        if (nullOnly) {
            // Null, when the index has it, sits at position 0. For the same reason a range with an
            // open lower end starts at 1 below, so that "less than 5" does not select null.
            if (index.hasNull() && n > 0)
                pairs.emplace_back(0u, 0u);
        }
        for (const RangePair& pair : ranges) {
            uint32_t lo = 0;
            bool lowerFound = false;
            if (pair.lower.open) {
                lo = index.hasNull() ? 1 : 0;
            } else {
                uint32_t position = 0;
                if (const uint32_t status = index.findValue(pair.lower.value, position, lowerFound))
                    return status;
                lo = position + (lowerFound && !pair.lower.inclusive ? 1 : 0);
            }
            if (lo >= n)
                continue;
            // Signed and wider than a position, because an upper end below the first value gives
            // position 0 minus 1. That -1 then fails the test against lo and no pair is added.
            int64_t hi = 0;
            if (pair.upper.open) {
                hi = static_cast<int64_t>(n) - 1;
            } else if (lowerFound && pair.lower.inclusive && pair.upper.inclusive
                && index.compareValues(pair.lower.value, pair.upper.value) == 0) {
                // A single value, as in "equal to", needs no second search.
                hi = lo;
            } else {
                uint32_t position = 0;
                bool found = false;
                if (const uint32_t status = index.findValue(pair.upper.value, position, found))
                    return status;
                hi = found && pair.upper.inclusive ? int64_t{position} : int64_t{position} - 1;
            }
            if (hi >= static_cast<int64_t>(lo))
                pairs.emplace_back(lo, static_cast<uint32_t>(hi));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    uint64_t selected = 0;
    // Both ends count, so (2, 4) is three values. A value listed twice is counted twice here,
    // though it does no harm to the bitmap, where its records are merged with "or". The 64-bit sum
    // keeps the multiplication below from overflowing.
    for (const auto& [lo, hi] : pairs)
        selected += uint64_t{hi} - lo + 1;
    // With 600 values the product is 19800: the range is given up for 10000 saved records but kept
    // for 20000. Up to 500 values are kept whatever the record count.
    if (selected > MaxCheapValues && selected * ScanFactor > savedRecordCount) {
        pairs.clear();
        return Status::Ok;
    }
    usable = true;
    return Status::Ok;
}

// Walks the "and" and "or" groups down to their range leaves. A leaf that cannot be converted
// keeps its kind, and prune decides afterwards what becomes of it.
uint32_t BurstingFieldRangeTree::convertLeaves(FieldRangeNode* node)
{
    if (!node)
        return ReportError(Status::NotSupported);
    if (node->kind == Kind::And || node->kind == Kind::Or) {
        for (auto& child : node->children)
            if (const uint32_t status = convertLeaves(child.get()))
                return status;
        return Status::Ok;
    }
    if (node->kind != Kind::Range || !node->range || !m_manager)
        return Status::Ok;
    SRFieldBurstingIndex* index = m_manager->findIndex(node->range->getField());
    if (!index)
        return Status::Ok;
    if (!index->isUsable()) {
        // The index lost records while it was built: the selection must be
        // evaluated.
        m_unanswerable = true;
        return Status::Ok;
    }
    LeafInfo info;
    bool usable = false;
    if (const uint32_t status = computeValuePairs(*node->range, *index, m_savedRecordCount, info.pairs, usable))
        return status;
    if (m_log)
        m_log->writeEntry(CString(u"Determine if bursting used"),
            node->range->getField()->getName() + (usable ? u": TRUE" : u": FALSE"));
    if (!usable)
        return Status::Ok;
    info.index = index;
    info.negative = isNegativeOperator(node->range->getOperator());
    try {
        // The leaf is stored before the node's kind changes, so a node does not become an indexed
        // range without its pairs when memory runs out.
        m_leaves[node] = std::move(info);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    node->kind = IndexedRangeKind;
    return Status::Ok;
}

bool BurstingFieldRangeTree::isFullyIndexed(const FieldRangeNode* node) const
{
    if (!node)
        return false;
    switch (node->kind) {
    case Kind::And:
    case Kind::Or:
        return std::all_of(node->children.begin(), node->children.end(),
            [this](const FieldRangeNodePtr& child) { return isFullyIndexed(child.get()); });
    case Kind::Range:
        // Asks only whether the field has an index, not whether this range could use it. A range
        // too costly for its index passes here and is dropped by prune one by one.
        return m_anyField || (node->range && m_manager && m_manager->findIndex(node->range->getField()));
    case IndexedRangeKind:
        return m_leaves.count(node) != 0;
    default:
        return false;
    }
}

// Decides through `keep` whether the parent retains the node, and notes in m_pruned that the
// result has become wider than the ranges. The parent does the removing, so the node is still
// alive when this returns.
uint32_t BurstingFieldRangeTree::prune(FieldRangeNode* node, const FieldRangeNode* parent, bool& keep)
{
    keep = false;
    if (!node)
        return ReportError(Status::NotSupported);
    // The root is trimmed child by child, but a lower group with an unindexed field is dropped
    // whole. In "a and (b or c)" with only c unindexed, the "or" group goes and a stays: a
    // superset, since an "and" that loses a condition selects more.
    if ((node->kind == Kind::And || node->kind == Kind::Or) && (!parent || isFullyIndexed(node))) {
        std::vector<FieldRangeNodePtr> kept;
        for (auto& child : node->children) {
            bool keepChild = false;
            if (const uint32_t status = prune(child.get(), node, keepChild))
                return status;
            if (keepChild) {
                kept.push_back(std::move(child));
            } else {
                // Must come before the children are replaced below, which frees the dropped nodes
                // and would leave their addresses behind in m_leaves.
                forgetNode(child.get());
                // What is left of an "or" selects too few records.
                if (node->kind == Kind::Or)
                    m_unanswerable = true;
            }
        }
        node->children = std::move(kept);
        keep = !node->children.empty();
        return Status::Ok;
    }
    if (node->kind == Kind::Range && m_anyField) {
        // Kept, but it selects every record: the answer is a superset.
        m_pruned = 1;
        keep = true;
        return Status::Ok;
    }
    if (node->kind == IndexedRangeKind && m_leaves.count(node)) {
        keep = true;
        return Status::Ok;
    }
    // Reached by ranges the index could not answer, by groups that are not fully indexed and by
    // other kinds of node; `keep` is still false.
    m_pruned = 1;
    return Status::Ok;
}

void BurstingFieldRangeTree::forgetNode(const FieldRangeNode* node)
{
    if (!node)
        return;
    m_leaves.erase(node);
    for (const auto& child : node->children)
        forgetNode(child.get());
}

// Conversion has to run first, because prune keeps a leaf by its new kind. Without a root there is
// nothing to do, and getFilterState then answers 3.
uint32_t BurstingFieldRangeTree::updateFilterFromBurstingIndex()
{
    if (!m_root)
        return Status::Ok;
    DiagnosticLogger log;
    log.start(CString(u"Update filter from bursting index."), 0);
    // Points at a local object, so it is cleared straight after the conversion, before a failure
    // can return.
    m_log = &log;
    const uint32_t converted = convertLeaves(m_root.get());
    m_log = nullptr;
    if (converted != Status::Ok)
        return converted;
    bool keep = false;
    if (const uint32_t status = prune(m_root.get(), nullptr, keep))
        return status;
    // With nothing left, the root goes too: the state becomes 3, and evaluate without a node gives
    // a bitmap of set bits.
    if (!keep) {
        forgetNode(m_root.get());
        m_root.reset();
        m_pruned = 1;
    }
    return Status::Ok;
}

// Meaningful once the tree has been trimmed. The order of the tests matters: a missing root or a
// damaged "or" outweighs the rest, and an incomplete tree must be caught before the exact answer 0
// can be given.
uint16_t BurstingFieldRangeTree::getFilterState() const
{
    if (!m_root || m_unanswerable)
        return 3;
    // What is left of an "or" of a wider selection says nothing of it.
    if (m_incomplete)
        return m_pruned && m_root->kind == Kind::Or ? 3 : 1;
    if (!m_pruned)
        return 0;
    if (m_root->kind == Kind::And)
        return 1;
    // An "or" that lost a child has already answered 3. This is an "or" that only grew wider,
    // through a range kept under the any-field flag or a condition dropped from an "and" inside
    // it.
    if (m_root->kind == Kind::Or)
        return 2;
    // A lone range kept under the any-field flag selects all records, which narrows nothing.
    return 3;
}

// Fills `out` with one bit per record for the subtree, recursively: groups combine the bitmaps of
// their children, and an indexed leaf merges the records of its values.
uint32_t BurstingFieldRangeTree::evaluateNode(const FieldRangeNode& node, const std::vector<uint32_t>& recordCounts,
    std::vector<uint8_t>& out)
{
    const size_t size = m_bitmapSize;
    try {
        out.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Batches without a record count are left out, so their bits stay zero.
    const size_t batches = std::min<size_t>(m_batchCount, recordCounts.size());
    switch (node.kind) {
    case Kind::And:
    case Kind::Or: {
        bool first = true;
        for (const auto& child : node.children) {
            std::vector<uint8_t> part;
            if (const uint32_t status = evaluateNode(*child, recordCounts, part))
                return status;
            if (part.size() != size)
                return ReportError(Status::MemoryFull);
            for (size_t i = 0; i < size; ++i) {
                // The first child's bits are copied, since an "and" with the zeroed buffer would
                // stay empty. A group without children selects nothing.
                if (first)
                    out[i] = part[i];
                else if (node.kind == Kind::And)
                    out[i] = static_cast<uint8_t>(out[i] & part[i]);
                else
                    out[i] = static_cast<uint8_t>(out[i] | part[i]);
            }
            first = false;
        }
        return Status::Ok;
    }
    case Kind::Range:
        // Only under the any-field flag: the field has no index, and the
        // leaf cannot tell which records it selects, so it selects all of
        // them and the caller's test of the selection decides.
        for (size_t b = 0; b < batches; ++b)
            setRecords(out.data() + b * SRBursting::BitmapBytes, recordCounts[b]);
        return Status::Ok;
    case IndexedRangeKind:
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    auto found = m_leaves.find(&node);
    // The index is checked again because it belongs to the manager and may have changed since the
    // conversion.
    if (found == m_leaves.end() || !found->second.index || !found->second.index->isUsable())
        return ReportError(Status::NotSupported);
    const LeafInfo& leaf = found->second;
    SRFieldBurstingIndex& index = *leaf.index;
    // Both positions are included. Overlapping pairs are harmless, as setting a bit twice changes
    // nothing.
    for (const auto& [lo, hi] : leaf.pairs) {
        for (uint32_t v = lo; v <= hi; ++v) {
            const SRBatchBurstingIndexList* entries = nullptr;
            if (const uint32_t status = index.getEntries(v, entries))
                return status;
            if (!entries)
                continue;
            // The batch test keeps an entry from writing past the buffer when the index knows more
            // batches than the caller counted.
            for (const auto& entry : *entries)
                if (entry->getBatchNumber() < batches)
                    entry->orInto(out.data() + size_t{entry->getBatchNumber()} * SRBursting::BitmapBytes);
        }
    }
    if (!leaf.negative)
        return Status::Ok;
    // A negated list excludes the null value as well (only "is not null"
    // is the plain complement of its positive set).
    const bool dropNull = node.range && node.range->getOperator() != Op::IsNotNull && index.hasNull()
        && index.getDistinctValueCount() > 0;
    // Null's records are added before the inversion so that the inversion removes them. For "not
    // equal to 10" over null, 10 and 20, the bits of 10 and null are set, and inverting leaves the
    // records of 20.
    if (dropNull) {
        const SRBatchBurstingIndexList* entries = nullptr;
        if (const uint32_t status = index.getEntries(0, entries))
            return status;
        if (entries)
            for (const auto& entry : *entries)
                if (entry->getBatchNumber() < batches)
                    entry->orInto(out.data() + size_t{entry->getBatchNumber()} * SRBursting::BitmapBytes);
    }
    // Only bits that stand for records are inverted, or the unused rest of a batch would turn into
    // selected records.
    for (size_t b = 0; b < batches; ++b) {
        const uint32_t count = std::min(recordCounts[b], SRBursting::RecordsPerBatch);
        uint8_t* bits = out.data() + b * SRBursting::BitmapBytes;
        const uint32_t bytes = (count + 7) / 8;
        for (uint32_t i = 0; i < bytes; ++i)
            bits[i] = static_cast<uint8_t>(~bits[i]);
        // Clears the bits after the last record in a partly used byte. With 12 records two bytes
        // are inverted and the second is masked with 0x0F. An empty batch skips this, so bits[-1]
        // is not touched.
        if (count % 8 != 0)
            bits[bytes - 1] = static_cast<uint8_t>(bits[bytes - 1] & ((1u << (count % 8)) - 1));
    }
    return Status::Ok;
}

// A given node must belong to this tree, because an indexed leaf is found by its address; an
// unknown one fails with NotSupported.
uint32_t BurstingFieldRangeTree::evaluate(const uint8_t*& bitmap, const std::vector<uint32_t>& recordCounts,
    const FieldRangeNode* node)
{
    bitmap = nullptr;
    if (!node && !m_root) {
        try {
            // Sets the bits beyond each batch's record count as well, so the caller must stop at
            // its own counts.
            m_bitmap.assign(m_bitmapSize, uint8_t{0xFF});
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        bitmap = m_bitmap.data();
        return Status::Ok;
    }
    std::vector<uint8_t> result;
    if (const uint32_t status = evaluateNode(node ? *node : *m_root, recordCounts, result))
        return status;
    // The new bitmap replaces the old one only after the whole evaluation has succeeded; from then
    // on pointers from an earlier call are invalid.
    m_bitmap = std::move(result);
    bitmap = m_bitmap.data();
    return Status::Ok;
}
