// The value family: use counts, what each level answers, cached copies,
// spilled values fetched from their stream (and fetched again after a
// failure), comparisons that stop with a status when a value cannot be
// had, the report's string comparison, the legacy form of the objects and
// the typed lists.
#include "data/values/DSDataValue.h"

#include "data/values/DSDataValueList.h"
#include "data/values/DSSpilledDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/CSErrorInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using reporttest::TestReport;

// A field value that tells when it is deleted.
class FamilyTestProbe : public DSFieldDataValue {
public:
    // The flag is held by reference, so the caller's bool has to outlive the probe. The tests keep
    // both in one function and declare the bool first.
    FamilyTestProbe(RDFieldDefinition* field, const void* value, bool& deleted)
        : DSFieldDataValue(field, value), m_deleted(deleted)
    {
    }
    ~FamilyTestProbe() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// A spill stream whose next seeks or reads fail, counting its locks.
class FamilyTestStream : public CSMemFile {
public:
    // Each planned failure uses up one count and returns before the base class is called, so a
    // failed seek leaves the stream's position where it was. At zero the stream behaves normally
    // again.
    uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override
    {
        if (failSeeks > 0) {
            --failSeeks;
            return ReportError(Status::InvalidSeekAddress);
        }
        return CSMemFile::seek(offset, origin, newPosition);
    }
    uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override
    {
        // Counted before the failure check, so `reads` covers failed attempts as well as good
        // ones.
        ++reads;
        if (failReads > 0) {
            --failReads;
            countRead = 0;
            // A code next to EndOfFile but different from it, so an injected failure can be told
            // from a read that really ran off the end.
            return ReportError(Status::EndOfFile + 1);
        }
        return CSMemFile::read(buffer, count, countRead);
    }
    bool lock() override
    {
        ++locks;
        return CSMemFile::lock();
    }
    bool unlock() override
    {
        ++unlocks;
        return CSMemFile::unlock();
    }

    // Tests set the two fail counts just before the call that should fail. The other three only
    // grow, so tests compare totals since the fixture was built.
    int failSeeks = 0;
    int failReads = 0;
    int reads = 0;
    int locks = 0;
    int unlocks = 0;
};

// The code one level below the current error: a failed fetch reports its own status on top and
// keeps the stream's as the cause. Gives 0 when there is no error or the error has no cause.
uint32_t familyTestCause()
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain && chain->getCause() ? chain->getCause()->getCode() : 0;
}

class DataValueFamily : public reporttest::ReportTest {
protected:
    // Tests that need two fields at once pass different names; the default serves for the first.
    RDDatabaseFieldDefinition* field(int32_t type, const char* name = "f")
    {
        return m_report.addDatabaseField(u"t", CString::FromUtf8(name), type);
    }
    // `text` spilled behind ten bytes of padding at the stream's end.
    DSSpilledDataValue spilledText(RDFieldDefinition* textField, const std::u16string& text)
    {
        // Keeps the text away from the stream's start, so a fetch that ignored its position would
        // read dashes instead of the text.
        const std::string padding(10, '-');
        EXPECT_EQ(m_stream.write(padding.data(), 10), Status::Ok);
        // Taken between the two writes, because this is where the text begins: 10 on a fresh
        // stream, more if the test has written before.
        const uint32_t position = m_stream.getPosition();
        EXPECT_EQ(m_stream.write(text.c_str(), static_cast<uint32_t>((text.size() + 1) * 2)), Status::Ok);
        // The size counts bytes and includes the terminator: "again" is 5 characters, so (5 + 1) *
        // 2 = 12.
        return DSSpilledDataValue(textField, &m_stream, static_cast<uint32_t>((text.size() + 1) * 2), position);
    }
    static int16_t compared(DSDataValue& a, DSDataValue& b)
    {
        // 99 is no comparison result, so a compare that returned Ok without setting its output
        // would show up in the caller's check.
        int16_t result = 99;
        EXPECT_EQ(a.compareValue(&b, result), Status::Ok);
        return result;
    }

    TestReport m_report;
    // Spilled values keep a plain pointer to this stream. It is a fixture member, so it outlives
    // the values, which are locals of the test bodies.
    FamilyTestStream m_stream;
};

