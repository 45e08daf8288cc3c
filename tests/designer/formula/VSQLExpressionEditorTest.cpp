// Saving an SQL expression: a changed text is one undoable "Edit SQL
// Expression" step, an unchanged text runs nothing, and a check leaves the
// field's saved text as it was. (The question before keeping a text the
// database refuses is run on the sample database by design-dialogs.)
#include "designer/formula/VSQLExpressionEditor.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/user/MessageBox.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers the question as asked and keeps every box's text.
class SQLEditorSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return (request.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
    }
    int answer = IDNO;
    std::vector<std::u16string> texts;
};

class SQLExpressionEditorTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetHostMessageSink(&sink);
        ASSERT_EQ(report.fields->createSQLExpressionField(u"Upper", expression), 0u);
        (void)expression->setText(u"UPPER(\"name\")");
    }
    void TearDown() override
    {
        SetHostMessageSink(m_previous);
        ReportTest::TearDown();
    }
    int undoCount()
    {
        CSStringArray names;
        return report.document->getUndoNames(names);
    }

    reporttest::TestReport report;
    RDSQLExpressionFieldDefinition* expression = nullptr;
    SQLEditorSink sink;

private:
    IHostMessageSink* m_previous = nullptr;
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

} // namespace
