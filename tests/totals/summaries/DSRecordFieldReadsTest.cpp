// The totaller's reads of one record: each field asked of the record once
// while the record's values stay, asked again once they changed (also by a
// read that fills a part of the record), and straight reads when stopped,
// of another record or after a failure.
#include "totals/summaries/DSRecordFieldReads.h"

#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace reporttest;
using namespace totalstest;

namespace {

// A record that counts how often each field is asked of it; asking
// `filling` first runs `fill`, as a part filled on demand changes the
// record's values.
class AskCountedRecord : public TestRecord {
public:
    uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy = false,
        bool secondary = false, DSFieldOffsetItem* item = nullptr) override
    {
        // Counted before the base class is asked, so a read that fails counts too.
        ++asks[field];
        // The fill runs ahead of the actual read, so the record has already changed by the time
        // this field's value is returned. An empty `fill` makes the field behave like the others.
        if (field == filling && fill)
            fill();
        return TestRecord::getFieldValue(field, value, copy, secondary, item);
    }

    std::map<RDFieldDefinition*, int> asks;
    RDFieldDefinition* filling = nullptr;
    std::function<void()> fill;
};

class RecordFieldReadsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"t", u"amount", DSValueType::Number);
        m_text = m_report.addDatabaseField(u"t", u"text", DSValueType::String);
        m_filler = m_report.addDatabaseField(u"t", u"filler", DSValueType::Number);
        m_record.set(m_amount, numberBytes(100.0));
        m_record.set(m_text, textBytes(u"a"));
        m_record.set(m_filler, numberBytes(7.0));
        // Just marks the field; until a test assigns `fill`, reading it changes nothing.
        m_record.filling = m_filler;
    }

    // A new value of the amount in the record, its old value object gone,
    // as a record moved to its next row is.
    void changeAmount(AskCountedRecord& record, double amount)
    {
        record.set(m_amount, numberBytes(amount));
        record.clear(0);
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_text = nullptr;
    RDFieldDefinition* m_filler = nullptr;
    AskCountedRecord m_record;
    DSRecordFieldReads m_reads;
};