// A value starts with no uses and deletes itself when release takes the count from 1 to 0. Values
// that are counted must therefore come from `new`.
TEST_F(DataValueFamily, TheLastReleaseDeletesAValueAndAReleaseWithoutAUseDoesNothing)
{
    bool deleted = false;
    auto* value = new FamilyTestProbe(field(DSValueType::Int32), nullptr, deleted);
    EXPECT_EQ(value->getUseCount(), 0);
    value->addRef();
    value->addRef();
    EXPECT_EQ(value->getUseCount(), 2);
    value->release();
    EXPECT_FALSE(deleted);
    value->release();
    EXPECT_TRUE(deleted);

    bool unusedDeleted = false;
    auto* unused = new FamilyTestProbe(field(DSValueType::Int32, "g"), nullptr, unusedDeleted);
    // At zero, release neither deletes nor drops the count to -1. A value that was never counted
    // stays with whoever made it, hence the explicit delete below.
    unused->release();
    EXPECT_FALSE(unusedDeleted);
    EXPECT_EQ(unused->getUseCount(), 0);
    delete unused;
}

TEST_F(DataValueFamily, EachLevelAnswersWhatItHas)
{
    const int32_t five = 5;
    RFDataValue routed(&five);
    const void* pointer = nullptr;
    ASSERT_EQ(routed.getValuePointer(pointer), Status::Ok);
    // The very address passed in comes back: this level routes to the caller's storage and copies
    // nothing, so that storage must stay alive.
    EXPECT_EQ(pointer, &five);
    EXPECT_EQ(routed.getUseCount(), 0);
    routed.addRef();
    // Counting has no effect at this level; only the field values in the test above change their
    // count.
    EXPECT_EQ(routed.getUseCount(), 0);
    EXPECT_TRUE(routed.isSortable());

    DSDataValue plain;
    // Outputs here start with values the call must overwrite (7, true, a non-null handle), so an
    // untouched output cannot pass for an answer.
    int16_t result = 7;
    EXPECT_EQ(plain.compareValue(&plain, result), Status::Ok);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(plain.getFieldDefinition(), nullptr);
    bool equal = true;
    EXPECT_EQ(plain.isEqualValue(&plain, equal), Status::Ok);
    // The base level answers false even for a value and itself, although compareValue has just
    // given 0. Equality is not derived from the comparison here.
    EXPECT_FALSE(equal);
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(plain.getGlobalMemory(handle), Status::Ok);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(plain.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(pointer, nullptr);

    DSFieldDataValue empty;
    EXPECT_EQ(empty.getFieldDefinition(), nullptr);
    // -1 stands for "no type" when there is no field to take one from.
    EXPECT_EQ(empty.getComparedType(), -1);
}

// isEqual and isLessThan look at the field definition's address, not at the data: every value here
// is null, yet they differ by field. isEqualValue and isLessValue are the ones that compare data.
TEST_F(DataValueFamily, FieldValuesAreEqualAndOrderedByTheirField)
{
    RDFieldDefinition* first = field(DSValueType::Int32, "a");
    RDFieldDefinition* second = field(DSValueType::Int32, "b");
    DSFieldDataValue a(first, nullptr);
    DSFieldDataValue alsoA(first, nullptr);
    DSFieldDataValue b(second, nullptr);
    EXPECT_TRUE(a.isEqual(&alsoA));
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
    EXPECT_FALSE(a.isLessThan(&alsoA));
    // Exactly one of the two must be less. Which one depends on where the fields were allocated,
    // so the test fixes only that the answers differ.
    EXPECT_NE(a.isLessThan(&b), b.isLessThan(&a));
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // promise.
    EXPECT_EQ(a.isLessThan(&b), std::less<const RDFieldDefinition*>()(first, second));
}

TEST_F(DataValueFamily, ComparisonsFollowTheFieldsTypeAndTheStringForm)
{
    RDFieldDefinition* numbers = field(DSValueType::Number);
    const double one = 100.0;
    const double two = 200.0;
    DSFieldDataValue a(numbers, &one);
    DSFieldDataValue b(numbers, &two);
    DSFieldDataValue none(numbers, nullptr);
    EXPECT_EQ(compared(a, b), -1);
    EXPECT_EQ(compared(b, a), 1);
    // A value without data orders before one that has data, and the comparison still succeeds.
    EXPECT_EQ(compared(none, a), -1);
    bool answer = false;
    EXPECT_EQ(a.isLessValue(&b, answer), Status::Ok);
    EXPECT_TRUE(answer);
    EXPECT_EQ(a.isGreaterValue(&b, answer), Status::Ok);
    EXPECT_FALSE(answer);
    EXPECT_EQ(a.isEqualValue(&a, answer), Status::Ok);
    EXPECT_TRUE(answer);

    // In string form the bytes are texts, whatever the field's type.
    RDFieldDefinition* integers = field(DSValueType::Int32, "i");
    const char16_t nine[] = u"9";
    const char16_t ten[] = u"10";
    DSFieldDataValue nineText(integers, nine);
    DSFieldDataValue tenText(integers, ten);
    // Only the left value is put in string form, and that is enough for both sides to be read as
    // texts. As texts "9" follows "10", giving 1. Read as Int32, the same bytes would be 57 and
    // 3145777, giving -1.
    nineText.setStringForm(1);
    EXPECT_EQ(nineText.getComparedType(), DSValueType::String);
    EXPECT_EQ(compared(nineText, tenText), 1);

    // Date-times compare to the second.
    RDFieldDefinition* moments = field(DSValueType::DateTime, "m");
    // Both pairs share the first element, so the second alone, 10 against 11, decides the order.
    const int32_t early[2] = {700000, 10};
    const int32_t late[2] = {700000, 11};
    DSFieldDataValue earlyValue(moments, early);
    DSFieldDataValue lateValue(moments, late);
    EXPECT_EQ(compared(earlyValue, lateValue), -1);
}

TEST_F(DataValueFamily, StringsIgnoreCaseWhileTheReportsSqlDataIsNotCaseSensitive)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSFieldDataValue lower(texts, u"abc");
    DSFieldDataValue upper(texts, u"ABC");
    RDReportOptions& options = m_report.definition->getReportOptions();
    // The same two values serve both rounds, which shows that the option is read at each
    // comparison and not remembered when a value is built.
    for (uint16_t caseSensitive : {0, 1}) {
        SCOPED_TRACE(caseSensitive);
        options.setCaseSensitiveSQLData(caseSensitive);
        bool equal = false;
        ASSERT_EQ(lower.isEqualValue(&upper, equal), Status::Ok);
        EXPECT_EQ(equal, caseSensitive == 0);
    }
    // Memos compare as strings too.
    RDFieldDefinition* memos = field(DSValueType::PersistentMemo, "memo");
    DSFieldDataValue memoLower(memos, u"abc");
    DSFieldDataValue memoUpper(memos, u"ABD");
    // The loop above left the option at 1. Ignoring case, "abc" comes before "ABD" because c
    // precedes d; an ordinal case-sensitive comparison would put "ABD" first, since A sorts before
    // a.
    options.setCaseSensitiveSQLData(0);
    EXPECT_EQ(compared(memoLower, memoUpper), -1);
}

