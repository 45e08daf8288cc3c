// SQL expressions of a sample report checked by its SQLite database: a
// text the database refuses fails with a record naming the expression, is
// saved only when the user says so (No keeps the saved text and shows why,
// Yes keeps it as typed), and a valid text is one undoable step.
#include "designer/formula/VSQLExpressionEditor.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/formula/SQLEditorTestSink.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SQLExpressionEditorSampleTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        opened = main.get();
        auto* manager = dynamic_cast<RDFieldManager*>(opened->getReportDefinition()->getFieldManager());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->createSQLExpressionField(u"Doubled", expression), 0u);
        (void)expression->setText(u"\"customers\".\"customer_id\" * 2");
        ASSERT_EQ(expression->resolveAgainstDatabase(), 0u);
    }
    void TearDown() override
    {
        ClearCurrentError();
        SubreportTest::TearDown();
    }
    int undoCount()
    {
        CSStringArray names;
        return opened->getUndoNames(names);
    }

    // The thread's error chain lives in the module's thread state.
    TestModule module;
    RDReportDocument* opened = nullptr;
    RDSQLExpressionFieldDefinition* expression = nullptr;
    sqleditortest::SQLEditorSink sink;
};

TEST_F(SQLExpressionEditorSampleTest, ARefusedTextFailsWithARecordNamingTheExpression)
{
    VSQLExpressionEditor editor(opened, *expression);
    EXPECT_EQ(editor.check(u"1 + * 2"), 31492u);
    const CSErrorInfoRef found = findSQLExpressionError(GetCurrentError());
    ASSERT_NE(AsSQLExpressionErrorInfo(found.get()), nullptr);
    EXPECT_EQ(AsSQLExpressionErrorInfo(found.get())->getKey(), expression);
    EXPECT_EQ(expression->getText(), CString(u"\"customers\".\"customer_id\" * 2")) << "the check changes nothing";
    EXPECT_EQ(editor.check(u"\"customers\".\"customer_id\" + 1"), 0u);
}

TEST_F(SQLExpressionEditorSampleTest, ARefusedTextIsSavedOnlyWhenTheUserSaysSo)
{
    const std::u16string question = u"There is an error in this SQL expression. Do you want to save it anyway?";
    const struct {
        int answer;
        bool saved;
        const char16_t* kept;
        int undo;
    } cases[] = {
        {IDNO, false, u"\"customers\".\"customer_id\" * 2", 0},
        {IDYES, true, u"1 +", 1},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        sink.answer = c.answer;
        VSQLExpressionEditor editor(opened, *expression);
        EXPECT_EQ(editor.save(u"1 +", nullptr), c.saved) << c.answer;
        ASSERT_FALSE(sink.texts.empty());
        EXPECT_EQ(sink.texts.front(), question);
        // No shows the refusal, a box for each record of its chain.
        EXPECT_EQ(sink.texts.size() > 1, !c.saved) << c.answer;
        EXPECT_EQ(expression->getText(), CString(c.kept)) << c.answer;
        EXPECT_EQ(undoCount(), c.undo) << c.answer;
    }
}

} // namespace