TEST_F(RecordFieldReadsTest, AFieldIsAskedOfTheRecordAgainOnlyOnceItsValuesChanged)
{
    // What happens to the record or the reads right before a step's read.
    enum class Before { Nothing, AmountChanged, Stopped, Started, TextFails };
    // Used as an index into `fields`, so both must keep the same order.
    enum Read { Amount, Text, Filler };
    RDFieldDefinition* const fields[] = {m_amount, m_text, m_filler};
    struct Step {
        const char* what;
        Before before;
        Read field;
        // The number (hundredths) or text the read must answer.
        std::optional<double> number;
        std::u16string text;
        // How often the record has been asked for the field after the read.
        int asks;
    };
    // The steps form one sequence, and each count builds on the earlier ones. Text goes from 1 to
    // 2 after the amount changed, because a change drops what is remembered of the whole record,
    // not just the changed field. Reading the filler then sets the amount to 300, so the amount is
    // asked a third time, while the filler's own value stays remembered. The failing step adds two
    // asks of text, one failed and one good, taking it from 2 to 4.
    const Step steps[] = {
        {"first read", Before::Started, Amount, 100.0, u"", 1},
        {"read again", Before::Nothing, Amount, 100.0, u"", 1},
        {"another field", Before::Nothing, Text, std::nullopt, u"a", 1},
        {"the other again", Before::Nothing, Text, std::nullopt, u"a", 1},
        {"after the record changed", Before::AmountChanged, Amount, 250.0, u"", 2},
        {"an unchanged field after the change", Before::Nothing, Text, std::nullopt, u"a", 2},
        {"a read that fills the record", Before::Nothing, Filler, 7.0, u"", 1},
        {"a field read before the fill", Before::Nothing, Amount, 300.0, u"", 3},
        {"the filling read again", Before::Nothing, Filler, 7.0, u"", 1},
        {"a failed read", Before::TextFails, Text, std::nullopt, u"a", 4},
        {"stopped", Before::Stopped, Amount, 300.0, u"", 4},
        {"stopped, read again", Before::Nothing, Amount, 300.0, u"", 5},
        {"started again", Before::Started, Amount, 300.0, u"", 6},
        {"started, read again", Before::Nothing, Amount, 300.0, u"", 6},
    };
    // Installed after SetUp, so the first change made by a fill happens at the filler's first read
    // within the table.
    m_record.fill = [this] { changeAmount(m_record, 300.0); };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        DSFieldDataValue* value = nullptr;
        switch (step.before) {
        case Before::Nothing:
            break;
        case Before::AmountChanged:
            changeAmount(m_record, 250.0);
            break;
        case Before::Stopped:
            // Stopping does not disable reading: later reads pass straight to the record and are
            // counted each time, as the amount's 4 and 5 show.
            m_reads.stop();
            break;
        case Before::Started:
            // Starting again on the same record forgets the earlier values, so the next read of
            // the amount is its sixth ask and the one after adds none.
            m_reads.start(m_record);
            break;
        case Before::TextFails:
            // The failure is passed on and not kept: the next read asks the
            // record again.
            m_record.failOn(m_text);
            // The fill two steps earlier made the remembered text stale. Had it still been held,
            // this read would have been answered without asking the record and could not have
            // failed.
            EXPECT_NE(m_reads.read(m_record, m_text, value), Status::Ok);
            m_record.failOn(nullptr);
            break;
        }
        RDFieldDefinition* field = fields[step.field];
        ASSERT_EQ(m_reads.read(m_record, field, value), Status::Ok);
        DSFieldDataValue* straight = nullptr;
        // The qualified call goes around the counting override, so fetching the expected value
        // does not alter the counts.
        ASSERT_EQ(m_record.TestRecord::getFieldValue(field, straight), Status::Ok);
        // Pointers are compared, not contents: a remembered pointer to a value object the record
        // has since replaced would fail here even if the bytes matched.
        EXPECT_EQ(value, straight);
        const void* bytes = nullptr;
        ASSERT_NE(value, nullptr);
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
        ASSERT_NE(bytes, nullptr);
        if (step.number)
            EXPECT_EQ(readDouble(bytes), *step.number);
        else
            EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bytes)), step.text);
        // Checked last, as a running total for this step's field.
        EXPECT_EQ(m_record.asks[field], step.asks);
    }
}

