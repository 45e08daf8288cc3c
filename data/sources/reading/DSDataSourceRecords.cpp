// The record loop of a reading data source's first pass: fetching each
// record from the query (or making dummy values), its memo values and
// recurring formulas, the selection, the totaller, the alerts, the saved
// records and the limits; and the query opened and closed around it.
#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"

#include "data/older/DSOldSavedData.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/records/DSMemoValue.h"
#include "data/saved/SRRecordStore.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/reading/DSLentPlacing.h"
#include "data/sources/reading/DSReadingLimits.h"
#include "data/sources/reading/DSReportReading.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/utilities/CSStatusSink.h"
#include "report/alerts/RDReportAlert.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

namespace {

// Values of these three types do not go into the record buffer with the others:
// generateDummyRecord and collectSpilledValues skip them, and readMemoValues makes a memo value
// for each instead.
bool isMemoType(int32_t type)
{
    return type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo || type == DSValueType::Blob;
}

// Writes the number low byte first, one byte at a time, so the address needs no alignment. The
// callers rely on this: the long value mark goes two bytes into a field's place, and the saved
// number goes at the end of a buffer of any length.
void putDword(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

// A memo value of `field` holding `bytes` (with room for a terminator),
// keyed by the field's number; none when memory runs out. A record finds
// its memo and BLOB values by their field.
// Gives `value` a copy of the `size` bytes at `bytes`, terminated; false
// when memory is short.
bool holdCopy(DSMemoValue& value, const uint8_t* bytes, uint32_t size)
{
    void* held = nullptr;
    // The two extra bytes hold one zero UTF-16 unit, so even a value of size 0 gets a buffer that
    // can be read as an empty text. The size stored with the value leaves the terminator out: 10
    // bytes of text take a buffer of 12 and report 10.
    if (!AllocateValueBuffer(held, size + 2, nullptr))
        return false;
    if (size > 0)
        std::memcpy(held, bytes, size);
    std::memset(static_cast<uint8_t*>(held) + size, 0, 2);
    value.setValueSize(size);
    value.setValue(held, 2);
    return true;
}

// The caller owns the result until a memo list's add accepts it, and deletes it when add fails.
// `bytes` may be null when `size` is 0, since holdCopy then copies nothing.
DSMemoValue* makeMemoValue(const DSReadingField& field, const uint8_t* bytes, uint32_t size)
{
    auto* value = new (std::nothrow) DSMemoValue(field.definition);
    if (!value)
        return nullptr;
    if (!holdCopy(*value, bytes, size)) {
        delete value;
        return nullptr;
    }
    // longValueOf narrows the field number with the same cast before comparing, so both places
    // must change together or a record's long texts will no longer be found.
    value->setMemoIndex(static_cast<int16_t>(field.fieldNumber));
    value->setRecordOffset(field.offset);
    return value;
}

// The memo value of `memos` that holds the text of `field` beside its
// record; none when the text is in the record.
DSMemoValue* longValueOf(const DSReadingField& field, DSMemoValCollection& memos)
{
    // Definition, field number and offset must all agree for a match. The search does not stop at
    // the first one, so when a list holds two values for a field, the one added last is returned.
    DSMemoValue* found = nullptr;
    for (int32_t i = 0; i < memos.getSize(); ++i) {
        DSMemoValue* memo = memos.getAt(i);
        if (memo && memo->getFieldDefinition() == field.definition
            && memo->getMemoIndex() == static_cast<int16_t>(field.fieldNumber) && memo->getRecordOffset() == field.offset)
            found = memo;
    }
    return found;
}

// The long texts of `fields` that stand beside the record in `memos`, to be
// spilled with their record part.
void collectSpilledValues(const std::vector<DSReadingField>& fields, DSMemoValCollection& memos,
    std::vector<SRSpilledValue>& spilled)
{
    for (const DSReadingField& field : fields) {
        if (isMemoType(field.valueType))
            continue;
        DSMemoValue* found = longValueOf(field, memos);
        if (!found)
            continue;
        void* bytes = nullptr;
        found->getValue(bytes);
        SRSpilledValue value;
        value.fieldOffset = field.offset;
        value.fieldSize = field.width;
        value.bytes = static_cast<const uint8_t*>(bytes);
        value.length = found->getValueSize();
        // The entry points into the memo value's own buffer and copies nothing, so the memo list
        // must stay untouched until the record has been stored. A push that runs out of memory
        // throws, and saveCurrentRecord catches it.
        spilled.push_back(value);
    }
}

// The dummy strings: the first string id of each group, their count and
// the group's first text (when the string table has no text for an id).
struct DummyTextGroup {
    // An id is picked as firstId plus a random number modulo count, so count must not be zero. For
    // the second group and a random number of 10, 10 % 7 is 3 and the id is 24162.
    uint32_t firstId;
    uint32_t count;
    const char16_t* firstText;
};

constexpr DummyTextGroup DummyTextGroups[9] = {
    {16990, 14, u"Green"},
    {24159, 7, u"Sunday"},
    {24352, 9, u"Standard"},
    {21137, 11, u"Field"},
    {20555, 7, u"Boolean"},
    {22180, 11, u"Bar"},
    {22285, 10, u"Title"},
    {17356, 7, u"Single box"},
    {23283, 5, u"Font Name"},
};
constexpr uint32_t DummyMemoFirstId = 22200;
constexpr uint32_t DummyMemoCount = 6;

// An entry that loads but is empty counts as missing too, so the result is the fallback in both
// cases and a dummy text is not blank for want of a resource.
std::u16string stringTableText(uint32_t id, const char16_t* fallback)
{
    CString text;
    if (text.LoadString(id) && !text.IsEmpty())
        return std::u16string(text.GetString());
    return std::u16string(fallback);
}

// Day 2415018 is 30 December 1899; the Unix epoch is day 2440588.
constexpr int32_t UnixEpochDay = 2440588;

// Whole days since the epoch are counted in UTC, so the day changes at midnight UTC and not at
// local midnight. With 49 hours elapsed, 49 / 24 gives 2 and the day number is 2440590.
int32_t todayDayNumber()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochDay + static_cast<int32_t>(std::chrono::duration_cast<std::chrono::hours>(now).count() / 24);
}

// This is UTC as well, which keeps it in step with todayDayNumber. 90000 elapsed seconds give
// 90000 % 86400 = 3600, one hour past midnight. The result lies between 0 and 86399.
int32_t secondsSinceMidnight()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count() % 86400);
}

// `buffer` made `length` zero bytes: in place when it is that long already,
// as it is record after record.
void zeroToLength(std::vector<uint8_t>& buffer, size_t length)
{
    // An unchanged length keeps the same storage, which saves an allocation for each record. A
    // changed length may move the buffer, so prepareRecordBuffers hands the record its pointer
    // again after each call. The assign below may throw when memory is short, and the caller
    // catches that.
    if (buffer.size() == length) {
        if (length > 0)
            std::memset(buffer.data(), 0, length);
        return;
    }
    buffer.assign(length, 0);
}

