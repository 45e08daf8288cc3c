// The formula editor's tree items beyond a pick, run through the input
// driver and checked in the report after the save: Alt+B, or Browse Data on
// the field's menu, browses the selected database field and inserts the
// chosen value quoted once (as SQL in the SQL expression editor); a
// function dragged from its tree onto the text goes in at the drop point
// with the caret inside its parentheses; F1 asks for the help of the word
// at the caret; Alt+X shows the formula expert's pane after asking about a
// text it cannot show, and Cancel there keeps the editor's text; in debugger mode
// the failure's range is selected and its message shown.
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/formula/VFormulaEditor.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/lists/VFormulaExampleListItem.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "platform/user/WindowGeometry.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace workshopeditortest;

namespace {

// What the browser was asked and what it answers.
struct BrowseSeen {
    int runs = 0;
    CString field;
    bool wantValue = false;
};
BrowseSeen g_browseSeen;
const char16_t* g_browseAnswer = u"O\"Neil";

// A number's answer instead of the string's, when its type is set.
int32_t g_browseNumberType = 0;
double g_browseNumber = 0;

int answeringBrowser(FieldValueBrowseRequest& request)
{
    ++g_browseSeen.runs;
    g_browseSeen.field = request.field ? request.field->getFormulaForm() : CString();
    g_browseSeen.wantValue = request.wantValue;
    if (g_browseNumberType) {
        request.chosenValueType = g_browseNumberType;
        request.chosenValue.assign(sizeof g_browseNumber, 0);
        std::memcpy(request.chosenValue.data(), &g_browseNumber, sizeof g_browseNumber);
        return 1;
    }
    const size_t length = std::char_traits<char16_t>::length(g_browseAnswer) + 1;
    request.chosenValueType = RDFieldDefinitionInterface::StringType;
    request.chosenValue.assign(length * sizeof(char16_t), 0);
    std::memcpy(request.chosenValue.data(), g_browseAnswer, length * sizeof(char16_t));
    return 1;
}

std::vector<DWORD> g_helpContexts;

void recordHelp(DWORD context)
{
    g_helpContexts.push_back(context);
}

// A sink that answers the expert's question as told and every other box with `answer`.
class ExpertQuestionSink : public EditorTestSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return request.text.rfind(u"The current formula can not be used", 0) == 0 ? expertAnswer : answer;
    }
    int expertAnswer = IDCANCEL;
};

std::string pointText(POINT point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// Where an item of a tree, and the end of the text's first line, are in
// the workshop's client coordinates, as a first run shows them; the item is
// made visible and the expanded nodes kept for the next editor, which thus
// shows it at the same place.
struct Places {
    POINT item{-1, -1};
    POINT textEnd{-1, -1};
    uint32_t helpNumber = 0;
};

Places probePlaces(RDReportDocument* document, RDFieldManager* fields, RDFieldDefinitionInterface* target,
    UINT barId, const char16_t* caption)
{
    Places places;
    RunScriptedWorkshop(document, fields, target, "key Escape\n", [&](EditorTestFrame& open) {
        auto* editor = dynamic_cast<VExpressionEditorBase*>(open.getEditorView().getEditor());
        ASSERT_NE(editor, nullptr);
        VItemTree* tree = editor->getTree(barId);
        ASSERT_NE(tree, nullptr);
        const HTREEITEM item = tree->findFirst(caption, FALSE, TRUE);
        ASSERT_NE(item, nullptr) << CString(caption).ToUtf8();
        tree->ensureVisible(item);
        tree->saveExpandedState(VExpressionEditorBase::treeExpansionMemory(barId));
        if (auto* example =
                dynamic_cast<VFormulaExampleListItem*>(reinterpret_cast<CObject*>(tree->getItemData(item))))
            places.helpNumber = example->getHelpNumber();
        RECT rect{};
        ASSERT_TRUE(tree->getItemRect(item, &rect, TRUE));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::MapWindowPoints(tree->m_hWnd, open.m_hWnd, &point, 1);
        places.item = point;
        CWnd* text = editor->getCodeEditor().getWnd();
        RECT client{};
        text->GetClientRect(&client);
        POINT end{client.right - 20, 8};
        ::MapWindowPoints(text->m_hWnd, open.m_hWnd, &end, 1);
        places.textEnd = end;
    });
    return places;
}

class VFormulaEditorItemActionsTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        workshopReport.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        total = addFormula(u"Total", u"1", 0);
        m_previousHelp = VExpressionEditorBase::setHelpHandler(recordHelp);
        g_helpContexts.clear();
    }
    void TearDown() override
    {
        VExpressionEditorBase::setHelpHandler(m_previousHelp);
        WorkshopEditorTest::TearDown();
    }
    Places probe(UINT barId, const char16_t* caption) { return probePlaces(document, fields, total, barId, caption); }

    RDFormulaFieldDefinition* total = nullptr;
    VExpressionEditorBase::HelpHandler m_previousHelp = nullptr;
};