TEST_F(DataValueFamily, ACachedValueOwnsACopySizedByItsField)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    std::u16string source = u"hello";
    DSCachedDataValue cached(texts, source.c_str());
    // Changing the source after construction shows whether the value holds its own bytes or still
    // points at the caller's.
    source[0] = u'J';
    const void* pointer = nullptr;
    ASSERT_EQ(cached.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"hello");
    // Five characters and the terminator at two bytes each: (5 + 1) * 2 = 12.
    EXPECT_EQ(cached.getOwnSize(), 12u);

    // The copy may be set from itself.
    ASSERT_EQ(cached.setValue(cached.getOwnValue()), Status::Ok);
    // The text survives only if the old buffer is not freed before its bytes have been copied.
    ASSERT_EQ(cached.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"hello");

    // Setting null is a valid way to drop the copy, not an error.
    ASSERT_EQ(cached.setValue(nullptr), Status::Ok);
    ASSERT_EQ(cached.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(pointer, nullptr);

    RDFieldDefinition* numbers = field(DSValueType::Currency, "c");
    const double amount = 1234.0;
    DSCachedDataValue* made = nullptr;
    ASSERT_EQ(DSCachedDataValue::make(numbers, &amount, made), Status::Ok);
    // make hands over a bare pointer, so the caller has to own it; here it is deleted directly and
    // not through release.
    std::unique_ptr<DSCachedDataValue> owned(made);
    EXPECT_EQ(made->getOwnSize(), 8u);
    // Detached, the copy is the caller's to free.
    void* copy = made->getOwnValue();
    // The pointer has to be fetched before this call, because afterwards the value no longer knows
    // its buffer. From here until FreeValueBuffer the test is its only owner.
    made->detachValue();
    ASSERT_EQ(made->getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(pointer, nullptr);
    double held = 0;
    std::memcpy(&held, copy, 8);
    EXPECT_EQ(held, 1234.0);
    FreeValueBuffer(copy);

    // Without a field nothing is kept.
    DSCachedDataValue fieldless;
    // The size of a copy comes from the field's type, so without a field there is nothing to copy
    // by. The call still returns Ok, so the status does not tell whether a value was kept.
    EXPECT_EQ(fieldless.setValue(&amount), Status::Ok);
    EXPECT_EQ(fieldless.getOwnValue(), nullptr);
}

TEST_F(DataValueFamily, AMemoCopyIsSizedByItsTextNotByTheFieldsWidth)
{
    RDFieldDefinition* memos = field(DSValueType::TransientMemo);
    // Guards the check below: with a field width above 100, a size of 12 can only have come from
    // the text.
    ASSERT_GT(memos->getValueLength(), 100u);
    DSCachedDataValue cached(memos, u"short");
    EXPECT_EQ(cached.getOwnSize(), 12u);
}

// Building a spilled value reads nothing. The first request fetches it into global memory, and
// later requests are answered from there.
TEST_F(DataValueFamily, ASpilledValueIsFetchedOnceAndKeptUntilReleased)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSSpilledDataValue spilled = spilledText(texts, u"spilled text");
    EXPECT_FALSE(spilled.isFetched());
    const void* pointer = nullptr;
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"spilled text");
    EXPECT_TRUE(spilled.isFetched());
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(m_stream.reads, 1);
    // Each lock on the stream has to be paired with an unlock, or other users of the stream would
    // stay shut out.
    EXPECT_EQ(m_stream.locks, m_stream.unlocks);
    HGLOBAL handle = nullptr;
    ASSERT_EQ(spilled.getGlobalMemory(handle), Status::Ok);
    EXPECT_NE(handle, nullptr);

    // Gives up the fetched memory but keeps stream, position and size, so the value can be read
    // again. Pointers obtained before this call are stale and must be asked for anew.
    spilled.releaseGlobalMemory();
    EXPECT_FALSE(spilled.isFetched());
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(m_stream.reads, 2);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"spilled text");
}

