// Valid saved records made the input of what a report change left invalid:
// the filter, the sort, the totaller and the formula records are made again
// from them without reading the database.
#include "data/sources/DSDataSource.h"

#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRSortFieldInfo.h"
#include "data/state/DSReportState.h"
#include "data/view/DSDataView.h"
#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// What of one saved record the sort compares.
struct SortedRecord {
    // Position in the old saved records, by which the second pass reads the record again; row and
    // formula stay empty unless a sort is due.
    uint32_t index = 0;
    std::vector<uint8_t> row;
    std::vector<uint8_t> formula;
};

// A part begins with a bitmap of one presence bit per value, lowest bit first: value 10 is bit 2
// of byte 1, mask 4. A bit beyond the end of the part counts as null.
bool valuePresent(const std::vector<uint8_t>& part, uint16_t valueIndex)
{
    const size_t byte = valueIndex / 8u;
    return byte < part.size() && (part[byte] & (1u << (valueIndex % 8u))) != 0;
}

// The bytes of `key` in `part`; none outside it.
const uint8_t* keyBytes(const SRSortFieldInfo& key, const std::vector<uint8_t>& part, uint32_t width)
{
    // Testing the offset first keeps the subtraction from wrapping. With a part of 10 bytes and
    // offset 8, a width of 4 exceeds the 2 bytes left and gives null.
    if (key.offset > part.size() || width > part.size() - key.offset)
        return nullptr;
    return part.data() + key.offset;
}

template <typename T> int compareAs(const uint8_t* left, const uint8_t* right)
{
    // Copied out because a value may lie at an address not aligned for T.
    T a {};
    T b {};
    std::memcpy(&a, left, sizeof(T));
    std::memcpy(&b, right, sizeof(T));
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Orders by the numeric value of UTF-16 code units, without locale or case rules. A zero unit ends
// the text: "AB" against "ABC" differs at the third unit, 0 against 'C', and sorts first. An odd
// last byte of the width is ignored.
int compareText(const uint8_t* left, const uint8_t* right, uint32_t width)
{
    for (uint32_t at = 0; at + 2 <= width; at += 2) {
        char16_t a = 0;
        char16_t b = 0;
        std::memcpy(&a, left + at, 2);
        std::memcpy(&b, right + at, 2);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
    return 0;
}

// Nulls first; then by the key's type.
int compareKey(const SRSortFieldInfo& key, const SortedRecord& left, const SortedRecord& right)
{
    // The key's kind decides which half of the record holds the value, and the presence bit is
    // taken from that same half.
    const bool inFormula = key.kind == SRSortFieldInfo::PlacedByItem;
    const std::vector<uint8_t>& a = inFormula ? left.formula : left.row;
    const std::vector<uint8_t>& b = inFormula ? right.formula : right.row;
    const bool aPresent = valuePresent(a, key.value);
    const bool bPresent = valuePresent(b, key.value);
    // The caller negates the result for a descending key, so nulls come first in ascending order
    // and last in descending order.
    if (!aPresent || !bPresent)
        return aPresent == bPresent ? 0 : (aPresent ? 1 : -1);
    const int32_t type = static_cast<int32_t>(key.valueType);
    const uint32_t fixed = FixedValueSize(type);
    // Types without a fixed size, such as strings, take their width from the key.
    const uint32_t width = fixed ? fixed : key.length;
    const uint8_t* x = keyBytes(key, a, width);
    const uint8_t* y = keyBytes(key, b, width);
    // A value whose bytes fall outside its part sorts like a null, before one that can be read.
    if (!x || !y)
        return x == y ? 0 : (x ? 1 : -1);
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency:
        return compareAs<double>(x, y);
    case DSValueType::Int8:
        return compareAs<int8_t>(x, y);
    case DSValueType::UInt8:
        return compareAs<uint8_t>(x, y);
    case DSValueType::Int16:
        return compareAs<int16_t>(x, y);
    case DSValueType::UInt16:
    case DSValueType::Boolean:
        return compareAs<uint16_t>(x, y);
    case DSValueType::Int32:
    case DSValueType::Date:
    case DSValueType::Time:
        return compareAs<int32_t>(x, y);
    case DSValueType::UInt32:
        return compareAs<uint32_t>(x, y);
    case DSValueType::DateTime: {
        // The first four bytes decide; the second four count only when those are equal.
        const int order = compareAs<int32_t>(x, y);
        return order ? order : compareAs<int32_t>(x + 4, y + 4);
    }
    case DSValueType::String:
        return compareText(x, y, width);
    default:
        // Types not listed compare equal, which leaves the order to the next key or to the saved
        // order.
        return 0;
    }
}

} // namespace