// The sample's own tables and their fields in the field tree.
class VFormulaEditorSampleBrowseTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        ASSERT_NE(main, nullptr);
        fields = dynamic_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
        ASSERT_NE(fields, nullptr);
        ASSERT_EQ(fields->createFormulaField(u"Greeting", greeting, RDFieldDefinition::ReportFormula), 0u);
        greeting->setFormulaText(u"1", 0);
        m_previousSink = SetHostMessageSink(&sink);
        m_previousBrowser = SetFieldValueBrowser(answeringBrowser);
        g_browseSeen = BrowseSeen();
    }
    void TearDown() override
    {
        SetFieldValueBrowser(m_previousBrowser);
        g_browseAnswer = u"O\"Neil";
        g_browseNumberType = 0;
        SetHostMessageSink(m_previousSink);
        ClearCurrentError();
        SubreportTest::TearDown();
    }
    int undoCount()
    {
        CSStringArray names;
        return main->getUndoNames(names);
    }

    TestModule module;
    RDFieldManager* fields = nullptr;
    RDFormulaFieldDefinition* greeting = nullptr;
    EditorTestSink sink;
    IHostMessageSink* m_previousSink = nullptr;
    FieldValueBrowser m_previousBrowser = nullptr;
};

TEST_F(VFormulaEditorSampleBrowseTest, AltBInsertsTheBrowsedValueOfTheSelectedDatabaseFieldQuotedOnce)
{
    const Places places = probePlaces(main.get(), fields, greeting, VExpressionEditorBase::FieldBarId, u"company");
    // Nothing selected in the field tree: nothing is browsed.
    sink.answer = IDNO;
    RunScriptedWorkshop(main.get(), fields, greeting, "key Alt+B\nkey Escape\n", [](EditorTestFrame&) {});
    EXPECT_EQ(g_browseSeen.runs, 0);

    CString shown;
    CString field;
    sink.answer = IDYES;
    RunScriptedWorkshop(main.get(), fields, greeting,
        "key Control+A\ntype \"Dear \" + \nclick " + pointText(places.item) + "\nkey Alt+B\nkey Escape\n",
        [&](EditorTestFrame& open) { shown = open.editor()->getCodeEditorText(); });
    EXPECT_EQ(g_browseSeen.runs, 1);
    EXPECT_TRUE(g_browseSeen.wantValue);
    EXPECT_EQ(g_browseSeen.field, CString(u"{customers.company}")) << "the field under its table";
    EXPECT_EQ(shown, CString(u"\"Dear \" + \"O\"\"Neil\""));
    EXPECT_EQ(greeting->getFormulaText(), shown) << "saved through one command";
    EXPECT_EQ(undoCount(), 1);

    // The field's menu offers Browse Data too.
    RunScriptedWorkshop(main.get(), fields, greeting,
        "key Control+A\ntype \"Hi \" + \nclick " + pointText(places.item) + "\nright-click " + pointText(places.item)
            + "\nkey Down\nkey Enter\nkey Escape\n",
        [](EditorTestFrame&) {});
    EXPECT_EQ(g_browseSeen.runs, 2);
    EXPECT_EQ(greeting->getFormulaText(), CString(u"\"Hi \" + \"O\"\"Neil\""));
}