TEST_F(DataValueFamily, AFailedFetchIs29953WithTheStreamsCauseAndIsTriedAgain)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSSpilledDataValue spilled = spilledText(texts, u"again");
    // Each row plans one failure, in the seek or in the read, and names the stream status expected
    // beneath the fetch error.
    const struct {
        const char* what;
        int seeks;
        int reads;
        uint32_t cause;
    } rows[] = {
        {"a seek failure", 1, 0, Status::InvalidSeekAddress},
        {"a read failure", 0, 1, Status::EndOfFile + 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this, the second row could find the first row's cause still in place.
        ClearCurrentError();
        m_stream.failSeeks = row.seeks;
        m_stream.failReads = row.reads;
        // Any non-null address will do; the failing call has to reset it to null.
        const void* pointer = &spilled;
        EXPECT_EQ(spilled.getValuePointer(pointer), DSDataValueStatus::SpilledFetchFailed);
        EXPECT_EQ(pointer, nullptr);
        EXPECT_EQ(familyTestCause(), row.cause);
        EXPECT_FALSE(spilled.isFetched());
        // Checked after a failure too: the error path must also release the stream's lock.
        EXPECT_EQ(m_stream.locks, m_stream.unlocks);
        HGLOBAL handle = reinterpret_cast<HGLOBAL>(1);
        // The call above used up the planned failure, so it is set again for the second way of
        // asking.
        m_stream.failSeeks = row.seeks;
        m_stream.failReads = row.reads;
        EXPECT_EQ(spilled.getGlobalMemory(handle), DSDataValueStatus::SpilledFetchFailed);
        EXPECT_EQ(handle, nullptr);
        // The next fetch reads again and succeeds.
        ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"again");
        // The next row needs an unfetched value. Otherwise it would be answered from memory and
        // never reach the stream's planned failure.
        spilled.releaseGlobalMemory();
    }
}

