// The formula language finds the field of a field expression through the
// field finder. The field manager owns what it finds; the caller's hold
// keeps a field the search made, which goes with the hold unless somebody
// uses it.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/compiler/finders/FLFieldFinder.h"
#include "report/formulas/FLFieldNameFinder.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Searches fields by expression in a report that has one group, and judges ownership by counting:
// the number of fields of a kind before, during and after a hold shows whether a search made a
// field and whether it went again. Tests therefore put the hold into an inner block and count once
// more after it closes.
class FormulaFieldFindingTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // Without a group on Orders.Region, a sum by that field would have no group to belong to.
        addGroupOn(FindFieldByFormulaName(m_report.fields, u"Orders.Region"));
    }

    uint32_t find(const char16_t* text, FormulaFieldHold& field, FLFormulaInterface* in)
    {
        // The status is kept first and the error cleared afterwards, so that a search that is
        // meant to fail leaves no current error for the next one.
        const uint32_t status = m_language.findField(in, m_report.fields, text, 0, field);
        ClearCurrentError();
        return status;
    }

    int32_t count(int32_t kind) const { return m_report.fields->getNFields(kind); }

    FormulaLanguageServices m_language;
};

TEST_F(FormulaFieldFindingTest, AFieldExpressionGivesItsFieldHeldForTheCaller)
{
    constexpr int32_t Summary = RDFieldDefinitionInterface::SummaryKind;
    constexpr int32_t Special = RDFieldDefinitionInterface::SpecialVarKind;
    // A madeKind of -1 marks rows that make no field: the field is there already or the search
    // fails. For those rows the counts are skipped, as -1 is no kind to count.
    const struct {
        const char16_t* text;
        uint32_t status;
        int32_t madeKind;
        // A summary nobody uses goes; the report lists its special fields.
        bool goesWithHold;
    } rows[] = {
        {u"{Orders.Amount}", 0, -1, false},
        {u"Sum ({Orders.Amount}, {Orders.Region})", 0, Summary, true},
        {u"Maximum ({Orders.Amount})", 0, Summary, true},
        {u"PrintDate", 0, Special, false},
        {u"1", 29208, -1, false},
        {u"UpperCase ('a')", 29238, -1, false},
        {u"{Orders.Nowhere}", 29134, -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const int32_t before = row.madeKind < 0 ? 0 : count(row.madeKind);
        {
            FormulaFieldHold field;
            EXPECT_EQ(find(row.text, field, environment.get()), row.status);
            // The hold is empty exactly when the search fails, so a caller can test either one.
            EXPECT_EQ(field.get() != nullptr, row.status == 0);
            if (row.madeKind >= 0) {
                EXPECT_EQ(count(row.madeKind), before + 1);
                EXPECT_EQ(field.get()->getFieldKind(), row.madeKind);
            }
        }
        if (row.madeKind >= 0) {
            // The hold ended with the inner block. The summaries are gone and the count is back at
            // its start, while PrintDate stays in the report.
            EXPECT_EQ(count(row.madeKind), row.goesWithHold ? before : before + 1);
        }
    }
}

TEST_F(FormulaFieldFindingTest, AFieldTheCallerUsesOutlivesTheHold)
{
    RDFieldDefinitionInterface* summary = nullptr;
    {
        FormulaFieldHold field;
        ASSERT_EQ(find(u"Sum ({Orders.Amount})", field, environment.get()), 0u);
        summary = field.get();
        // The use must be taken while the hold still exists; after the block the plain pointer is
        // valid only because of it.
        summary->addUse();
    }
    const int32_t kept = count(RDFieldDefinitionInterface::SummaryKind);
    FormulaFieldHold again;
    ASSERT_EQ(find(u"Sum ({Orders.Amount})", again, environment.get()), 0u);
    // The same text gives the same object and the count does not move, so a search looks for an
    // existing summary before it makes one.
    EXPECT_EQ(again.get(), summary);
    EXPECT_EQ(count(RDFieldDefinitionInterface::SummaryKind), kept);
    summary->releaseUse();
}

TEST_F(FormulaFieldFindingTest, WithoutAnEnvironmentOnlyExistingFieldsAreFound)
{
    FormulaFieldHold field;
    EXPECT_EQ(find(u"{Orders.Amount}", field, nullptr), 0u);
    EXPECT_EQ(field.get(), amount);
    // The summary would have to be made, and that needs an environment. The hold still has the
    // amount from the search before, and the failure must empty it.
    EXPECT_NE(find(u"Sum ({Orders.Amount})", field, nullptr), 0u);
    EXPECT_EQ(field.get(), nullptr);
}

// The compiler tests' services are the formula language's.
TEST_F(FormulaFieldFindingTest, TheNameFinderHoldsWhatItFoundLast)
{
    const int32_t before = count(RDFieldDefinitionInterface::SummaryKind);
    {
        // This finder keeps the hold itself and hands out a plain pointer, so the field may be
        // used only while the finder lives and until its next search.
        FLFieldNameFinder finder(*environment);
        RDFieldDefinition* field = nullptr;
        ASSERT_EQ(finder.findFields(u"Average ({Orders.Amount})", field), 0u);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isSummaryField());
        EXPECT_EQ(count(RDFieldDefinitionInterface::SummaryKind), before + 1);
        // A failed search sets the pointer to null and does not leave the earlier summary in it.
        EXPECT_NE(finder.findFields(u"1", field), 0u);
        ClearCurrentError();
        EXPECT_EQ(field, nullptr);
    }
    EXPECT_EQ(count(RDFieldDefinitionInterface::SummaryKind), before);
}