// The SQL expression editor lists the report's tables too, and a browsed
// value goes in as SQL: a string quoted once in single quotes, a number
// plain, a currency value without its symbol.
TEST_F(VFormulaEditorSampleBrowseTest, AltBInTheSQLEditorInsertsTheBrowsedValueAsSQL)
{
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(fields->createSQLExpressionField(u"Named", expression), 0u);
    (void)expression->setText(u"\"customers\".\"company\"");
    ASSERT_EQ(expression->resolveAgainstDatabase(), 0u);
    const Places places = probePlaces(main.get(), fields, expression, VExpressionEditorBase::FieldBarId, u"company");
    const struct {
        int32_t numberType;
        double number;
        const char16_t* saved;
    } cases[] = {
        {0, 0, u"'Dear ' || 'O''Brien'"},
        {RDFieldDefinitionInterface::NumberType, 1250, u"'Dear ' || 12.50"},
        {RDFieldDefinitionInterface::CurrencyType, -300, u"'Dear ' || -3.00"},
    };
    g_browseAnswer = u"O'Brien";
    sink.answer = IDYES;
    for (const auto& c : cases) {
        g_browseNumberType = c.numberType;
        g_browseNumber = c.number;
        const int runs = g_browseSeen.runs;
        RunScriptedWorkshop(main.get(), fields, expression,
            "key Control+A\ntype 'Dear ' || \nclick " + pointText(places.item) + "\nkey Alt+B\nkey Escape\n",
            [](EditorTestFrame&) {});
        EXPECT_EQ(g_browseSeen.runs, runs + 1) << c.numberType;
        EXPECT_EQ(g_browseSeen.field, CString(u"{customers.company}")) << "the field under its table";
        EXPECT_EQ(expression->getText().ToUtf8(), CString(c.saved).ToUtf8()) << c.numberType;
    }
}

TEST_F(VFormulaEditorItemActionsTest, AFunctionDraggedOntoTheTextGoesInAtTheDropWithTheCaretInside)
{
    const Places places = probe(VExpressionEditorBase::FunctionBarId, u"Abs (x)");
    POINT beside = places.item;
    beside.x += 12;
    const std::string drag = "press " + pointText(places.item) + "\nmove " + pointText(beside) + "\nmove "
        + pointText(places.textEnd) + "\nrelease " + pointText(places.textEnd) + "\n";
    sink.answer = IDYES;
    runWorkshop(total, "key Control+A\ntype 2 + \n" + drag + "type -3\nkey Escape\n", [](EditorTestFrame&) {});
    EXPECT_EQ(total->getFormulaText(), CString(u"2 + Abs (-3)"));
    EXPECT_EQ(undoCount(), 1);

    // Dropped outside the text nothing is inserted.
    POINT outside{2, 2};
    const std::string missed = "press " + pointText(places.item) + "\nmove " + pointText(beside) + "\nmove "
        + pointText(outside) + "\nrelease " + pointText(outside) + "\n";
    CString shown;
    sink.answer = IDNO;
    runWorkshop(total, missed + "key Escape\n",
        [&](EditorTestFrame& open) { shown = open.editor()->getCodeEditorText(); });
    EXPECT_EQ(shown, CString(u"2 + Abs (-3)"));
}

