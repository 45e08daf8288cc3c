// The function tree's user function part: the functions of the installed
// user function libraries under "Additional Functions", one folder per
// library, each leaf inserting a call the formula language compiles.
#include "designer/formula/VFuncItemSource.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/formula/userfunctions/UserFunctionTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds the formula editor's function tree and follows each user function from the tree to a
// compiled call. SetUp puts the test's formula services in force and gives the report a formula
// interface; itemsOf then flattens a built source into level, caption and inserted text. The first
// test finds the "Additional Functions" part in that flat list and compiles inserted calls as
// report formulas. The second checks two sources that must leave the part out.
class FuncItemSourceUserFunctionsTest : public userfunctiontest::UserFunctionTest {
protected:
    void SetUp() override
    {
        UserFunctionTest::SetUp();
        // SetFormulaServices hands back the services that were in force. They have to be restored
        // in TearDown, because m_services belongs to this fixture and is destroyed with it.
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        ASSERT_EQ(m_report.document->getFormulaInterface()->init(0), 0u);
        m_report.definition->setChangingStructure(false);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        UserFunctionTest::TearDown();
    }

    // Each item after the root: level, caption and inserted text.
    struct Item {
        int32_t level;
        std::string caption;
        std::string inserted;
    };
    static std::vector<Item> itemsOf(const VFuncItemSource& source)
    {
        std::vector<Item> items;
        // The levels and the items are parallel lists, so one index reads both. Index 0 is the
        // root and is left out.
        for (int32_t i = 1; i < source.getItems().getSize(); ++i) {
            const VFormulaExampleListItem* item = source.getItems().getItem(i);
            items.push_back({source.getLevels().getAt(i), item->getText().ToUtf8(), item->getFormulaText().ToUtf8()});
        }
        return items;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
};

TEST_F(FuncItemSourceUserFunctionsTest, EachLibrarysFunctionsAreListedUnderItsFolderAndInsertACompilingCall)
{
    VFuncItemSource source(false);
    source.setFieldManager(m_report.fields);
    ASSERT_EQ(source.buildItems(), 0u);
    const std::vector<Item> items = itemsOf(source);
    size_t folder = 0;
    while (folder < items.size() && items[folder].caption != "Additional Functions")
        ++folder;
    // If the folder is missing, the search stops at items.size() and this fails; it also fails
    // when the folder is the last item, with nothing listed below it.
    ASSERT_LT(folder + 1, items.size()) << "no user function part";
    EXPECT_EQ(items[folder].level, 1);
    const FLUserFunctionManager& manager = *m_report.document->getFormulaInterface()->getUserFunctionManager();
    std::vector<std::string> libraries;
    std::map<std::string, std::string> leaves;
    size_t leafCount = 0;
    // The list is in tree order, so the part lasts until the next item of level 1. Within it level
    // 2 is a library and level 3 a function of the library named last, which is why a library must
    // come before its leaves.
    for (size_t i = folder + 1; i < items.size() && items[i].level > 1; ++i) {
        if (items[i].level == 2) {
            libraries.push_back(items[i].caption);
            continue;
        }
        EXPECT_EQ(items[i].level, 3);
        if (libraries.back() == "test (xpltest.so)")
            leaves[items[i].caption] = items[i].inserted;
        // Functions of both libraries are counted, though texts are kept for the first one alone,
        // because the manager's total covers all of them.
        ++leafCount;
    }
    EXPECT_EQ(libraries, (std::vector<std::string>{"test (xpltest.so)", "words (xplwords.so)"}))
        << "the damaged library lists nothing";
    EXPECT_EQ(leafCount, manager.getNUserFunctions()) << "one leaf per function";
    // The "!" marks where the caret goes: at the first argument when there are arguments, behind
    // the closing bracket when there are none.
    const std::map<std::string, std::string> expected = {
        {"Echo14 (Any)", "Echo14 (!)"},
        {"Padded (String, Number)", "Padded (!, )"},
        {"SizedStrings (Number, Number, Number)", "SizedStrings (!, , )"},
        {"CapacityGiven ()", "CapacityGiven ()!"},
        {"LastJob ()", "LastJob ()!"},
    };
    for (const auto& [caption, inserted] : expected) {
        // The count is asserted first because operator[] below would add an empty entry for a
        // missing caption.
        ASSERT_EQ(leaves.count(caption), 1u) << caption;
        EXPECT_EQ(leaves[caption], inserted) << caption;
    }
    EXPECT_NE(source.getUserNames().Find(u" Padded"), -1) << "the editors colour the names";

    // Each inserted call, its arguments filled in, compiles in the report.
    const std::vector<std::pair<std::string, std::u16string>> calls = {
        {"Padded (String, Number)", u"\"ab\", 2"},
        {"Echo1 (Any)", u"3"},
        {"LastJob ()", u""},
    };
    auto& fields = *static_cast<RDFieldManager*>(m_report.definition->getFieldManager());
    int32_t made = 0;
    for (const auto& [caption, arguments] : calls) {
        CString text = CString::FromUtf8(leaves[caption]);
        const int caret = text.Find(u'!');
        ASSERT_GE(caret, 0);
        // The arguments replace the "!". "Padded (!, )" becomes "Padded ("ab", 2, )", and the step
        // below drops the left-over comma to give "Padded ("ab", 2)".
        text = text.Left(caret) + CString(arguments.c_str()) + text.Mid(caret + 1);
        if (text.Find(u", )") >= 0)
            text.Replace(u", )", u")");
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(fields.createFormulaField(CString::FromUtf8("Call" + std::to_string(++made)), formula,
                                            RDFormulaFieldDefinition::ReportFormula),
                  0u);
        formula->setFormulaText(text, 0);
        EXPECT_EQ(formula->compile(), 0u) << text.ToUtf8();
    }
}

TEST_F(FuncItemSourceUserFunctionsTest, TheCustomFunctionEditorAndAReportWithoutFormulaEnginesListNoUserFunctions)
{
    VFuncItemSource forCustomFunction(true);
    forCustomFunction.setFieldManager(m_report.fields);
    ASSERT_EQ(forCustomFunction.buildItems(), 0u);
    for (const Item& item : itemsOf(forCustomFunction))
        EXPECT_NE(item.caption, "Additional Functions");

    // No field manager is set here; the build must still succeed and simply leave the folder out.
    VFuncItemSource withoutReport(false);
    ASSERT_EQ(withoutReport.buildItems(), 0u);
    for (const Item& item : itemsOf(withoutReport))
        EXPECT_NE(item.caption, "Additional Functions");
}

} // namespace