// The braced names of a text, each through the finder: the same fields as
// the built-in scan of the report's fields finds, each held for the caller.
TEST_F(FormulaFieldFindingTest, TheListFormFindsTheBracedFieldsThroughTheFinder)
{
    addFormula(u"Total", u"{Orders.Amount} * 2");
    // A field named twice, in whatever case, is listed once, and names inside strings and comments
    // are passed over. An apostrophe opens a string under syntax 0 but a comment under syntax 1.
    // An unknown name is skipped without an error, whereas an open quote or brace fails the whole
    // text and gives no names.
    const struct {
        const char16_t* text;
        uint32_t syntax;
        uint32_t status;
        std::vector<std::string> names;
    } rows[] = {
        {u"{Orders.Amount} + {Orders.Price}", 0, 0, {"Orders.Amount", "Orders.Price"}},
        {u"{Orders.Region} & {orders.region}", 0, 0, {"Orders.Region"}},
        {u"'{Orders.Amount}' & {Orders.Region}", 0, 0, {"Orders.Region"}},
        {u"// {Orders.Amount}\r\n{Orders.Price}", 0, 0, {"Orders.Price"}},
        {u"' {Orders.Amount}\r\n{Orders.Price}", 1, 0, {"Orders.Price"}},
        {u"{Orders.Nowhere} + {Orders.Amount}", 0, 0, {"Orders.Amount"}},
        {u"{@Total} + {@total}", 0, 0, {"@Total"}},
        // Only braces name fields here; the summary is not looked for.
        {u"Sum ({Orders.Amount}, {Orders.Region})", 0, 0, {"Orders.Amount", "Orders.Region"}},
        {u"1 + 2", 0, 0, {}},
        {u"'{Orders.Amount}", 0, FormulaStatus::MissingSingleQuote, {}},
        {u"{Orders.Amount", 0, FormulaStatus::MissingBrace, {}},
    };
    const auto namesOf = [](const std::vector<FormulaFieldHold>& fields) {
        std::vector<std::string> names;
        for (const FormulaFieldHold& field : fields)
            names.push_back(field.get()->getFormulaName().ToUtf8());
        return names;
    };
    // None of these rows needs a field to be made, so the results must be the same with and
    // without an environment.
    for (FLFormulaInterface* in : {static_cast<FLFormulaInterface*>(environment.get()), static_cast<FLFormulaInterface*>(nullptr)}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(CString(row.text).ToUtf8());
            std::vector<FormulaFieldHold> found;
            std::vector<FormulaFieldHold> scanned;
            EXPECT_EQ(m_language.findFields(in, m_report.fields, row.text, row.syntax, found), row.status);
            // The built-in scan runs on the same text as a second opinion: status and names must
            // agree, not just match the table.
            EXPECT_EQ(GetBuiltInFormulaServices().findFields(in, m_report.fields, row.text, row.syntax, scanned),
                row.status);
            ClearCurrentError();
            EXPECT_EQ(namesOf(found), row.names);
            EXPECT_EQ(namesOf(found), namesOf(scanned));
        }
    }
}

// An environment that makes a summary, held by the search only, for the
// braced name "Made".
class MakingEnvironment : public CompilerEnvironment {
public:
    using CompilerEnvironment::CompilerEnvironment;
    uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override
    {
        if (name != CString(u"Made"))
            return CompilerEnvironment::findFieldByFormulaName(name, field);
        FLFormulaFieldFinder finder(this);
        const uint32_t status = finder.findFields(u"Maximum ({Orders.Amount})", field);
        // The order matters: the environment takes its own hold before it gives back the one that
        // came with the search. The other way round the summary would have no hold for a moment
        // and would go.
        made = FormulaFieldHold(field);
        if (field)
            field->releaseHold();
        return status;
    }
    // Keeps the made summary alive until the test clears it, which lets the test choose when the
    // list's hold is the last one.
    FormulaFieldHold made;
};

TEST_F(FormulaFieldFindingTest, FieldsTheListFormMadeGoWithTheirHolds)
{
    MakingEnvironment making(m_report.fields, m_report.definition);
    ASSERT_EQ(making.init(0), Status::Ok);
    constexpr int32_t Summary = RDFieldDefinitionInterface::SummaryKind;
    const int32_t before = count(Summary);
    RDFieldDefinitionInterface* summary = nullptr;
    {
        std::vector<FormulaFieldHold> found;
        ASSERT_EQ(m_language.findFields(&making, m_report.fields, u"{Made} + {Orders.Amount}", 0, found), 0u);
        // With the environment's hold gone, the summary lives only if the list took a hold of its
        // own.
        making.made = FormulaFieldHold();
        ASSERT_EQ(found.size(), 2u);
        summary = found[0].get();
        EXPECT_TRUE(summary->isSummaryField()) << "the list holds what the search made";
        EXPECT_EQ(found[1].get(), amount);
        EXPECT_EQ(count(Summary), before + 1);
    }
    EXPECT_EQ(count(Summary), before) << "nobody used the summary";

    // A field the caller takes into use outlives the list.
    {
        std::vector<FormulaFieldHold> found;
        ASSERT_EQ(m_language.findFields(&making, m_report.fields, u"{Made}", 0, found), 0u);
        making.made = FormulaFieldHold();
        ASSERT_EQ(found.size(), 1u);
        summary = found[0].get();
        // Taken before the block ends, since the list's hold is the last one and the summary would
        // go with it.
        summary->addUse();
    }
    EXPECT_EQ(count(Summary), before + 1);
    // Gives back the use taken above, so that the summary is not kept in use beyond the test.
    summary->releaseUse();
}

} // namespace
} // namespace compilertest