TEST_F(VFormulaEditorItemActionsTest, F1AsksForTheHelpOfTheWordAtTheCaretOrTheEditorsOwn)
{
    const Places places = probe(VExpressionEditorBase::FunctionBarId, u"Abs (x)");
    ASSERT_NE(places.helpNumber, 0u) << "Abs has a help number";
    const DWORD editorOwn = VExpressionEditorBase::EditorHelpBase + VExpressionEditorBase::FormulaHelpId;
    const struct {
        const char* keys;
        DWORD context;
    } cases[] = {
        {"type Abs (3)\nkey Home\nkey Right\n", VExpressionEditorBase::FunctionHelpBase + places.helpNumber},
        {"type 1 + abs (3)\nkey Home\nkey Right\nkey Right\nkey Right\nkey Right\nkey Shift+Right\nkey Shift+Right\n"
         "key Shift+Right\n",
            VExpressionEditorBase::FunctionHelpBase + places.helpNumber},
        {"type Xyz\nkey Home\n", editorOwn},
        {"", editorOwn},
    };
    sink.answer = IDNO;
    for (const auto& c : cases) {
        g_helpContexts.clear();
        runWorkshop(total, std::string("key Control+A\nkey Delete\n") + c.keys + "key F1\nkey Escape\n",
            [](EditorTestFrame&) {});
        EXPECT_EQ(g_helpContexts, std::vector<DWORD>{c.context}) << c.keys;
    }
    EXPECT_EQ(total->getFormulaText(), CString(u"1"));
}

TEST_F(VFormulaEditorItemActionsTest, AltXAsksAboutATextTheExpertCannotShowAndItsCancelKeepsTheText)
{
    ExpertQuestionSink questions;
    IHostMessageSink* previous = SetHostMessageSink(&questions);
    // Cancel on the question: no expert, the typed "4" is the editor's.
    questions.expertAnswer = IDCANCEL;
    questions.answer = IDYES;
    runWorkshop(total, "key Control+A\ntype 2 + 3\nkey Alt+X\ntype 4\nkey Escape\n", [](EditorTestFrame&) {});
    EXPECT_EQ(total->getFormulaText(), CString(u"2 + 34"));
    ASSERT_FALSE(questions.texts.empty());
    EXPECT_EQ(questions.texts.front().rfind(u"The current formula can not be used", 0), 0u);

    // OK: the expert's pane takes the editor's place and drops its unsaved
    // text; Alt+X there brings back the editor on the saved formula, whose
    // typing the save then writes.
    questions.texts.clear();
    questions.expertAnswer = IDOK;
    bool expertShown = false;
    runWorkshop(total, "key Control+A\ntype 5 + 6\nkey Alt+X\nkey Escape\n", [&](EditorTestFrame& open) {
        expertShown = open.getEditorView().isExpertShown() && !open.editor();
    });
    EXPECT_TRUE(expertShown);
    EXPECT_EQ(total->getFormulaText(), CString(u"2 + 34"));
    runWorkshop(total, "key Control+A\ntype 5 + 6\nkey Alt+X\nkey Alt+X\nkey End\ntype 7\nkey Escape\n",
        [](EditorTestFrame&) {});
    SetHostMessageSink(previous);
    EXPECT_EQ(total->getFormulaText(), CString(u"2 + 347"));
    EXPECT_EQ(undoCount(), 2);
}

TEST_F(VFormulaEditorItemActionsTest, InDebuggerModeTheFailuresRangeIsSelectedAndItsMessageShown)
{
    TestModule module;
    total->setFormulaText(u"10 / ({Orders.Amount} - 1)", 0);
    ASSERT_EQ(total->compile(), 0u);
    (void)SetFormulaError(FormulaError::DivisionByZero, total, 3, 26);
    CSObject& debuggerState = *fields;
    FormulaWorkshopRequest request(total, fields, nullptr, 0, 0);
    EditorTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, total, &debuggerState, 0);
    int start = -1;
    int end = -1;
    frame.atClose = [&](EditorTestFrame& open) {
        ASSERT_NE(open.editor(), nullptr);
        open.editor()->getCodeEditor().getSel(&start, &end);
    };
    sink.texts.clear();
    sink.answer = IDOK;
    InputDriver driver;
    driver.key(VK_ESCAPE);
    EventSource* previous = SetEventSource(&driver);
    (void)frame.doModal();
    SetEventSource(previous);
    ASSERT_FALSE(sink.texts.empty()) << "the failure's message was shown";
    EXPECT_NE(sink.texts.front().find(u"zero"), std::u16string::npos) << CString(sink.texts.front()).ToUtf8();
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 26);
    EXPECT_EQ(total->getFormulaText(), CString(u"10 / ({Orders.Amount} - 1)"));
}

} // namespace
