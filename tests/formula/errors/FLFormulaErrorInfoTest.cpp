// Formula errors on the thread's error chain: what a record carries, how a
// custom function's failure chains behind its caller's, how records are
// found and read, and that recording never fails the caller.
#include "formula/errors/FLFormulaErrorInfo.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using reporttest::TestReport;

// Two formulas let a lookup by formula tell records apart, and the custom function supplies
// failures that are recorded as the cause of its caller's.
class FLFormulaErrorInfoTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_caller = m_report.addFormula(u"Total");
        m_other = m_report.addFormula(u"Other");
        ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Tax", m_function), Status::Ok);
    }

    // The result is a bare pointer into the thread's chain, so it serves only while the record
    // stays there; null means that the head is no formula record.
    FLFormulaErrorInfo* head() { return AsFormulaErrorInfo(GetCurrentError().get()); }

    TestReport m_report;
    RDFormulaFieldDefinition* m_caller = nullptr;
    RDFormulaFieldDefinition* m_other = nullptr;
    RDCustomFunctionFieldDefinition* m_function = nullptr;
};

TEST_F(FLFormulaErrorInfoTest, ARecordCarriesItsFormulaSpanAndFormattedMessage)
{
    // The fifth argument is the id of the causing record, here 0 for none. The braces fill the
    // placeholders of text 29354, "Argument #%1d of '%2s' is out of range.": 3 goes to %1d and Mid
    // to %2s.
    EXPECT_EQ(SetFormulaError(29354, m_caller, 12, 20, 0, {int32_t{3}, u"Mid"}), 29354u);
    FLFormulaErrorInfo* record = head();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getCode(), 29354u);
    EXPECT_EQ(record->getFormula(), m_caller);
    EXPECT_FALSE(record->isCustomFunctionFormula());
    EXPECT_EQ(record->getStart(), 12u);
    EXPECT_EQ(record->getEnd(), 20u);
    EXPECT_EQ(record->getCause(), nullptr);
    EXPECT_EQ(record->getMessage(), CString(u"Argument #3 of 'Mid' is out of range."));
    EXPECT_EQ(record->getValues().getCount(), 0u);
}

TEST_F(FLFormulaErrorInfoTest, IdZeroLeavesTheCurrentChainAlone)
{
    (void)SetFormulaError(29314, m_caller, 1, 2);
    const CSErrorInfo* before = GetCurrentError().get();
    EXPECT_EQ(SetFormulaError(0, m_other, 3, 4), 0u);
    EXPECT_EQ(GetCurrentError().get(), before);
}

TEST_F(FLFormulaErrorInfoTest, ACustomFunctionFailureReadsAsTheCallersMessageThenItsOwn)
{
    (void)SetFormulaError(FormulaError::DivisionByZero, m_function, 5, 8);
    // Naming DivisionByZero, the id at the head of the chain, as the cause keeps the function's
    // record behind the caller's new one.
    EXPECT_EQ(SetFormulaError(FormulaError::CustomFunctionCallFailed, m_caller, 0, 10, FormulaError::DivisionByZero,
                              {u"Tax"}),
              FormulaError::CustomFunctionCallFailed);
    CSErrorInfoRef chain = GetCurrentError();
    ASSERT_NE(chain.get(), nullptr);
    ASSERT_NE(chain->getCause(), nullptr);
    EXPECT_TRUE(IsCustomFunctionCallErrorInfo(chain->getCause()));
    EXPECT_FALSE(IsCustomFunctionCallErrorInfo(chain.get()));

    CString text;
    // The texts are joined from the head to its cause, one line each. The second record belongs to
    // m_function, yet it counts when m_caller is asked for, because it is the failure of a
    // function that m_caller called.
    GetFormulaErrorMessage(chain, text, m_caller);
    EXPECT_EQ(text, CString(u"An error occurred when calling the custom function 'Tax'.\nDivision by zero."));
    // Reading the message also ends the thread's current error.
    EXPECT_TRUE(GetCurrentError().isEmpty());
}

