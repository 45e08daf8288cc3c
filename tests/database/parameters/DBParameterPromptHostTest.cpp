// The headless answer to a question for parameter values: what was
// supplied for a parameter's name wins, else the values it starts from
// (remembered, or its field's defaults) are kept, and a parameter with
// neither cancels the question; each question is recorded.
#include "database/parameters/DBParameterPromptHost.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HostValue = HeadlessParameterPromptHost::Value;

HostValue amountOf(double amount)
{
    HostValue value;
    value.isNull = false;
    value.number = amount;
    return value;
}

class HeadlessHost : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    RDPromptingVarFieldDefinition* field(const char16_t* name, uint16_t id, bool ranges = false)
    {
        auto* made = new RDPromptingVarFieldDefinition(&m_fields, name, id, 6);
        made->setDiscreteOrRangeKind(ranges ? 0 : 1, ranges ? 1 : 0, 0);
        EXPECT_TRUE(m_fields.addField(made));
        return made;
    }

    TestModule m_module;
    RDFieldManager m_fields{nullptr};
    HeadlessParameterPromptHost m_host;
};

TEST_F(HeadlessHost, SuppliedThenStartingValuesElseCancel)
{
    struct Case {
        const char* what;
        bool supplied;
        bool starting;
        DBParameterPromptAnswer answer;
        int32_t values;
        double first;
    } cases[] = {
        {"supplied over the starting value", true, true, DBParameterPromptAnswer::Ok, 1, 1},
        {"supplied alone", true, false, DBParameterPromptAnswer::Ok, 1, 1},
        {"the starting value kept", false, true, DBParameterPromptAnswer::Ok, 1, 4},
        {"none of them", false, false, DBParameterPromptAnswer::Cancel, 0, 0},
    };
    uint16_t id = 1500;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_host.clear();
        DSPromptingVarValue values(field(u"Amount", id++));
        if (test.starting) {
            const HostValue four = amountOf(4);
            ASSERT_EQ(values.setValue(&four), Status::Ok);
        }
        if (test.supplied)
            m_host.supply(u"AMOUNT", {{amountOf(1)}, false});
        DBParameterPromptQuestion question;
        question.tableAlias = u"Orders";
        DBParameterPromptEntry entry;
        entry.name = u"Amount";
        entry.values = &values;
        question.entries.push_back(entry);
        EXPECT_EQ(m_host.askParameterValues(question), test.answer);
        ASSERT_EQ(m_host.asked().size(), 1u);
        EXPECT_EQ(m_host.asked()[0].tableAlias, CString(u"Orders"));
        ASSERT_EQ(m_host.asked()[0].parameters.size(), 1u);
        EXPECT_EQ(m_host.asked()[0].parameters[0].second, test.starting ? 1 : 0);
        EXPECT_EQ(values.getNumberOfValues(), test.values);
        if (test.values > 0) {
            EXPECT_EQ(values.getNthDiscreteValue(0)->number, test.first);
        }
    }
}

TEST_F(HeadlessHost, OneParameterWithoutAnswerCancelsTheWholeQuestion)
{
    DSPromptingVarValue given(field(u"From", 1500));
    DSPromptingVarValue missing(field(u"To", 1501));
    const HostValue four = amountOf(4);
    ASSERT_EQ(given.setValue(&four), Status::Ok);
    DBParameterPromptQuestion question;
    question.entries.push_back({u"From", CString(), 6, false, false, false, &given});
    question.entries.push_back({u"To", CString(), 6, false, false, false, &missing});
    EXPECT_EQ(m_host.askParameterValues(question), DBParameterPromptAnswer::Cancel);
    // Supplying the null value is an answer.
    m_host.supply(u"To", {});
    EXPECT_EQ(m_host.askParameterValues(question), DBParameterPromptAnswer::Ok);
    EXPECT_TRUE(missing.hasValue());
    EXPECT_EQ(missing.getNumberOfValues(), 0);
    EXPECT_EQ(m_host.asked().size(), 2u);
}

TEST_F(HeadlessHost, SuppliedRangesBecomeRangesBothEndsIncluded)
{
    DSPromptingVarValue values(field(u"Between", 1500, true));
    m_host.supply(u"Between", {{amountOf(2), amountOf(8)}, true});
    DBParameterPromptQuestion question;
    question.entries.push_back({u"Between", CString(), 6, false, false, true, &values});
    EXPECT_EQ(m_host.askParameterValues(question), DBParameterPromptAnswer::Ok);
    const HostValue* start = nullptr;
    const HostValue* end = nullptr;
    uint8_t flags = 0;
    ASSERT_TRUE(values.getNthRange(0, start, end, flags));
    EXPECT_EQ(start->number, 2);
    EXPECT_EQ(end->number, 8);
    EXPECT_EQ(flags, DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::IncludeUpperBound);
    // Clearing forgets the supplied answers too.
    m_host.clear();
    DSPromptingVarValue other(field(u"Between2", 1501, true));
    DBParameterPromptQuestion again;
    again.entries.push_back({u"Between2", CString(), 6, false, false, true, &other});
    EXPECT_EQ(m_host.askParameterValues(again), DBParameterPromptAnswer::Cancel);
}

} // namespace
