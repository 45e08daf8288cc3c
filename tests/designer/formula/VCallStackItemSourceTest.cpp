// The error call stack from a made-up error chain: the root's caption
// with the failure's first line, one frame per formula record in the
// chain's order with its variables last recorded first, each scope with
// its icon, the frames' text ranges, and a failed SQL expression's frame.
#include "designer/formula/VCallStackItemSource.h"
#include "designer/formula/VCallStackTreeController.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/widgets/trees/TreeTestFixture.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a report with the formula Total and the custom function Tax, plus an empty tree
// window. The error chain the item source reads is global rather than part of the fixture, so it
// is cleared both before and after a test.
class CallStackItemSourceTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        // The tree's root caption is a string resource, loaded through the current resource
        // handle. The earlier handle is kept so that TearDown can put it back for the tests that
        // follow.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{treeLeft, treeTop, 380, 280},
            &owner, 7, FALSE));
        ClearCurrentError();
        caller = report.addFormula(u"Total");
        ASSERT_EQ(report.fields->createCustomFunctionField(u"Tax", function), Status::Ok);
    }
    void TearDown() override
    {
        ClearCurrentError();
        // The tree window is a child of `owner`, so it is destroyed before the base fixture takes
        // down its part.
        tree.DestroyWindow();
        AfxSetResourceHandle(m_previousResources);
        TreeTestFixture::TearDown();
    }
    static void addValue(uint32_t id, const char16_t* name, const char16_t* text, uint32_t scope)
    {
        // The record is looked up by its error id, so a test that wants to add values to two
        // records needs two different ids in the chain.
        FLFormulaErrorInfo* record = FindCurrentFormulaError(id);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->getValues().append(std::make_unique<FLFormulaValue>(CString(name), CString(text), scope)));
    }
    struct Shown {
        std::string caption;
        int icon;
        // The defaulted comparison lets whole vectors of captions and icons be compared in one
        // assertion.
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shownBelow(HTREEITEM item) const
    {
        std::vector<Shown> shown;
        // Only direct children are collected. Variables below a frame need a second call with that
        // frame as the item.
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child)) {
            int image = -1;
            int selected = -1;
            (void)tree.GetItemImage(child, image, selected);
            shown.push_back({tree.getItemText(child).ToUtf8(), image});
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the module outlives the report and the tree
    // declared after it.
    TestModule module;
    reporttest::TestReport report;
    RDFormulaFieldDefinition* caller = nullptr;
    RDCustomFunctionFieldDefinition* function = nullptr;
    CSTreeCtrl tree;

private:
    HINSTANCE m_previousResources = nullptr;
};