// Copies the value as it lies in memory, in the machine's own byte order. `value` must point at no
// fewer than `size` readable bytes.
std::vector<uint8_t> bytesOf(const void* value, size_t size)
{
    const auto* begin = static_cast<const uint8_t*>(value);
    return std::vector<uint8_t>(begin, begin + size);
}

} // namespace

// ---- placing values ----

uint32_t DSDataSource::placeValue(const DSReadingField& field, const DSRowValue& value, std::vector<uint8_t>& buffer,
    DSMemoValCollection& memos)
{
    // The offset is tested first so that the subtraction cannot wrap. With a buffer of 100 bytes,
    // an offset of 96 and a width of 8, only 4 bytes remain and the value is refused before
    // anything is written.
    if (field.offset > buffer.size() || field.width > buffer.size() - field.offset)
        return ReportError(Status::NotSupported);
    uint8_t* place = buffer.data() + field.offset;
    // Null is told apart from zero or an empty text by the presence mark alone, as the place is
    // zeroed in the same way. Clearing the mark is therefore as necessary as clearing the bytes.
    if (value.isNull) {
        std::memset(place, 0, field.width);
        SetValuePresent(buffer, field.fieldNumber, false);
        return Status::Ok;
    }
    // The bytes written from the place's start; the rest is zeroed.
    size_t filled = 0;
    if (value.isText) {
        // A NUL character would end the text where it is read: the text
        // goes without it (see HoldsZeroUnit).
        const std::u16string* kept = &value.text;
        std::u16string withoutZeros;
        // The search comes first so that the usual text, without a NUL, is used where it stands.
        // The copy is the step that needs memory and can throw; the erase afterwards only shortens
        // it.
        if (value.text.find(u'\0') != std::u16string::npos) [[unlikely]] {
            try {
                withoutZeros = value.text;
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
            std::erase(withoutZeros, u'\0');
            kept = &withoutZeros;
        }
        const std::u16string& text = *kept;
        // A string field longer than a place keeps no more of a text than
        // its declared length holds with the terminator.
        const size_t count = field.valueType == DSValueType::String && field.valueLength > LongestBufferedString
            ? UnitsThatFitPlace(text.data(), text.size(), field.valueLength)
            : text.size();
        // A text too long for its place goes into a memo value, and the place keeps a mark two
        // bytes in. The first two bytes stay zero, so the place itself begins like an empty text.
        // The width test makes sure the place can later take the spill slot that the saved records
        // put there.
        if (IsLongValue(field, count)) {
            std::memset(place, 0, field.width);
            if (field.width < SRRecordBatchManager::SpillSlotSize)
                return ReportError(Status::NotSupported);
            const auto size = static_cast<uint32_t>(count * 2);
            DSMemoValue* memo = makeMemoValue(field, reinterpret_cast<const uint8_t*>(text.data()), size);
            if (!memo)
                return ReportError(Status::MemoryFull);
            // The list takes the memo over only when add succeeds. Until then it belongs to this
            // method, which must delete it on failure.
            if (!memos.add(memo)) {
                delete memo;
                return ReportError(Status::MemoryFull);
            }
            putDword(place + 2, LongValueMark);
            // Counting the whole place as filled keeps the zeroing at the end of the method away
            // from it. With `filled` left at 0, that step would wipe out the mark just written.
            filled = field.width;
        } else {
            // Cut to the place, keeping room for the terminator.
            filled = UnitsThatFitPlace(text.data(), count, field.width) * 2;
            std::memcpy(place, text.data(), filled);
        }
    } else {
        // Bytes beyond the place's width are dropped without an error: an 8-byte value in a 4-byte
        // place keeps its first 4 bytes. A value with no bytes that is not null leaves zeros and
        // still counts as present.
        filled = value.bytes.size() < field.width ? value.bytes.size() : field.width;
        // The usual widths are copied as one store.
        if (filled == 8)
            std::memcpy(place, value.bytes.data(), 8);
        else if (filled == 4)
            std::memcpy(place, value.bytes.data(), 4);
        else if (filled > 0)
            std::memcpy(place, value.bytes.data(), filled);
    }
    // For a text this also writes the terminator. A place of 20 bytes takes at most 9 units, so
    // `filled` is at most 18 and the last 2 bytes become zero. It also clears what an earlier
    // value may have left there.
    if (filled < field.width)
        std::memset(place + filled, 0, field.width - filled);
    SetValuePresent(buffer, field.fieldNumber, true);
    return Status::Ok;
}

uint32_t DSDataSource::placeLentValue(const DSReadingField& field, const DSLentValue& value,
    std::vector<uint8_t>& buffer, DSMemoValCollection& memos, DSRowValue& spare)
{
    return PlaceLentValue(field, value, buffer, memos, spare);
}

// The state must not be zero: shifts and exclusive-ors of zero give zero again, so each later
// number would be zero too. From any other start the state does not reach zero.
uint32_t DSDataSource::nextRandom()
{
    // xorshift32: any spread of values will do for dummy records.
    uint32_t x = m_randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_randomState = x;
    return x;
}

// One random number is drawn for each call, even for a type that is not handled. False means no
// value was made, and generateDummyRecord then leaves the field's place as it was prepared.
// `index` matters for strings alone.
bool DSDataSource::generateDummyValue(int32_t type, DSRowValue& value, uint32_t index)
{
    const uint32_t r = nextRandom();
    value = DSRowValue();
    switch (type) {
    case DSValueType::Int8:
        value = DSRowValue::ofBytes({static_cast<uint8_t>(r % 128)});
        return true;
    case DSValueType::UInt8:
        value = DSRowValue::ofBytes({static_cast<uint8_t>(r)});
        return true;
    case DSValueType::Int16: {
        // The modulo keeps the top bit clear, so the 16-bit value is 0 to 32767 and does not read
        // as negative. Int8 is limited to 0 to 127 in the same way.
        const auto v = static_cast<uint16_t>(r % 32768);
        value = DSRowValue::ofBytes(bytesOf(&v, 2));
        return true;
    }
    case DSValueType::UInt16: {
        const auto v = static_cast<uint16_t>(r);
        value = DSRowValue::ofBytes(bytesOf(&v, 2));
        return true;
    }
    case DSValueType::Int32:
    case DSValueType::UInt32:
        // The 32 random bits are stored as they are for both types, so a signed field can show
        // negative numbers, unlike the narrower signed types above.
        value = DSRowValue::ofBytes(bytesOf(&r, 4));
        return true;
    case DSValueType::Number:
    case DSValueType::Currency: {
        const auto v = static_cast<double>(r);
        value = DSRowValue::ofBytes(bytesOf(&v, 8));
        return true;
    }
    case DSValueType::Boolean: {
        const uint16_t v = (r & 1u) ? 1 : 0;
        value = DSRowValue::ofBytes(bytesOf(&v, 2));
        return true;
    }
    case DSValueType::Date: {
        // Going back 0 to 255 days from today means that a dummy date does not lie in the future.
        const int32_t v = todayDayNumber() - static_cast<int32_t>(r % 256);
        value = DSRowValue::ofBytes(bytesOf(&v, 4));
        return true;
    }
    case DSValueType::Time: {
        // The sum is made unsigned because it may pass the 32-bit range, where unsigned arithmetic
        // wraps in a defined way. The modulo then gives a valid time: 80000 seconds plus 10000 is
        // 90000, which becomes 3600.
        const auto v = static_cast<int32_t>((static_cast<uint32_t>(secondsSinceMidnight()) + r) % 86400u);
        value = DSRowValue::ofBytes(bytesOf(&v, 4));
        return true;
    }
    case DSValueType::String: {
        // String fields take the groups in turn, so neighbouring columns show different kinds of
        // text. The tenth string field has index 9 and starts again with the first group.
        const DummyTextGroup& group = DummyTextGroups[index % 9];
        const uint32_t offset = r % group.count;
        value = DSRowValue::ofText(stringTableText(group.firstId + offset, group.firstText));
        return true;
    }
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo:
        value = DSRowValue::ofText(stringTableText(DummyMemoFirstId + r % DummyMemoCount, u"Memo"));
        return true;
    case DSValueType::DateTime: {
        // Day number first, then seconds, 4 bytes each. Both parts come from the same random
        // number, so the date and the time of one value are not independent.
        const int32_t parts[2] = {todayDayNumber() - static_cast<int32_t>(r % 256),
            static_cast<int32_t>((static_cast<uint32_t>(secondsSinceMidnight()) + r) % 86400u)};
        value = DSRowValue::ofBytes(bytesOf(parts, 8));
        return true;
    }
    default:
        return false;
    }
}

uint32_t DSDataSource::generateDummyRecord()
{
    const DSReadingLayout& layout = m_reading->getLayout();
    uint32_t strings = 0;
    for (const DSReadingField& field : layout.databaseFields) {
        if (isMemoType(field.valueType))
            continue;
        DSRowValue value;
        // The counter moves on for string fields only, so number or date fields between two string
        // columns do not make the second one skip a group.
        const uint32_t index = field.valueType == DSValueType::String ? strings++ : 0;
        if (!generateDummyValue(field.valueType, value, index))
            continue;
        if (value.isText) {
            // At most the smaller of the place and 512 bytes.
            const uint32_t most = (field.width < LongestBufferedString ? field.width : LongestBufferedString) / 2;
            // `most` is counted in UTF-16 units. A place of 20 bytes gives 10, so a text of 10
            // units or more is cut to 9 and leaves one for the terminator. A place of one byte
            // gives 0 and the text is emptied, as `most - 1` would wrap.
            if (most == 0)
                value.text.clear();
            else if (value.text.size() >= most)
                value.text.resize(most - 1);
        }
        if (const uint32_t status = placeValue(field, value, m_databaseBuffer, m_currentRecord.getMemoList()))
            return status;
    }
    return Status::Ok;
}

// ---- buffers ----

uint32_t DSDataSource::prepareRecordBuffers(DSRecurringRecord& record, bool database, bool formulas)
{
    // Both buffers belong to the data source and are reused for each record; the record gets only
    // a pointer and a length. Zeroing them here means that a field no later step fills holds no
    // bytes of the record before.
    const DSReadingLayout& layout = m_reading->getLayout();
    try {
        if (formulas) {
            zeroToLength(m_formulaBuffer, layout.formulaRecordLength);
            // A layout without formulas gives an empty vector, and the record is then handed a
            // null pointer with length 0.
            record.setFormulaBuffer(m_formulaBuffer.empty() ? nullptr : m_formulaBuffer.data(),
                static_cast<uint32_t>(m_formulaBuffer.size()));
        }
        if (database) {
            // At least 4 bytes are kept even when no field needs a place, because fetchNextRecord
            // writes a number into the last 4 bytes. With a shorter buffer its `size() - 4` would
            // wrap.
            zeroToLength(m_databaseBuffer, layout.databaseRecordLength < 4 ? 4 : layout.databaseRecordLength);
            record.setRowBuffer(m_databaseBuffer.data(), static_cast<uint32_t>(m_databaseBuffer.size()));
        }
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        // The code depends on the flags passed in and not on which buffer failed. With both asked
        // for, a shortage while sizing the database buffer is reported as ReadingFailed as well.
        return failWithCleanup(formulas ? Codes::ReadingFailed : Codes::FetchFailed, Status::MemoryFull);
    }
    return Status::Ok;
}

// Reports `code` with `cause` behind it and then runs the cleanup. Callers up the chain wrap
// failures again: a failed fetch passes through here as FetchFailed and once more as ReadingFailed
// in readFromDatabase. The cleanup must therefore bear being run twice for one failure.
uint32_t DSDataSource::failWithCleanup(uint32_t code, uint32_t cause)
{
    return dataSourceErrorCleanup(ReportError(code, cause));
}

// ---- the query ----

uint32_t DSDataSource::beginReadingFromDatabase()
{
    DiagnosticLogger trace;
    trace.start(u"Begin reading from database", 0);
    // Dummy values need no query, so this returns with success and m_readingFromDatabase still
    // clear. Code that tests that flag must not take it as a sign that records are being read.
    if (!m_reading || m_reading->usesDummyValues())
        return Status::Ok;
    if (!m_reading->hasDataInterface())
        return failWithCleanup(Codes::BeginReadingFailed, ReportError(Codes::CannotOpenDatabase));
    // A query still open is ended first, so that this data source does not run two at once.
    if (m_readingFromDatabase) {
        if (const uint32_t status = endReadingFromDatabase())
            return failWithCleanup(Codes::BeginReadingFailed, status);
    }
    if (CSStatusSink* sink = getStatusSink())
        sink->accessingDatabase();
    // The rowset is opened into a local and moved to the member only after success, so a failed
    // open leaves no half-opened rowset in m_rowset.
    std::unique_ptr<DSDataSourceRowset> rowset;
    uint32_t opened = Status::Ok;
    {
        RDPerformanceTimer timer(performanceCollector(), RDPerformanceCollector::RunQuery, true, true);
        opened = m_reading->openQuery(rowset);
    }
    if (opened)
        return failWithCleanup(Codes::BeginReadingFailed, opened);
    m_rowset = std::move(rowset);
    m_readingFromDatabase = 1;
    m_readFromDatabaseBefore = 1;
    // An open that succeeds may still give no rowset; fetchNextRecord then finds no record and
    // reports the end. The expected maximum is raised here and not lowered, so a smaller estimate
    // does not replace a larger one.
    if (m_rowset) {
        const uint32_t expected = m_rowset->getMaximumRecordsExpected();
        if (expected > m_maximumRecordsExpected)
            m_maximumRecordsExpected = expected;
    }
    if (DSReadingLimits* limits = m_reading->getReadingLimits())
        limits->start();
    return Status::Ok;
}

uint32_t DSDataSource::endReadingFromDatabase()
{
    DiagnosticLogger trace;
    trace.start(u"End reading from database", 0);
    trace.writeNumberEntry(u"Total records read", static_cast<int32_t>(m_recordsRead));
    // Cleared before the check below, so that even the failing path leaves the data source marked
    // as no longer reading.
    m_readingFromDatabase = 0;
    if (!m_reading)
        return ReportError(Status::NotSupported);
    if (!m_reading->usesDummyValues()) {
        // The rowset was handed out by the query, so it is let go before the query closes.
        m_rowset.reset();
        m_reading->closeQuery();
    }
    return Status::Ok;
}

void DSDataSource::deleteLastSavedRecords()
{
    // Without a regeneration there are no earlier saved records to let go.
}

// ---- one record ----

uint32_t DSDataSource::readRowIntoRecord()
{
    const DSReadingLayout& layout = m_reading->getLayout();
    // m_rowValue is lent as a working value. As a member it lasts from record to record, and
    // evaluateRecurringFormulas uses the same one, so nothing may be kept in it between calls.
    return m_rowset->placeRowValues(layout.databaseFields, m_databaseBuffer, m_currentRecord.getMemoList(), m_rowValue);
}

uint32_t DSDataSource::fetchNextRecord()
{
    bool read = false;
    uint32_t status = Status::Ok;
    // The order of these branches decides the source: old saved data comes before dummy values,
    // and both before the rowset. When no branch yields a record and none fails, `read` stays
    // false and the records end.
    if (!m_reading) {
        status = ReportError(Status::NotSupported);
    } else if (m_oldSavedData) {
        status = fetchOldSavedRecord(read);
    } else if (m_reading->usesDummyValues()) {
        status = prepareRecordBuffers(m_currentRecord, true, true);
        // Dummy records end by count. Once m_recordsRead reaches DummyRecordCount nothing is made,
        // `read` stays false, and the end is marked below as it is for a query.
        if (!status && m_recordsRead < DummyRecordCount) {
            status = generateDummyRecord();
            read = status == Status::Ok;
        }
    } else if (m_rowset) {
        status = prepareRecordBuffers(m_currentRecord, true, true);
        bool atEnd = true;
        if (!status)
            status = m_rowset->moveNext(atEnd);
        // A query stopped by this data source's cancel ends like the data.
        if (status == Status::UserCancelled && (isCancelled() || isIncomplete())) {
            (void)ClearCurrentError();
            // The same status without a cancel or an incomplete mark on this data source stays an
            // error. With one, the records already read are kept, and the loop decides what
            // becomes of them.
            status = Status::Ok;
            atEnd = true;
        }
        if (!status && !atEnd) {
            status = readRowIntoRecord();
            read = status == Status::Ok;
            if (read)
                ++m_databaseRecordsFetched;
        }
    }
    if (status)
        return failWithCleanup(Codes::FetchFailed, status);
    if (read) {
        ++m_recordsRead;
        if (m_maximumRecordsExpected < m_recordsRead)
            m_maximumRecordsExpected = m_recordsRead;
        // The last 4 bytes carry the number this record will have if it is saved, counted from 0:
        // with three records saved it is 3. A rejected record does not use its number up, so the
        // next one read carries it again.
        putDword(m_databaseBuffer.data() + m_databaseBuffer.size() - 4, m_recordsSaved);
        m_currentRecord.setRowBuffer(m_databaseBuffer.data(), static_cast<uint32_t>(m_databaseBuffer.size()));
    } else {
        m_endOfRecords = 1;
        dropOldSavedData();
    }
    // Asked at the end of the data too. When a limit is reached with a record just read, that
    // record has been counted in m_recordsRead, but the loop stops on m_endOfRecords before it is
    // selected or saved.
    if (checkProcessingLimits(m_recordsRead, !read, true)) {
        m_endOfRecords = 1;
        m_endedByLimit = 1;
    }
    return Status::Ok;
}

uint32_t DSDataSource::readMemoValues()
{
    const DSReadingLayout& layout = m_reading->getLayout();
    // The loop runs by index over every database field, memo or not, because the index is also
    // what the rowset takes in getValue. Looping over the memo fields alone would ask for the
    // wrong columns.
    for (size_t i = 0; i < layout.databaseFields.size(); ++i) {
        const DSReadingField& field = layout.databaseFields[i];
        if (!isMemoType(field.valueType) || field.fieldNumber == 0)
            continue;
        // Old saved data keeps its values in its memo stream.
        if (m_oldSavedData) {
            if (const uint32_t status = m_oldSavedData->readMemoValue(field.definition, m_currentRecord))
                return failWithCleanup(Codes::FetchFailed, status);
            continue;
        }
        DSRowValue value;
        if (m_reading->usesDummyValues()) {
            if (field.valueType != DSValueType::Blob)
                (void)generateDummyValue(field.valueType, value, 0);
        } else if (m_rowset) {
            if (const uint32_t status = m_rowset->getValue(i, value))
                return failWithCleanup(Codes::FetchFailed, status);
        }
        const uint8_t* bytes = nullptr;
        uint32_t size = 0;
        if (!value.isNull && value.isText) {
            // A text read on demand keeps at most LongestOnDemandText units.
            bytes = reinterpret_cast<const uint8_t*>(value.text.data());
            // The limit is given in bytes and has room for the terminator, hence the added unit.
            // The result is a count of units, doubled to give the size in bytes.
            size = static_cast<uint32_t>(
                UnitsThatFitPlace(value.text.data(), value.text.size(), (LongestOnDemandText + 1) * 2) * 2);
        } else if (!value.isNull) {
            bytes = value.bytes.data();
            size = static_cast<uint32_t>(value.bytes.size());
        }
        DSMemoValue* memo = makeMemoValue(field, bytes, size);
        // A null value gets a memo value too, of size 0, and its presence mark tells it apart. On
        // failure this field and the memo fields after it are marked absent, so that no mark
        // stands for a value that was not read.
        if (!memo || !m_currentRecord.getMemoList().add(memo)) {
            delete memo;
            // The memos not read hold no value.
            for (size_t rest = i; rest < layout.databaseFields.size(); ++rest)
                if (isMemoType(layout.databaseFields[rest].valueType) && layout.databaseFields[rest].fieldNumber != 0)
                    SetValuePresent(m_databaseBuffer, layout.databaseFields[rest].fieldNumber, false);
            return ReportError(Status::MemoryFull);
        }
        SetValuePresent(m_databaseBuffer, field.fieldNumber, !value.isNull);
    }
    return Status::Ok;
}

uint32_t DSDataSource::evaluateRecurringFormulas()
{
    const DSReadingLayout& layout = m_reading->getLayout();
    // Old records that hold the formulas' values hand them over converted.
    if (layout.formulaFields.empty() || oldSavedDataHasFormulas())
        return Status::Ok;
    std::vector<DSRowValue>& values = m_formulaValues;
    std::vector<DSLentValue>& lent = m_formulaLent;
    // A formula's result comes either lent, through `lent`, or as a value of its own in `values`.
    // Both vectors are members, so their storage can serve the next record.
    if (const uint32_t status = m_reading->lendRecurringFormulas(m_currentRecord, lent, values))
        return failWithCleanup(Codes::RecurringFormulasFailed, status);
    DSMemoValCollection& memos = m_currentRecord.getMemoList();
    for (size_t i = 0; i < layout.formulaFields.size() && i < values.size(); ++i) {
        const DSReadingField& field = layout.formulaFields[i];
        // A lent value is taken when there is one, and the entry in `values` otherwise. m_rowValue
        // serves as the spare for lent values. Formulas beyond the end of `values` keep the zeros
        // their places were prepared with.
        const uint32_t status = i < lent.size() && lent[i].kind != DSLentValue::Kind::Unlent
            ? PlaceLentValue(field, lent[i], m_formulaBuffer, memos, m_rowValue)
            : placeValue(field, values[i], m_formulaBuffer, memos);
        if (status)
            return failWithCleanup(Codes::RecurringFormulasFailed, status);
    }
    // Marked only once the whole loop has succeeded, so a record whose formulas were partly placed
    // is not marked as loaded.
    m_currentRecord.setFormulasLoaded(1);
    return Status::Ok;
}

uint32_t DSDataSource::evaluateRecordSelection(bool& passes)
{
    // Zero when the query took the selection over, as readFromDatabase sets it when the query
    // begins. The reading is asked in both cases, and learns from this flag whether the selection
    // must be worked out here.
    const bool local = m_evaluateSelectionLocally != 0;
    if (const uint32_t status = m_reading->evaluateRecordSelection(m_currentRecord, local, passes))
        return failWithCleanup(Codes::RecordSelectionFailed, status);
    // The view-time selection rejects records before they are saved,
    // unless it is kept for when they are viewed.
    if (passes && m_reading->hasViewTimeSelection() && !m_reading->appliesViewTimeSelectionWhenViewed()) {
        if (const uint32_t status = m_reading->evaluateViewTimeSelection(m_currentRecord, passes))
            return failWithCleanup(Codes::RecordSelectionFailed, status);
    }
    return Status::Ok;
}

uint32_t DSDataSource::evaluateRecordConditions(bool& passes)
{
    std::vector<double> values;
    if (const uint32_t status = m_reading->evaluateRecordConditions(m_currentRecord, values))
        return failWithCleanup(Codes::ConditionsFailed, status);
    // Values from 100 up to but not including 200 reject the record: 150 / 100 is 1.5, cut to 1.
    // 99 gives 0 and 200 gives 2, and neither rejects. Values that are not finite are passed over.
    // One rejecting condition is enough, so the loop stops there.
    for (const double value : values) {
        // A condition's number is 100 times its value: 1 rejects.
        if (std::isfinite(value) && std::trunc(value / 100) == 1) {
            passes = false;
            break;
        }
    }
    return Status::Ok;
}

uint32_t DSDataSource::feedTotaller()
{
    // The loop calls this only while the totals are not valid, so that records are not added to
    // finished totals a second time.
    if (!m_totaller)
        return failWithCleanup(Codes::TotallerFeedFailed, ReportError(Status::NotSupported));
    if (const uint32_t status = m_totaller->accumulateRecord(m_currentRecord))
        return failWithCleanup(Codes::TotallerFeedFailed, status);
    return Status::Ok;
}

uint32_t DSDataSource::evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record)
{
    if (!alert)
        return Status::Ok;
    bool triggered = false;
    bool hasMessage = false;
    CString message;
    if (const uint32_t status = m_reading->evaluateAlert(alert, record, triggered, hasMessage, message))
        return status;
    if (!triggered)
        return Status::Ok;
    (void)addTriggeredAlert(alert);
    // Reached only for an alert that fired; one that did not keeps the message it had. The message
    // worked out for the record comes before the alert's default.
    alert->setAlertMessage(hasMessage ? message : alert->getDefaultMessage());
    return Status::Ok;
}

