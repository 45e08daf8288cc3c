// Saving an SQL expression: a changed text is one undoable "Edit SQL
// Expression" step (without a command, the field's text alone), an
// unchanged text runs nothing, and a check leaves the field's saved text as
// it was. (The question before keeping a text the
// database refuses is run on the sample database by design-dialogs.)
#include "designer/formula/VSQLExpressionEditor.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/containers/CSStringArray.h"
#include "tests/designer/formula/SQLEditorTestSink.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SQLExpressionEditorTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(report.fields->createSQLExpressionField(u"Upper", expression), 0u);
        (void)expression->setText(u"UPPER(\"name\")");
    }
    int undoCount()
    {
        CSStringArray names;
        return report.document->getUndoNames(names);
    }

    reporttest::TestReport report;
    RDSQLExpressionFieldDefinition* expression = nullptr;
    sqleditortest::SQLEditorSink sink;
};

TEST_F(SQLExpressionEditorTest, AChangedTextIsOneUndoableEditSQLExpressionStep)
{
    // A report without a database takes any text unchecked, as its reading does.
    VSQLExpressionEditor editor(report.document, *expression);
    EXPECT_TRUE(editor.save(u"LOWER(\"name\")", nullptr));
    EXPECT_TRUE(sink.texts.empty()) << "nothing to ask";
    EXPECT_EQ(expression->getText(), CString(u"LOWER(\"name\")"));
    EXPECT_EQ(undoCount(), 1);
    CString name;
    ASSERT_TRUE(report.document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Edit SQL Expression"));
    ASSERT_EQ(report.document->undoCommand(), 0u);
    EXPECT_EQ(expression->getText(), CString(u"UPPER(\"name\")"));
}

// A workshop restricted to its target (or an editor without one) leaves the
// change to its caller: the field takes the text, the history nothing.
TEST_F(SQLExpressionEditorTest, ASaveWithoutACommandGivesTheFieldTheTextAndRecordsNothing)
{
    VSQLExpressionEditor editor(report.document, *expression);
    EXPECT_TRUE(editor.save(u"TRIM(\"name\")", nullptr, false));
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(expression->getText(), CString(u"TRIM(\"name\")"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(SQLExpressionEditorTest, AnUnchangedTextRunsNothingAndACheckKeepsTheSavedText)
{
    VSQLExpressionEditor editor(report.document, *expression);
    EXPECT_TRUE(editor.save(u"UPPER(\"name\")", nullptr));
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(undoCount(), 0);
    (void)editor.check(u"1 +");
    EXPECT_EQ(expression->getText(), CString(u"UPPER(\"name\")"));
    EXPECT_EQ(VSQLExpressionEditor::getTitle(), CString(u"SQL Expression Editor"));
}

TEST_F(SQLExpressionEditorTest, TheErrorsOfTheGivenExpressionAreShownAndTheChainKept)
{
    RDSQLExpressionFieldDefinition* other = nullptr;
    ASSERT_EQ(report.fields->createSQLExpressionField(u"Lower", other), 0u);
    (void)reportSQLExpressionError(31492, expression, 4, 2, 0, CString(u"first"));
    const CSErrorInfoRef first = GetCurrentError();
    auto* inner = new SQLExpressionErrorInfo(31492, other, -1, -1, first.get(), CString(u"other"));
    const CSErrorInfoRef middle(inner);
    auto* outer = new SQLExpressionErrorInfo(31492, expression, 0, 1, middle.get(), CString(u"second"));
    const CSErrorInfoRef chain(outer);
    const struct {
        const RDFieldDefinitionInterface* key;
        size_t shown;
    } cases[] = {{expression, 2}, {other, 1}, {nullptr, 0}};
    for (const auto& c : cases) {
        sink.texts.clear();
        ClearCurrentError();
        showSQLExpressionErrors(chain, nullptr, c.key);
        EXPECT_EQ(sink.texts.size(), c.shown);
        EXPECT_EQ(GetCurrentError().get(), chain.get()) << "the chain is current again";
    }
    EXPECT_EQ(AsSQLExpressionErrorInfo(findSQLExpressionError(chain).get()), outer);
    EXPECT_EQ(AsSQLExpressionErrorInfo(first.get())->getStart(), 2);
    EXPECT_EQ(AsSQLExpressionErrorInfo(first.get())->getEnd(), 4);
    EXPECT_FALSE(inner->hasPosition());
}

} // namespace