TEST_F(CallStackItemSourceTest, FramesFollowTheChainAndTheirVariablesComeLastRecordedFirst)
{
    (void)SetFormulaError(FormulaError::DivisionByZero, function, 5, 8);
    // The last argument is the scope, which decides the icon expected further down: 0 gives 30, 1
    // gives 20, 2 gives 22 and 3 gives 21.
    addValue(FormulaError::DivisionByZero, u"rate", u"0", 1);
    addValue(FormulaError::DivisionByZero, u"{Orders.Amount}", u"12.5", 0);
    addValue(FormulaError::DivisionByZero, u"shared", u"\"x\"", 2);
    addValue(FormulaError::DivisionByZero, u"text", u"1/rate", 3);
    (void)SetFormulaError(FormulaError::CustomFunctionCallFailed, caller, 0, 10, FormulaError::DivisionByZero,
        {u"Tax"});
    // By now the failed call is chained on top of the division by zero, and its own value goes to
    // the new record. Scope 5 shows the same icon as scope 1, namely 20.
    addValue(FormulaError::CustomFunctionCallFailed, u"local", u"7", 5);

    VCallStackItemSource source(report.definition);
    ASSERT_EQ(source.insertRootItems(tree), 0u);
    HTREEITEM root = source.getRootItem();
    ASSERT_NE(root, nullptr);
    CString message;
    (void)GetErrorMessage(GetCurrentError(), message);
    CString expectedCaption;
    ASSERT_TRUE(expectedCaption.LoadString(VCallStackItemSource::RootCaptionId));
    expectedCaption += message;
    // An error message may run over several lines, while the caption takes only the first, so the
    // expected text is cut at the first line break.
    if (const int end = expectedCaption.Find(u'\n'); end >= 0)
        expectedCaption = expectedCaption.Left(end);
    EXPECT_EQ(tree.getItemText(root), expectedCaption);
    EXPECT_EQ(tree.getItemText(root).Find(u'\n'), -1);
    EXPECT_GT(tree.getItemText(root).GetLength(), 7);

    ASSERT_EQ(source.expandItem(tree, root), 0u);
    // The outermost record comes first: Total, whose call failed, stands above Tax, where the
    // division took place, although Tax was recorded earlier.
    ASSERT_EQ(shownBelow(root), (std::vector<Shown>{{"Total", 8}, {"Tax", 2}}));
    HTREEITEM callerFrame = tree.getChildItem(root);
    HTREEITEM functionFrame = tree.getNextSiblingItem(callerFrame);
    EXPECT_EQ(shownBelow(callerFrame), (std::vector<Shown>{{"local: 7", 20}}));
    // The values were added as rate, {Orders.Amount}, shared, text and are listed in the opposite
    // order.
    EXPECT_EQ(shownBelow(functionFrame), (std::vector<Shown>{{"text: 1/rate", 21}, {"shared: \"x\"", 22},
                                             {"{Orders.Amount}: 12.5", 30}, {"rate: 0", 20}}));
    EXPECT_EQ(source.getItemObject(tree, callerFrame), caller);
    // An item for a variable answers with the field of the frame it stands under, so selecting a
    // variable still leads to its formula.
    EXPECT_EQ(source.getItemObject(tree, tree.getChildItem(functionFrame)), function);
    EXPECT_EQ(source.getItemObject(tree, root), nullptr);

    // 99 is neither of the expected ends, so a call that returned true without writing the range
    // would be noticed.
    uint32_t start = 99;
    uint32_t end = 99;
    ASSERT_TRUE(source.getErrorRange(tree, functionFrame, start, end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 8u);
    ASSERT_TRUE(source.getErrorRange(tree, callerFrame, start, end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
    // Only frames have a text range; a variable below a frame and the root report none.
    EXPECT_FALSE(source.getErrorRange(tree, tree.getChildItem(callerFrame), start, end));
    EXPECT_FALSE(source.getErrorRange(tree, root, start, end));
}

TEST_F(CallStackItemSourceTest, AFailedSQLExpressionShowsItsFieldAsTheOnlyFrame)
{
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(report.fields->createSQLExpressionField(u"Upper", expression), 0u);
    EXPECT_EQ(reportSQLExpressionError(31492, expression, 0, 0, 0, CString(u"near \"FROM\": syntax error")), 31492u);

    VCallStackItemSource source(report.definition);
    ASSERT_EQ(source.insertRootItems(tree), 0u);
    EXPECT_TRUE(source.isSQLError());
    ASSERT_EQ(source.expandItem(tree, source.getRootItem()), 0u);
    // The chain has no formula record here, so the single frame is made from the SQL expression's
    // record.
    ASSERT_EQ(shownBelow(source.getRootItem()), (std::vector<Shown>{{"Upper", 10}}));
    HTREEITEM frame = tree.getChildItem(source.getRootItem());
    EXPECT_EQ(source.getItemObject(tree, frame), expression);
    uint32_t start = 99;
    uint32_t end = 99;
    // An empty range still counts as a range: the call succeeds and gives 0 for both ends, unlike
    // the false returned for the root.
    ASSERT_TRUE(source.getErrorRange(tree, frame, start, end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

TEST_F(CallStackItemSourceTest, AChainWithoutAFormulaOrSQLRecordShowsTheBareCaptionAndAFormulaGoneShowsNoName)
{
    (void)SetCurrentError(MakeErrorInfo(14596));
    {
        // The block ends the first source before the tree is emptied and a second source inserts
        // its own root.
        VCallStackItemSource source(report.definition);
        ASSERT_EQ(source.insertRootItems(tree), 0u);
        CString bare;
        ASSERT_TRUE(bare.LoadString(VCallStackItemSource::RootCaptionId));
        // The error is set, yet its message is not appended, because the chain holds no record of
        // a kind the source shows.
        EXPECT_EQ(tree.getItemText(source.getRootItem()), bare);
        ASSERT_EQ(source.expandItem(tree, source.getRootItem()), 0u);
        EXPECT_TRUE(shownBelow(source.getRootItem()).empty());
    }
    tree.DeleteAllItems();
    RDFormulaFieldDefinition* gone = report.addFormula(u"Gone");
    (void)SetFormulaError(FormulaError::DivisionByZero, gone, 1, 2);
    // The field is deleted while the error record made for it is still in the chain, so the source
    // built next meets a record whose formula no longer exists.
    ASSERT_TRUE(report.fields->deleteField(gone));
    VCallStackItemSource source(report.definition);
    ASSERT_EQ(source.insertRootItems(tree), 0u);
    ASSERT_EQ(source.expandItem(tree, source.getRootItem()), 0u);
    // The frame stays, with the formula icon 8 that Total has, but its caption is empty and it
    // gives no object.
    ASSERT_EQ(shownBelow(source.getRootItem()), (std::vector<Shown>{{"", 8}}));
    EXPECT_EQ(source.getItemObject(tree, tree.getChildItem(source.getRootItem())), nullptr);
}

} // namespace