// Works in two passes over the old records. The first evaluates the selection if the filter is
// invalid and collects the indexes that stay, with their sort bytes if a sort is due. The second
// reads those records in their final order, writes them to new saved records if any moved or
// dropped out, and feeds the totaller. It needs saved records and a reading.
uint32_t DSDataSource::rebuildFromSavedRecords(CSStatusSink* sink)
{
    DiagnosticLogger trace;
    trace.start(u"Rebuilding from saved records", 0);
    if (!m_savedRecords || !m_reading)
        return ReportError(Codes::FirstPassFailed, ReportError(Status::NotSupported));
    // The reading's own sort wins; the report state's is a fallback. With neither, or with no sort
    // fields, the saved order stands.
    const SRRecordSortInfo* sortInfo = m_reading->getSortInfo();
    if (!sortInfo && getReportState())
        sortInfo = &getReportState()->getSortInfo();
    const bool resort = !m_sortValid && sortInfo && !sortInfo->fields.empty();
    const bool refilter = !m_filterValid;
    // The records are made again here: an order or filter of the view over
    // them no longer holds.
    dropDataView();
    trace.writeBoolEntry(u"Sorting the saved records again", resort ? 1 : 0);
    trace.writeBoolEntry(u"Filtering the saved records again", refilter ? 1 : 0);

    // The records that stay, with what their sort compares.
    SRSavedRecords* source = m_savedRecords;
    // This reference keeps the old records readable in the second pass, after createSavedRecords()
    // has started new ones. The guard below gives it back on every return path.
    source->addRef();
    struct Release {
        SRSavedRecords* records;
        ~Release() { records->release(); }
    } release { source };
    const uint32_t count = m_recordsSaved;
    std::vector<SortedRecord> kept;
    // The vectors throw when memory runs out; the exception is turned into a status here because
    // callers expect one.
    try {
        kept.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (const uint32_t status = readSavedRecordFrom(*source, i, m_currentRecord))
                return ReportError(Codes::FirstPassFailed, status);
            bool passes = true;
            if (refilter) {
                if (const uint32_t status = m_reading->evaluateRecordSelection(m_currentRecord, true, passes))
                    return ReportError(Codes::RecordSelectionFailed, status);
            }
            if (passes) {
                SortedRecord record;
                record.index = i;
                // The bytes are copied because m_currentRecord is reused for the next record;
                // without a sort the index alone is enough.
                if (resort) {
                    const uint8_t* row = m_currentRecord.getRowBuffer();
                    const uint8_t* formula = m_currentRecord.getFormulaBuffer();
                    record.row.assign(row, row + m_currentRecord.getRowSize());
                    if (formula)
                        record.formula.assign(formula, formula + m_currentRecord.getFormulaSize());
                }
                kept.push_back(std::move(record));
            }
            m_currentRecord.reset();
        }
        if (resort) {
            // Stability matters: records with equal keys keep their saved order, so an already
            // sorted set is seen below as unmoved and is not written again.
            std::stable_sort(kept.begin(), kept.end(), [sortInfo](const SortedRecord& a, const SortedRecord& b) {
                for (const auto& key : sortInfo->fields) {
                    int order = compareKey(*key, a, b);
                    if (key->direction == SRSortFieldInfo::Descending)
                        order = -order;
                    if (order != 0)
                        return order < 0;
                }
                return false;
            });
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Codes::FirstPassFailed, ReportError(Status::MemoryFull));
    }
    // Nothing moved only if each index equals its position. Of 4 records, keeping 0, 2, 3 differs
    // in count; the order 1, 0, 2, 3 has the right count but differs at position 0.
    bool moved = kept.size() != count;
    for (size_t i = 0; i < kept.size() && !moved; ++i)
        moved = kept[i].index != i;

    // Written again when the records moved; the totaller fed in their new
    // order.
    if (moved) {
        releaseContextRecords();
        if (const uint32_t status = createSavedRecords())
            return ReportError(Codes::FirstPassFailed, status);
    }
    // The kept records are fed from the first again, so an existing totaller drops its working
    // state beforehand. There may still be none after makeTotallerIfNone(), hence the checks
    // further down.
    if (m_totaller)
        m_totaller->discardWorkingState();
    else if (const uint32_t status = makeTotallerIfNone())
        return ReportError(Codes::FirstPassFailed, status);
    for (size_t position = 0; position < kept.size(); ++position) {
        // Reads from the old records by the old index; m_savedRecords may by now be the new set
        // being filled.
        if (const uint32_t status = readSavedRecordFrom(*source, kept[position].index, m_currentRecord))
            return ReportError(Codes::FirstPassFailed, status);
        if (moved) {
            try {
                // The record takes its new index (its row is the data
                // source's own copy).
                uint8_t* row = m_currentRecord.getRowBuffer();
                // The last four bytes of a row hold the record's index: at position 3 a 40-byte
                // row gets 3 in bytes 36 to 39. A shorter row than four bytes is left alone.
                if (row && m_currentRecord.getRowSize() >= 4) {
                    const auto index = static_cast<uint32_t>(position);
                    std::memcpy(row + m_currentRecord.getRowSize() - 4, &index, 4);
                }
                const uint8_t* formula = m_currentRecord.getFormulaBuffer();
                m_databaseBuffer.assign(row, row + m_currentRecord.getRowSize());
                // Without a formula buffer both ends are null, which makes an empty range.
                m_formulaBuffer.assign(formula, formula ? formula + m_currentRecord.getFormulaSize() : formula);
            } catch (const std::bad_alloc&) {
                return ReportError(Codes::FirstPassFailed, ReportError(Status::MemoryFull));
            }
            if (const uint32_t status = saveCurrentRecord())
                return status;
        }
        if (m_totaller) {
            if (const uint32_t status = m_totaller->accumulateRecord(m_currentRecord))
                return ReportError(Codes::TotallerFeedFailed, status);
        }
        m_currentRecord.reset();
    }
    if (moved) {
        if (const uint32_t status = m_savedRecords->finishFirstPass())
            return ReportError(Codes::FirstPassFailed, status);
        finishBurstingIndexes();
    }
    if (m_totaller) {
        if (const uint32_t status = m_totaller->finishPass(sink))
            return ReportError(Codes::FirstPassFailed, status);
    }
    // What was kept passes the selection now.
    if (refilter)
        rememberSavedSelection();
    // The counts and flags change here, once each step has succeeded; a failure above returns
    // before any of these assignments.
    m_recordsSaved = static_cast<uint32_t>(kept.size());
    m_recordsSelected = m_recordsSaved;
    m_sortValid = 1;
    m_filterValid = 1;
    m_formulasValid = 1;
    m_totallerValid = m_totaller ? 1 : 0;
    m_endOfRecords = 1;
    trace.writeNumberEntry(u"Records kept", static_cast<int32_t>(m_recordsSaved));
    return Status::Ok;
}

// Runs recycle() from the first saved record. The view's batches must be built beforehand, since
// they place the records for that pass.
uint32_t DSDataSource::recomputeFormulaRecords(CSStatusSink* sink)
{
    DiagnosticLogger trace;
    trace.start(u"Computing the formula records again", 0);
    trace.writeNumberEntry(u"Saved records", static_cast<int32_t>(m_savedRecords ? m_savedRecords->getRecordCount() : 0));
    // One pass over every saved record, from the first, placed by the
    // view's batches.
    DSDataView* view = makeDataView();
    if (!view)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = view->buildBatchViews())
        return status;
    // Both are reset before the pass: a position left from earlier reading would skip the records
    // before it.
    m_inputPosition = 0;
    m_buildFilterInSeparatePass = 0;
    if (const uint32_t status = recycle(sink, 0, nullptr))
        return status;
    // Once the pass has made the formula records valid, reading starts over at the first record;
    // otherwise the position stays where the pass left it.
    if (m_formulasValid)
        m_inputPosition = 0;
    return Status::Ok;
}