TEST_F(RecordFieldReadsTest, ReadsOfAnotherRecordAndMissingValuesAreTheRecordsOwn)
{
    AskCountedRecord other;
    other.set(m_amount, numberBytes(5.0));
    RDFieldDefinition* unset = m_report.addDatabaseField(u"t", u"unset", DSValueType::Number);
    m_reads.start(m_record);
    // Reads of the two records alternate over two rounds, to show that passing a foreign record
    // through neither gets remembered nor disturbs what is held for m_record.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        DSFieldDataValue* value = nullptr;
        ASSERT_EQ(m_reads.read(other, m_amount, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        const void* bytes = nullptr;
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
        EXPECT_EQ(readDouble(bytes), 5.0);
        // The foreign record is asked once per round, so its count equals the round number.
        EXPECT_EQ(other.asks[m_amount], round);
        // A field without a value reads none, remembered as such.
        ASSERT_EQ(m_reads.read(m_record, m_amount, value), Status::Ok);
        // `value` still points at the amount from the read before, so the null found below must
        // have been written by this read.
        ASSERT_EQ(m_reads.read(m_record, unset, value), Status::Ok);
        EXPECT_EQ(value, nullptr);
        ASSERT_EQ(m_reads.read(m_record, unset, value), Status::Ok);
        EXPECT_EQ(value, nullptr);
        // Four reads over both rounds lead to a single ask: having no value is a result that can
        // be remembered, distinct from not having asked yet.
        EXPECT_EQ(m_record.asks[unset], 1);
    }
    EXPECT_EQ(m_record.asks[m_amount], 1);
}

TEST_F(RecordFieldReadsTest, APlacedFieldAnswersOnlyTheRecordStartedOn)
{
    AskCountedRecord other;
    other.set(m_amount, numberBytes(5.0));
    other.set(m_text, textBytes(u"b"));
    // Places are handed out before a record is started on, and they stay usable across the starts
    // and the stop below.
    const uint16_t amount = m_reads.placeOf(m_amount);
    const uint16_t text = m_reads.placeOf(m_text);
    EXPECT_EQ(m_reads.placeOf(m_amount), amount) << "a field keeps its place";
    EXPECT_NE(text, amount);
    enum class Before { Nothing, StartOwn, StartOther, Stop };
    struct Step {
        const char* what;
        Before before;
        AskCountedRecord* record;
        RDFieldDefinition* field;
        uint16_t place;
        std::optional<double> number;
        std::u16string text;
        // How often `record` has been asked for the field after the read.
        int asks;
    };
    // The counts are kept per record and field. Starting again on m_record brings its amount to 2,
    // since nothing survives a start. Reading the amount with the text's place must not return the
    // text: it asks the record, making 3. The two reads without a place are not remembered, so
    // text reaches 2. The amount at its own place then still answers from memory and stays at 3.
    const Step steps[] = {
        {"first read by place", Before::StartOwn, &m_record, m_amount, amount, 100.0, u"", 1},
        {"read again", Before::Nothing, &m_record, m_amount, amount, 100.0, u"", 1},
        // Both records stand at the same change count: only the start tells
        // them apart.
        {"another record started", Before::StartOther, &other, m_amount, amount, 5.0, u"", 1},
        {"its other field", Before::Nothing, &other, m_text, text, std::nullopt, u"b", 1},
        {"its field again", Before::Nothing, &other, m_amount, amount, 5.0, u"", 1},
        {"the first record started again", Before::StartOwn, &m_record, m_amount, amount, 100.0, u"", 2},
        {"a place of another field", Before::Nothing, &m_record, m_amount, text, 100.0, u"", 3},
        {"no place", Before::Nothing, &m_record, m_text, DSRecordFieldReads::NoPlace, std::nullopt, u"a", 1},
        {"no place again", Before::Nothing, &m_record, m_text, DSRecordFieldReads::NoPlace, std::nullopt, u"a", 2},
        {"the place after reads without it", Before::Nothing, &m_record, m_amount, amount, 100.0, u"", 3},
        {"the record not started on", Before::Nothing, &other, m_amount, amount, 5.0, u"", 2},
        {"stopped", Before::Stop, &m_record, m_amount, amount, 100.0, u"", 4},
        {"stopped, read again", Before::Nothing, &m_record, m_amount, amount, 100.0, u"", 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.before) {
        case Before::Nothing:
            break;
        case Before::StartOwn:
            m_reads.start(m_record);
            break;
        // `other` is local to this test while m_reads belongs to the fixture; the later steps
        // start on m_record again and then stop, so the reads are no longer started on `other`
        // when it goes away.
        case Before::StartOther:
            m_reads.start(other);
            break;
        case Before::Stop:
            m_reads.stop();
            break;
        }
        DSFieldDataValue* value = nullptr;
        // The field is passed along with its place, which lets a place that does not belong to the
        // field, or NoPlace, fall back to asking the record.
        ASSERT_EQ(m_reads.readAt(*step.record, step.place, step.field, value), Status::Ok);
        const void* bytes = nullptr;
        ASSERT_NE(value, nullptr);
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
        ASSERT_NE(bytes, nullptr);
        if (step.number)
            EXPECT_EQ(readDouble(bytes), *step.number);
        else
            EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bytes)), step.text);
        // Looked up on the step's own record, as both records count their asks separately.
        EXPECT_EQ(step.record->asks[step.field], step.asks);
    }
}

} // namespace