namespace {

// A drill-down's data source, or one that shares its master's records, has
// the alerts of the data it shows checked already: the report's values of
// its parameters (a year asked for) are no reason to skip them.
bool checksNoAlerts(const DSDataSource& source)
{
    // A source without parameters is allowed for, and then only having a master keeps the alerts
    // from being checked.
    const DSDataSourceParameters* parameters = source.getParameters();
    return source.getMaster() || (parameters && parameters->getDrillDownParameters());
}

} // namespace

std::vector<RDReportAlert*> DSDataSource::recordAlertsToCheck()
{
    if (checksNoAlerts(*this))
        return {};
    return m_reading->getRecordAlerts();
}

uint32_t DSDataSource::evaluateRecordAlerts(const std::vector<RDReportAlert*>& alerts)
{
    for (RDReportAlert* alert : alerts) {
        if (const uint32_t status = evaluateAlert(alert, m_currentRecord))
            return failWithCleanup(Codes::ReadingFailed, status);
    }
    return Status::Ok;
}

uint32_t DSDataSource::evaluateGroupAlerts()
{
    // Groups exist only once the totaller has finished and records are saved, which is why
    // finishRead calls this last. With no saved record there is no first record to check.
    if (checksNoAlerts(*this) || !m_totaller || !m_reading || m_recordsSaved == 0)
        return Status::Ok;
    const bool dummy = m_reading->usesDummyValues();
    // From the deepest level to the report's: each group is checked on its
    // first record, once it passes the group selection.
    for (int32_t level = m_totaller->getGroupLevelCount(); level >= 0; --level) {
        const std::vector<RDReportAlert*> alerts = m_reading->getGroupAlerts(static_cast<uint16_t>(level));
        if (alerts.empty())
            continue;
        std::vector<uint32_t> starts;
        try {
            // Level 0 is the report as a whole, a single group that starts at position 0, so the
            // totaller is not asked. Deeper levels may have many starts.
            starts = level == 0 ? std::vector<uint32_t>{0} : m_totaller->getGroupStarts(static_cast<uint16_t>(level));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        for (const uint32_t position : starts) {
            // The group's first record in output order: groups the totaller
            // dropped have none.
            uint32_t number = position;
            uint16_t startLevel = 0;
            bool kept = true;
            // `position` is where the group starts for the totaller, and `number` is the output
            // record to read for it. The bounds test that follows skips a number readSavedRecord
            // would refuse, which would otherwise end the whole check with an error.
            if (const uint32_t status = m_totaller->locateOutputRecord(position, number, startLevel, kept))
                return status;
            if (!kept || number >= m_recordsSaved)
                continue;
            // Placed among the saved records, so that the group's totals
            // are the record's summary values.
            DSContextRecord record(this);
            record.setIndex(position);
            uint32_t status = readSavedRecord(number, record);
            bool passes = true;
            // From here a failure is held in `status` and not returned at once, so that every path
            // reaches the reset below. Dummy records skip the group selection, as they skip the
            // record selection in the loop.
            if (!status && !dummy) {
                status = m_reading->evaluateGroupSelection(record, passes);
                if (status)
                    status = ReportError(Codes::GroupSelectionFailed, status);
            }
            for (size_t i = 0; !status && passes && i < alerts.size(); ++i)
                status = evaluateAlert(alerts[i], record);
            record.reset();
            if (status)
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DSDataSource::saveCurrentRecord()
{
    const DSReadingLayout& layout = m_reading->getLayout();
    SRRecordParts parts;
    parts.database = m_databaseBuffer.data();
    parts.formula = m_formulaBuffer.empty() ? nullptr : m_formulaBuffer.data();
    std::vector<DSMemoValue*> memoValues;
    DSMemoValCollection& memos = m_currentRecord.getMemoList();
    try {
        // Saved records made for no memo field keep none: no field to look at.
        if (m_savedRecords->getLayout().databaseMemoCount != 0) {
            // One entry is added for each memo field in layout order, null where the record holds
            // no value. The position in the vector is what ties a value to its field, and
            // readSavedRecordFrom builds its list in the same order, so the two must stay alike.
            for (const DSReadingField& field : layout.databaseFields) {
                if (isMemoType(field.valueType))
                    memoValues.push_back(longValueOf(field, memos));
            }
        }
        // Most records hold no long text: nothing to look for then.
        if (memos.getSize() > 0)
            collectSpilledValues(layout.databaseFields, memos, parts.databaseSpilled);
    } catch (const std::bad_alloc&) {
        return failWithCleanup(Codes::ReadingFailed, ReportError(Status::MemoryFull));
    }
    // `parts` and `memoValues` only point into the record buffers and the memo list, so neither
    // may change before this returns. m_savedRecords is used without a test because
    // readFromDatabase makes sure of it before the loop.
    const uint32_t status = m_savedRecords->addRecord(parts, memoValues.empty() ? nullptr : memoValues.data(),
        nullptr, false);
    if (status)
        return failWithCleanup(Codes::ReadingFailed, status);
    return Status::Ok;
}

// `recordNumber` counts from 0 in the order the records are viewed, so with 5 saved records 0 to 4
// are valid. viewRecordNumber turns it into the stored number, which may differ.
uint32_t DSDataSource::readSavedRecord(uint32_t recordNumber, DSRecurringRecord& record)
{
    if (!m_savedRecords || recordNumber >= m_recordsSaved)
        return ReportError(Codes::ReadRecordFailed, ReportError(Status::NotSupported));
    uint32_t stored = recordNumber;
    bool found = true;
    if (const uint32_t status = viewRecordNumber(recordNumber, stored, found))
        return ReportError(Codes::ReadRecordFailed, status);
    if (!found)
        return ReportError(Codes::ReadRecordFailed, ReportError(Status::NotSupported));
    return readSavedRecordFrom(*m_savedRecords, stored, record);
}

uint32_t DSDataSource::readSavedRecordFrom(SRSavedRecords& records, uint32_t recordNumber, DSRecurringRecord& record)
{
    // The parts are read straight into the buffers the record is lent; a
    // read that fails gives them back and leaves the record as it was.
    const uint32_t rowSize = records.getDatabasePartLength();
    const uint32_t formulaSize = records.getFormulaPartLength();
    uint8_t* row = lendBufferAgain(record, rowSize);
    // No formula part is a normal case and gives a null pointer with size 0. The test after
    // giveBack therefore treats a null here as a memory shortage only when the size is not zero.
    uint8_t* formulas = formulaSize == 0 ? nullptr : lendBufferAgain(record, formulaSize);
    auto giveBack = [&] {
        if (row)
            takeBackBuffer(row);
        if (formulas)
            takeBackBuffer(formulas);
    };
    if (!row || (formulaSize != 0 && !formulas)) {
        giveBack();
        return ReportError(Codes::ReadRecordFailed, ReportError(Status::MemoryFull));
    }
    bool available = false;
    if (const uint32_t status = records.getRecordInto(recordNumber, row, rowSize, formulas, formulaSize, available)) {
        giveBack();
        return ReportError(Codes::ReadRecordFailed, status);
    }
    if (!available) {
        giveBack();
        return ReportError(Codes::ReadRecordFailed, ReportError(Status::NotSupported));
    }
    // The record is changed only now that the read has succeeded. Once setBuffers has handed it
    // the buffers, the failures further down return without calling giveBack.
    record.reset();
    record.setDataSource(this);
    record.setBuffers(row, rowSize, formulas, formulaSize);
    record.setRowLoaded(1);
    record.setFormulasLoaded(formulas ? 1 : 0);
    // Saved data whose fields nothing lays out is given as it was saved.
    DSReadingLayout built;
    const DSReadingLayout* placed = savedRecordsLayout(built);
    if (!placed) {
        record.setMemosLoaded(1);
        return Status::Ok;
    }
    // The long strings come back as memo values behind their mark.
    const DSReadingLayout& layout = *placed;
    std::vector<DSMemoValue*> memoValues;
    for (const DSReadingField& field : layout.databaseFields) {
        if (!isMemoType(field.valueType))
            continue;
        // The memo is made empty for the sake of its keys: definition, field number and offset.
        // Its placeholder text is then removed with setValue(nullptr) before readRecordMemos gets
        // it. The record's list owns the memo, and `memoValues` only points at it.
        DSMemoValue* memo = makeMemoValue(field, nullptr, 0);
        if (!memo || !record.getMemoList().add(memo)) {
            delete memo;
            return ReportError(Codes::ReadRecordFailed, ReportError(Status::MemoryFull));
        }
        memo->setValue(nullptr);
        memoValues.push_back(memo);
    }
    // readSpilledValues has already reported its failure as ReadRecordFailed, so the status is
    // passed on without another wrapping.
    if (const uint32_t status = readSpilledValues(records, recordNumber, layout.databaseFields, row, rowSize, record))
        return status;
    if (!memoValues.empty()) {
        if (const uint32_t status = records.readRecordMemos(recordNumber, false, memoValues.data(),
                static_cast<uint32_t>(memoValues.size())))
            return ReportError(Codes::ReadRecordFailed, status);
    }
    record.setMemosLoaded(1);
    return Status::Ok;
}

// The result points either at the reading's own layout or at `built`, so the caller must keep
// `built` alive for as long as it uses the pointer.
const DSReadingLayout* DSDataSource::savedRecordsLayout(DSReadingLayout& built)
{
    if (m_reading)
        return &m_reading->getLayout();
    // A file's saved data opened without a reading: the state it was saved
    // under places the fields, memos and long strings among them. Built at
    // each read, as the state may be laid out again between reads.
    DSReportState* state = getReportState();
    if (!state)
        return nullptr;
    // The caller takes null as a normal answer and gives the record without its memo values. The
    // error is cleared so that it does not linger after a read that succeeds.
    if (BuildReadingLayout(*state, built) != Status::Ok) {
        ClearCurrentError();
        return nullptr;
    }
    return &built;
}

uint32_t DSDataSource::readSpilledValues(SRSavedRecords& records, uint32_t recordNumber,
    const std::vector<DSReadingField>& fields, uint8_t* part, uint32_t partSize, DSRecurringRecord& record)
{
    // Only string fields that can hold long values, lie wholly within the part and show a spill
    // slot are read further. The sum of offset and width is made in 64 bits so that it cannot wrap
    // and pass the size test.
    for (const DSReadingField& field : fields) {
        if (field.valueType != DSValueType::String || !HoldsLongValues(field)
            || uint64_t{field.offset} + field.width > partSize
            || !SRRecordBatchManager::holdsSpillSlot(part, partSize, field.offset, field.width))
            continue;
        std::vector<uint8_t> value;
        if (const uint32_t status = records.readSpilledValue(recordNumber, false, field.offset, field.width, value))
            return ReportError(Codes::ReadRecordFailed, status);
        DSMemoValue* memo = makeMemoValue(field, value.data(), static_cast<uint32_t>(value.size()));
        if (!memo || !record.getMemoList().add(memo)) {
            delete memo;
            return ReportError(Codes::ReadRecordFailed, ReportError(Status::MemoryFull));
        }
        // The slot is replaced by the form placeValue writes: zeros with the mark two bytes in. A
        // record read back then looks like one just fetched, with its long text in the memo list.
        // This waits until the text has been added there.
        std::memset(part + field.offset, 0, field.width);
        putDword(part + field.offset + 2, LongValueMark);
    }
    return Status::Ok;
}

uint32_t DSDataSource::loadLongValue(DSRecord& record, DSMemoValue& memoValue)
{
    // A value already loaded is left alone. Otherwise the record's list is searched for another
    // loaded value with the same field definition and offset, and the first one with bytes is
    // used; the value itself is skipped in case it is in that list.
    if (memoValue.isLoaded())
        return Status::Ok;
    // The long strings of a record are read with it, into its memo list:
    // the one of the same field and place is copied.
    DSMemoValCollection& memos = record.getMemoList();
    for (int32_t i = 0; i < memos.getSize(); ++i) {
        DSMemoValue* memo = memos.getAt(i);
        if (!memo || memo == &memoValue || !memo->isLoaded()
            || memo->getFieldDefinition() != memoValue.getFieldDefinition()
            || memo->getRecordOffset() != memoValue.getRecordOffset())
            continue;
        void* bytes = nullptr;
        memo->getValue(bytes);
        if (!bytes)
            continue;
        // The bytes are copied, so the value does not depend on how long the one in the record's
        // list lasts.
        if (!holdCopy(memoValue, static_cast<const uint8_t*>(bytes), memo->getValueSize()))
            return ReportError(Status::MemoryFull);
        return Status::Ok;
    }
    return ReportError(Status::NotSupported);
}

// ---- status ----

void DSDataSource::reportStatus(CSStatusSink* sink)
{
    // The loop calls this up to twice for each record; isStatusDue keeps the sink from being
    // called each time.
    if (!sink || !isStatusDue())
        return;
    sink->readingRecords(m_recordsSelected, m_recordsRead, 0, 0);
    sink->setTotal(m_maximumRecordsExpected);
    sink->setProgress(m_recordsRead, m_maximumRecordsExpected);
    setLastStatusTick(getCurrentTick() ? getCurrentTick() : 1);
}

void DSDataSource::reportEndStatus(CSStatusSink* sink)
{
    if (!sink)
        return;
    sink->readingRecords(m_recordsSaved, m_recordsRead, 0, 0);
    sink->setTotal(m_recordsSaved);
    // Progress is given as 1 of 1 and not as a record count, so a read that saved nothing still
    // ends as complete and not as 0 of 0.
    sink->setProgress(1, 1);
}

bool DSDataSource::checkProcessingLimits(uint32_t recordsRead, bool atEnd, bool fromDatabase)
{
    DSReadingLimits* limits = m_reading ? m_reading->getReadingLimits() : nullptr;
    return CheckReadingLimits(limits, recordsRead, m_recordsSaved, atEnd, fromDatabase);
}

// ---- the loop ----

uint32_t DSDataSource::readFromDatabase(CSStatusSink* sink, uint32_t stopRecord,
    const std::atomic<uint32_t>* cancelFlag)
{
    DiagnosticLogger trace;
    trace.start(u"Regenerating saved records", 0);
    sink = sinkOr(sink);
    // Without a reading or a place for saved records nothing is read, and this counts as success.
    // The formulas and the sort are marked invalid so that values from an earlier read are not
    // relied on.
    if (!m_reading || !getSavedRecords(true)) {
        releaseFormulaStateSnapshot();
        m_formulasValid = 0;
        m_sortValid = 0;
        return Status::Ok;
    }
    // The whole read, the query's run with it.
    RDPerformanceTimer timer(performanceCollector(), RDPerformanceCollector::ReadRecords, true, true);
    const bool dummy = m_reading->usesDummyValues();
    // A read from the start makes the constant record anew.
    if (m_recordsRead == 0 && !m_readingFromDatabase) {
        // Later calls carry on from the counts and the open query left by the one before. The test
        // above therefore keeps this to the first call of a read, so that a resumed read does not
        // change the constant record halfway.
        if (const uint32_t status = refreshConstantRecord(true, true))
            return failWithCleanup(Codes::ReadingFailed, status);
    }
    if (m_oldSavedData) {
        // The old records were selected once; they are selected again here.
        m_evaluateSelectionLocally = 1;
    } else if (!m_readingFromDatabase && !dummy) {
        if (m_recordsRead == 0)
            m_endOfRecords = 0;
        if (const uint32_t status = beginReadingFromDatabase())
            return failWithCleanup(Codes::ReadingFailed, status);
        rememberSavedSelection();
        // The query that began knows whether the server sorts the records
        // and what of the selection it takes; sorted records need no pass
        // of their own before the first is handed out.
        if (m_reading->isSortedOnServer() && !m_recordsPreSorted) {
            // Set after the query has begun, as the answer depends on that query. The number of
            // passes is decided again only if two were needed so far.
            m_recordsPreSorted = 1;
            if (m_twoPassesNeeded)
                decideTwoPasses();
        }
        const bool pushed = m_reading->isSelectionPushedToServer();
        // The two flags are opposites: a selection the server applies is not worked out again
        // here, and one it does not take must be.
        m_evaluateSelectionLocally = pushed ? 0 : 1;
        trace.writeBoolEntry(u"Push record selection to server", pushed ? 1 : 0);
    } else if (dummy && m_recordsRead == 0) {
        m_endOfRecords = 0;
    }
    // The totaller has to exist before the first record is selected, because feedTotaller fails
    // without one.
    if (!m_totallerValid) {
        if (const uint32_t status = makeTotallerIfNone())
            return dataSourceErrorCleanup(status);
    }
    const DSProcessingLimits processingLimits = m_reading->getProcessingLimits();
    // The layout stays as it is for the records of one call; a layout of
    // no memo field has no memo value to read.
    const bool readsMemoValues = m_reading->getLayout().databaseMemoCount() != 0;
    // So do the record-level alerts, which every selected record is checked
    // against.
    const std::vector<RDReportAlert*> recordAlerts = recordAlertsToCheck();
    if (!isCancelled()) {
        // The limit is tested before each fetch, so a call made when it is already reached reads
        // no further record. A limit of 0 that is switched on reads nothing at all.
        while (!(m_recordLimitOn && m_recordsSaved == m_recordLimit)) {
            // The read stops once more than stopRecord records are saved: with 10 it stops at 11,
            // so record number 10, counted from 0, is there to be read. Zero means no stop.
            // Leaving here does not set m_endOfRecords, so a later call can go on.
            if ((stopRecord != 0 && m_recordsSaved > stopRecord) || (cancelFlag && cancelFlag->load() != 0))
                break;
            // Skipped before the first record of a read, when no record has been processed yet.
            // m_rejectedBeforeFirstSave covers records that were all rejected so far, as the saved
            // count alone would still be 0.
            if (m_recordsSaved > 0 || m_rejectedBeforeFirstSave)
                m_currentRecord.clear(0);
            if (const uint32_t status = fetchNextRecord())
                return failWithCleanup(Codes::ReadingFailed, status);
            if (m_endOfRecords)
                break;
            m_currentRecord.setRowLoaded(1);
            bool passes = true;
            if (m_readMemoValuesFirst && readsMemoValues) {
                if (const uint32_t status = readMemoValues())
                    return failWithCleanup(Codes::ReadingFailed, status);
            }
            // Returned as it is, because this method and the ones below that return the same way
            // have already reported the failure and cleaned up.
            if (const uint32_t status = evaluateRecurringFormulas())
                return status;
            if (!dummy) {
                if (const uint32_t status = evaluateRecordSelection(passes))
                    return status;
                if (passes) {
                    if (const uint32_t status = evaluateRecordConditions(passes))
                        return status;
                }
            }
            if (passes) {
                // Memo values not needed early are read only for records that passed, which spares
                // fetching them for rejected ones. Either way they are in the list before the
                // record is saved.
                if (!m_readMemoValuesFirst && readsMemoValues) {
                    if (const uint32_t status = readMemoValues())
                        return failWithCleanup(Codes::ReadingFailed, status);
                }
                if (!m_totallerValid) {
                    if (const uint32_t status = feedTotaller())
                        return status;
                }
                if (const uint32_t status = evaluateRecordAlerts(recordAlerts))
                    return status;
                ++m_recordsSelected;
                if (const uint32_t status = saveCurrentRecord())
                    return status;
                // Raised only after the record is stored, because fetchNextRecord stamps each
                // record with this count as its number.
                ++m_recordsSaved;
                ++m_inputPosition;
                reportStatus(sink);
            } else if (m_recordsSaved == 0) {
                m_rejectedBeforeFirstSave = 1;
            }
            // The saved parts pointed into these memo values, so they are let go only after
            // saveCurrentRecord has returned. Rejected records are cleared here as well.
            m_currentRecord.getMemoList().removeAll();
            reportStatus(sink);
            if (!dummy) {
                const DSProcessingLimits& limits = processingLimits;
                // A limit of 0 means none. With a limit of 100 saved records, error mode lets the
                // 100th be saved and fails on the 101st, while the other mode ends the read
                // normally as soon as the 100th is saved.
                if (limits.errorMode) {
                    if ((limits.savedRecords && m_recordsSaved > limits.savedRecords)
                        || (limits.recordsRead && m_recordsRead > limits.recordsRead))
                        return failWithCleanup(Codes::ProcessingLimitReached, Status::Ok);
                } else if ((limits.savedRecords && m_recordsSaved >= limits.savedRecords)
                           || (limits.recordsRead && m_recordsRead >= limits.recordsRead)) {
                    m_endOfRecords = 1;
                    m_endedByLimit = 1;
                }
            }
            (void)pollForCancel(false);
            // A cancelled read counts as ended, so the records read so far can be finished below
            // and used, unless they are discarded first.
            if (isCancelled() || isIncomplete()) {
                trace.stop(u"Cancelled");
                m_endOfRecords = 1;
            }
            if (isHaltRequested() || m_endOfRecords)
                break;
        }
        // Reaching the record limit ends the read for good, unlike a stop at stopRecord, so
        // finishRead follows.
        if (m_recordLimitOn && m_recordsSaved == m_recordLimit)
            m_endOfRecords = 1;
    }
    if (sink && m_endOfRecords)
        reportEndStatus(sink);
    // After a halt, or a cancel that leaves the records unusable, they are thrown away and the
    // call still succeeds. This must come before finishRead, which would mark them valid.
    if (isHaltRequested() || (isCancelled() && (m_twoPassesNeeded || getDiscardOnCancel()))) {
        trace.stop(u"halt background processing");
        discardReadRecords();
        return Status::Ok;
    }
    // Either the read is only paused, with its query left open for the next call, or an earlier
    // call already finished the saved records, and finishing them twice is avoided.
    if (!m_endOfRecords || m_savedRecordsValid)
        return Status::Ok;
    return finishRead(sink);
}

uint32_t DSDataSource::finishRead(CSStatusSink* sink)
{
    DiagnosticLogger trace;
    trace.start(u"Regenerating saved records", 0);
    if (m_readingFromDatabase) {
        if (const uint32_t status = endReadingFromDatabase())
            return failWithCleanup(Codes::ReadingFailed, status);
    }
    deleteLastSavedRecords();
    dropOldSavedData();
    // Older saved records come in the order they were stored: the report's
    // sort is a pass of its own, and the totals are made after it.
    const DSReportState* state = getReportState();
    // Worked out before the next line clears m_readingOldRecords, on which it depends. It is true
    // only for old records in a report that has sort fields.
    const bool unsorted = m_readingOldRecords && state && !state->getSortInfo().fields.empty();
    m_readingOldRecords = 0;
    m_savedRecordsValid = 1;
    m_formulasValid = 1;
    m_sortValid = unsorted ? 0 : 1;
    // The saved records were marked valid just above, so a failure here must take that mark back
    // or they would pass for complete.
    if (const uint32_t status = m_savedRecords->finishFirstPass()) {
        m_savedRecordsValid = 0;
        return ReportError(Codes::ReadingFailed, status);
    }
    finishBurstingIndexes();
    // The variables as the pass left them, for the records read afterwards
    // and for the saved data.
    if (const uint32_t status = takeFormulaStateSnapshot())
        return ReportError(Codes::ReadingFailed, status);
    if (!m_totallerValid) {
        if (!m_totaller)
            return ReportError(Codes::ReadingFailed);
        // A failed finish leaves totals half made, so the totaller's working state is dropped and
        // the totals stay invalid.
        if (const uint32_t status = m_totaller->finishPass(sink)) {
            m_totaller->discardWorkingState();
            m_totallerValid = 0;
            return ReportError(Codes::ReadingFailed, status);
        }
    }
    m_totallerValid = 1;
    // Totals made in stored order do not fit the sorted report, so they are given up at once. The
    // first pass is not marked finished and the group alerts are not checked on this path.
    if (unsorted)
        return invalidateTotaller();
    m_firstPassFinished = 1;
    trace.writeEntry(u"Finished running the first pass", u"");
    // Comes last because it needs the totaller's finished groups and reads its records back from
    // the saved ones.
    if (const uint32_t status = evaluateGroupAlerts())
        return failWithCleanup(Codes::ReadingFailed, status);
    return Status::Ok;
}