TEST_F(FLFormulaErrorInfoTest, AMessageNamesOnlyTheRecordsOfItsFormula)
{
    (void)SetFormulaError(29185, m_other, 0, 1);
    (void)SetFormulaError(29189, m_caller, 2, 3, 29185);
    CString text;
    // The head, 29189, belongs to m_caller and is passed over; its cause, 29185, belongs to
    // m_other and gives the whole text.
    GetFormulaErrorMessageAndRelease(GetCurrentError(), text, m_other);
    EXPECT_EQ(text, CString(u"A number is required here."));
    CString none;
    GetFormulaErrorMessage(CSErrorInfoRef(), none, m_caller);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(FLFormulaErrorInfoTest, FindingWithoutAFormulaGivesTheDeepestFormulaRecord)
{
    (void)SetFormulaError(29185, m_other, 0, 1);
    (void)SetFormulaError(29186, m_caller, 0, 1, 29185);
    (void)SetFormulaError(29187, m_other, 0, 1, 29186);
    // From the head the chain reads 29187 (m_other), 29186 (m_caller), 29185 (m_other). Without a
    // formula the search goes to the end, 29185; with m_other it stops at the first match, 29187.
    CSErrorInfoRef deepest = FindFormulaErrorInfo(GetCurrentError(), nullptr);
    ASSERT_FALSE(deepest.isEmpty());
    EXPECT_EQ(deepest.getCode(), 29185u);
    EXPECT_EQ(FindFormulaErrorInfo(GetCurrentError(), m_other).getCode(), 29187u);
    EXPECT_EQ(FindFormulaErrorInfo(GetCurrentError(), m_caller).getCode(), 29186u);
    EXPECT_TRUE(FindFormulaErrorInfo(GetCurrentError(), m_function).isEmpty());
}

TEST_F(FLFormulaErrorInfoTest, ValuesAttachToTheHeadOfTheirErrorsChain)
{
    (void)SetFormulaError(FormulaError::NumericOverflow, m_caller, 0, 5);
    FLFormulaErrorInfo* record = FindCurrentFormulaError(FormulaError::NumericOverflow);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FindCurrentFormulaError(FormulaError::DivisionByZero), nullptr);
    ASSERT_TRUE(record->getValues().append(
        std::make_unique<FLFormulaValue>(u"{Orders.Amount}", u"12.5", FLFormulaValue::FieldValue)));
    // The value was appended through the record found by id, and the head shows it, so both are
    // the same object and not copies.
    ASSERT_EQ(head()->getValues().getCount(), 1u);
    EXPECT_EQ(head()->getValues().getAt(0).getValueText(), CString(u"12.5"));
    EXPECT_EQ(head()->getValues().getAt(0).getKind(), FLFormulaValue::FieldValue);
}

FLFormulaErrorInfo* noMemory(uint32_t, CSErrorInfo*, const RDFieldDefinitionInterface*, uint32_t, uint32_t,
                             std::vector<FLErrorArgument>&&)
{
    return nullptr;
}

// Swaps the allocator for the length of a scope. The old one is put back even when an assertion
// leaves the scope early, and copying is barred because a copy's destructor would restore it a
// second time.
class NoMemoryForRecords {
public:
    NoMemoryForRecords() : m_previous(SetFormulaErrorAllocator(noMemory)) {}
    ~NoMemoryForRecords() { SetFormulaErrorAllocator(m_previous); }
    NoMemoryForRecords(const NoMemoryForRecords&) = delete;
    NoMemoryForRecords& operator=(const NoMemoryForRecords&) = delete;

private:
    FormulaErrorAllocator m_previous;
};

TEST_F(FLFormulaErrorInfoTest, WithoutMemoryTheIdIsStillReturnedAndThePreviousChainStays)
{
    (void)SetFormulaError(FormulaError::DivisionByZero, m_function, 5, 8);
    const CSErrorInfo* previous = GetCurrentError().get();
    {
        NoMemoryForRecords noMemory;
        EXPECT_EQ(SetFormulaError(FormulaError::CustomFunctionCallFailed, m_caller, 0, 10,
                                  FormulaError::DivisionByZero, {u"Tax"}),
                  FormulaError::CustomFunctionCallFailed);
        EXPECT_EQ(GetCurrentError().get(), previous);
        // The chain is emptied to reach the other case: with nothing to keep, the failed recording
        // leaves MemoryFull as the current error.
        ClearCurrentError();
        EXPECT_EQ(SetFormulaError(FormulaError::NumericOverflow, m_caller, 0, 1), FormulaError::NumericOverflow);
        EXPECT_EQ(GetCurrentError().getCode(), Status::MemoryFull);
    }
    // The guard has been destroyed by here, so this record comes from the restored allocator.
    EXPECT_EQ(SetFormulaError(FormulaError::NumericOverflow, m_caller, 0, 1), FormulaError::NumericOverflow);
    EXPECT_NE(head(), nullptr);
}

} // namespace