TEST_F(DataValueFamily, ASpilledValuePastTheStreamsEndOrPositionRangeIsNotFetched)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    (void)spilledText(texts, u"x");
    // The stream holds 10 bytes of padding and 4 of text, so 400 bytes from position 10 run past
    // the end and the read comes up short.
    DSSpilledDataValue pastEnd(texts, &m_stream, 400, 10);
    const void* pointer = nullptr;
    EXPECT_EQ(pastEnd.getValuePointer(pointer), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_EQ(familyTestCause(), Status::EndOfFile);
    // Positions are unsigned here but seek takes a signed 32-bit offset. 0x80000000 is one above
    // the largest, 2147483647, so it has to be refused and not passed on as a negative offset.
    DSSpilledDataValue farAway(texts, &m_stream, 4, 0x80000000u);
    EXPECT_EQ(farAway.getValuePointer(pointer), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_EQ(familyTestCause(), Status::InvalidSeekAddress);
    DSSpilledDataValue noStream(texts, nullptr, 4, 0);
    EXPECT_EQ(noStream.getValuePointer(pointer), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_EQ(pointer, nullptr);
}

TEST_F(DataValueFamily, ASpilledTextWithoutItsTerminatorStillEnds)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    const char16_t unterminated[3] = {u'a', u'b', u'c'};
    ASSERT_EQ(m_stream.write(unterminated, 6), Status::Ok);
    // Exactly the six bytes written, with no zero among them. The check below reads up to a
    // terminator, so the fetch itself must place one after the data.
    DSSpilledDataValue spilled(texts, &m_stream, 6, 0);
    const void* pointer = nullptr;
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"abc");
}

TEST_F(DataValueFamily, SettingASpilledValueIsNotImplementedAndChangesNothing)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSSpilledDataValue spilled = spilledText(texts, u"kept");
    // Called before any fetch, so the later read shows that the refusal also left the stream
    // position and size intact.
    EXPECT_EQ(spilled.setValue(u"other"), Status::NotImplemented);
    const void* pointer = nullptr;
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"kept");
}

TEST_F(DataValueFamily, ASpilledValueIsEqualOnlyAsAStringOrAMemo)
{
    RDFieldDefinition* numbers = field(DSValueType::Number);
    const double value = 5;
    ASSERT_EQ(m_stream.write(&value, 8), Status::Ok);
    DSSpilledDataValue spilledNumber(numbers, &m_stream, 8, 0);
    DSFieldDataValue same(numbers, &value);
    bool equal = true;
    EXPECT_EQ(spilledNumber.isEqualValue(&same, equal), Status::Ok);
    // False although both hold 5 and compareValue gives 0 just below. To test spilled numbers for
    // equality, use compareValue.
    EXPECT_FALSE(equal);
    EXPECT_EQ(compared(spilledNumber, same), 0);

    RDFieldDefinition* texts = field(DSValueType::String, "s");
    DSSpilledDataValue spilled = spilledText(texts, u"same");
    DSFieldDataValue text(texts, u"same");
    EXPECT_EQ(spilled.isEqualValue(&text, equal), Status::Ok);
    EXPECT_TRUE(equal);
}

