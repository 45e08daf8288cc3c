// The field finders: the text by which a formula names a field gives that
// field, made on demand when it is a summary, group name or special value.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/finders/FLFieldFinder.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Turns texts into fields through a finder built on the fixture's environment and checks both the
// field and the status. The helper find records each field it gets, and TearDown gives back one
// hold for each entry. Summaries need the group on Orders.Region, so SetUp adds it before the
// tests run.
class FLFieldFinderTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        addGroupOn(FindFieldByFormulaName(m_report.fields, u"Orders.Region"));
        finder = std::make_unique<FLFormulaFieldFinder>(environment.get());
    }
    // The holds go first, then the finder, and the base last, because the finder was built on the
    // environment that the base fixture provides.
    void TearDown() override
    {
        for (RDFieldDefinition* field : m_found)
            field->releaseHold();
        finder.reset();
        ClearCurrentError();
        CompilerTest::TearDown();
    }

    // The field `text` names, its hold kept until the test ends; none
    // with the status in `status`.
    RDFieldDefinition* find(const char16_t* text, uint32_t& status)
    {
        RDFieldDefinition* field = nullptr;
        status = finder->findFields(text, field);
        // Null is left out, so TearDown can release every entry without a check.
        if (field)
            m_found.push_back(field);
        return field;
    }

    std::unique_ptr<FLFormulaFieldFinder> finder;

private:
    // A field found twice is listed twice, since each successful find brings a hold of its own.
    std::vector<RDFieldDefinition*> m_found;
};

TEST_F(FLFieldFinderTest, AFieldsFormulaFormGivesTheField)
{
    uint32_t status = 0;
    // The status is read in a separate statement because the order in which a call's arguments are
    // evaluated is not fixed.
    EXPECT_EQ(find(u"{Orders.Amount}", status), amount);
    EXPECT_EQ(status, 0u);
    RDFieldDefinition* notes = find(u"{Orders.Notes}", status);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getValueType(), RDFieldDefinitionInterface::PersistentMemoType);
}

TEST_F(FLFieldFinderTest, SummariesAndSpecialValuesAreMadeOnDemand)
{
    uint32_t status = 0;
    const int32_t before = m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind);
    RDFieldDefinition* summary = find(u"Sum ({Orders.Amount}, {Orders.Region})", status);
    EXPECT_EQ(status, 0u);
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isSummaryField());
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind), before + 1);
    // The second find returns the summary made by the first instead of adding another.
    EXPECT_EQ(find(u"Sum ({Orders.Amount}, {Orders.Region})", status), summary);
    RDFieldDefinition* printDate = find(u"PrintDate", status);
    ASSERT_NE(printDate, nullptr);
    EXPECT_EQ(printDate->getSpecialVarKind(), 0u);
    RDFieldDefinition* page = find(u"PageNumber", status);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getSpecialVarKind(), 7u);
    RDFieldDefinition* groupName = find(u"GroupName ({Orders.Region})", status);
    ASSERT_NE(groupName, nullptr);
    EXPECT_TRUE(groupName->isGroupNameField());
}

TEST_F(FLFieldFinderTest, ATextThatIsNotOneFieldIsRefused)
{
    // A constant is no field (29208), and neither is a call that only computes a value (29238).
    // The refused Sum gives 29206, the same status as when it is compiled in a formula.
    const struct {
        const char16_t* text;
        uint32_t status;
    } rows[] = {
        {u"12", 29208},
        {u"'a'", 29208},
        {u"Length ('abc')", 29238},
        {u"Sum ({Orders.Region})", 29206},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        // Starting again from 0 keeps one row's status from passing for the next one's.
        uint32_t status = 0;
        EXPECT_EQ(find(row.text, status), nullptr);
        EXPECT_EQ(status, row.status);
    }
}

} // namespace
} // namespace compilertest