TEST_F(DataValueFamily, AValueThatCannotBeFetchedStopsTheComparisonWithItsStatus)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSSpilledDataValue spilled = spilledText(texts, u"b");
    DSFieldDataValue other(texts, u"a");
    // One failure for each of the first two comparisons. The third finds none left, fetches the
    // text and succeeds.
    m_stream.failReads = 2;
    int16_t result = 5;
    EXPECT_EQ(other.compareValue(&spilled, result), DSDataValueStatus::SpilledFetchFailed);
    // 0 also means "equal", so a caller must check the status before using the result.
    EXPECT_EQ(result, 0);
    bool less = true;
    // The spilled value is now the left side; above it was the argument. A failed fetch ends the
    // comparison from either side.
    EXPECT_EQ(spilled.isLessValue(&other, less), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_FALSE(less);
    bool greater = false;
    EXPECT_EQ(spilled.isGreaterValue(&other, greater), Status::Ok);
    EXPECT_TRUE(greater);
}

TEST_F(DataValueFamily, SpilledValuesTakeGlobalMemoryHandedToThem)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSSpilledDataValue spilled(texts, &m_stream, 6, 0);
    // GHND gives movable, zero-filled memory, so it must be locked to get an address. Six bytes
    // hold "hi" and its terminator.
    HGLOBAL memory = GlobalAlloc(GHND, 6);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), u"hi", 6);
    GlobalUnlock(memory);
    ASSERT_EQ(spilled.setGlobalMemory(memory), Status::Ok);
    const void* pointer = nullptr;
    ASSERT_EQ(spilled.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"hi");
    // The stream is empty, so any attempt to fetch from it would have failed; the answer came from
    // the block handed over.
    EXPECT_EQ(m_stream.reads, 0);
    // Other values do not take it.
    DSFieldDataValue plain(texts, nullptr);
    // Ok is returned even though the block is not taken, so success here does not mean that
    // ownership has moved. The block still belongs to the spilled value.
    EXPECT_EQ(plain.setGlobalMemory(memory), Status::Ok);
    HGLOBAL handle = memory;
    EXPECT_EQ(plain.getGlobalMemory(handle), Status::Ok);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(DataValueFamily, ACachedValueRoundTripsInTheLegacyForm)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSCachedDataValue cached(texts, u"legacy");
    // The document goes to both the write and the read, because the value stores a reference to
    // its field and not the field itself.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return cached.serialize(archive); }, m_report.document);
    DSCachedDataValue read;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }, m_report.document), Status::Ok);
    // The same field object is found again through the document, not a copy of it.
    EXPECT_EQ(read.getFieldDefinition(), texts);
    const void* pointer = nullptr;
    ASSERT_EQ(read.getValuePointer(pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"legacy");
    EXPECT_EQ(read.getOwnSize(), cached.getOwnSize());
    // Four version words first, then the field reference.
    const BYTE* data = bytes.file().data();
    for (int i = 0; i < 3; ++i) {
        // Read low byte first, 00 05 is the version word 0x0500.
        EXPECT_EQ(data[2 * i], 0x00);
        EXPECT_EQ(data[2 * i + 1], 0x05);
    }
}

TEST_F(DataValueFamily, AnotherLegacyVersionOrAValueOfAnotherTypeIsRefused)
{
    // A version word and nothing else: the version has to be refused before any further data is
    // asked for.
    reporttest::LegacyBytes newer([](CSArchive& archive) { return archive.writeWordSafe(uint16_t{0x0600}); });
    DSDataValue value;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return value.serialize(archive); }), Status::BadVersion);

    // A cached value written for a number field, read for a string field:
    // its bytes would be too few for the field's type.
    RDFieldDefinition* numbers = field(DSValueType::Int8, "n");
    const int8_t small = 3;
    DSCachedDataValue cached(numbers, &small);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return cached.serialize(archive); }, m_report.document);
    // Retyped between write and read: the archive holds an Int8's single byte, while a Number is
    // read as an 8-byte double.
    numbers->setValueType(DSValueType::Number);
    DSCachedDataValue read;
    EXPECT_NE(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }, m_report.document), Status::Ok);
    // A refused read must leave no partial value behind.
    EXPECT_EQ(read.getOwnValue(), nullptr);
}

TEST_F(DataValueFamily, AFieldValueListHoldsEachValueWithOneUse)
{
    RDFieldDefinition* numbers = field(DSValueType::Int32);
    bool firstDeleted = false;
    bool secondDeleted = false;
    bool thirdDeleted = false;
    // Allocated with `new` because the list holds the only use of each probe, and giving it up
    // deletes the probe.
    auto* first = new FamilyTestProbe(numbers, nullptr, firstDeleted);
    auto* second = new FamilyTestProbe(numbers, nullptr, secondDeleted);
    auto* third = new FamilyTestProbe(numbers, nullptr, thirdDeleted);
    {
        DSFieldDataValueList list;
        ASSERT_TRUE(list.add(first));
        ASSERT_TRUE(list.add(second));
        // A null entry is allowed and shifts the others up: the list is now null, first, second.
        ASSERT_TRUE(list.insertAt(nullptr, 0));
        EXPECT_EQ(list.getSize(), 3);
        EXPECT_EQ(list.getAt(1), first);
        // An index past the end gives null, just as a stored null does, so getAt alone cannot tell
        // the two apart.
        EXPECT_EQ(list.getAt(3), nullptr);
        EXPECT_EQ(list.find(second), 2);
        EXPECT_EQ(first->getUseCount(), 1);
        // Removes the last use of `first`, which is deleted at once; its pointer must not be used
        // after this line. `second` moves down to index 1.
        list.removeAt(1);
        EXPECT_TRUE(firstDeleted);
        // Replacing an entry releases the old one and adds a use to the new one.
        list.setAt(1, third);
        EXPECT_TRUE(secondDeleted);
        EXPECT_EQ(third->getUseCount(), 1);
        // The list has two entries, so index 7 is out of range and the call changes nothing.
        list.removeAt(7);
    }
    // The list's destructor releases what it still holds.
    EXPECT_TRUE(thirdDeleted);
}

// Values on the stack can go into this list because it never releases them. The owner has to keep
// them alive for as long as the list is used.
TEST_F(DataValueFamily, ADataValueListNeitherCountsNorDeletes)
{
    RDFieldDefinition* numbers = field(DSValueType::Int32);
    DSFieldDataValue a(numbers, nullptr);
    DSFieldDataValue b(numbers, nullptr);
    {
        DSDataValueList list;
        ASSERT_TRUE(list.add(&a));
        ASSERT_TRUE(list.add(&b));
        EXPECT_EQ(list.getAt(1), &b);
        EXPECT_EQ(a.getUseCount(), 0);
    }
    EXPECT_EQ(a.getUseCount(), 0);
}

TEST_F(DataValueFamily, ValueTextsAreNotImplementedUntilInstalled)
{
    // The rest of the test depends on this: once services are installed in the process, the calls
    // below no longer have to answer NotImplemented.
    ASSERT_EQ(GetDSValueTextServices(), nullptr);
    CString text = u"stale";
    bool made = true;
    const int32_t value = 1;
    EXPECT_EQ(FormatValueText(DSValueType::Int32, &value, text, made), Status::NotImplemented);
    EXPECT_FALSE(made);
    EXPECT_TRUE(text.IsEmpty());
    // Only a non-null start value, so that the reset to null can be seen; nothing is parsed into
    // the string.
    void* parsed = &text;
    EXPECT_EQ(ParseValueText(DSValueType::Int32, u"1", parsed), Status::NotImplemented);
    EXPECT_EQ(parsed, nullptr);
    bool literal = true;
    int32_t type = 0;
    int32_t date = 0;
    int32_t time = 0;
    EXPECT_EQ(ParseDateTimeLiteral(u"Date (2000, 1, 1)", literal, type, date, time), Status::NotImplemented);
    EXPECT_FALSE(literal);
    EXPECT_EQ(GroupDateValue(DSValueType::Date, 1, date, time), Status::NotImplemented);
    DSFieldDataValue fieldValue(field(DSValueType::Int32), &value);
    EXPECT_EQ(FormatGroupValueText(fieldValue, 0, nullptr, text), Status::NotImplemented);
}

} // namespace
