// The workshop request before any window: the editor a request opens with
// by the target's kind and use kind, the mode, a formatting request's new
// "???" formula and its added use, an add-first request's command, and a
// request that cannot be prepared opening nothing; the SQL expression
// entry opening only over open connections.
#include "designer/formula/RunFormulaWorkshop.h"

#include "database/interface/DBDataInterface.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/formulas/FormulaServices.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace formateditortest;

namespace {

// Runs workshop requests against a report of its own, with formula services installed and messages
// caught by the headless sink instead of being shown.
class RunFormulaWorkshopTest : public FormatEditorTest {
protected:
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        // The services are one setting shared beyond this fixture. The previous pointer is kept
        // and put back in TearDown, because m_services is destroyed with the fixture.
        m_previousServices = SetFormulaServices(&m_services);
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        SetFormulaServices(m_previousServices);
        // A refused request may leave an error behind, and clearing it keeps it from the next
        // test.
        ClearCurrentError();
        FormatEditorTest::TearDown();
    }
    RDFormulaFieldDefinition* formulaOfUseKind(uint32_t useKind)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        // The name is "use" and a letter counted from a: kind 0 gives "usea", kind 6 "useg".
        // Different kinds therefore get different names in the one report.
        const std::u16string name = u"use" + std::u16string(1, static_cast<char16_t>(u'a' + useKind));
        EXPECT_EQ(workshop.fields->createFormulaField(name.c_str(), formula, useKind), 0u);
        return formula;
    }
    // Builds a request with only the target and the report's fields filled in. Each test then sets
    // the few members it is about.
    FormulaWorkshopRequest requestFor(RDFieldDefinitionInterface* target)
    {
        return FormulaWorkshopRequest(target, workshop.fields, nullptr, 0, 0);
    }
    // Reading also empties the sink, so each call returns only the messages shown since the last
    // one. The add-first test relies on this to count its failures one by one.
    std::vector<std::u16string> shownTexts()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        GetHeadlessMessageSink().clear();
        return texts;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport workshop;
};

TEST_F(RunFormulaWorkshopTest, TheFirstEditorFollowsTheTargetsKindAndUseKind)
{
    constexpr uint32_t decide = VGeneralEditorController::ChooseFromFormula;
    constexpr uint32_t editor = VGeneralEditorController::FormulaEditorChoice;
    constexpr uint32_t expert = VGeneralEditorController::FormulaExpertChoice;
    // Kinds 6, 8 and 9 open the editor, or the expert when that is preferred. Kinds 10, 13 and 14
    // open the editor whatever the preference, and the other rows leave the choice to the formula.
    // Kind 0 stands twice: alone it leaves the choice open, but with addFirst it behaves like kind
    // 6.
    const struct {
        uint32_t useKind;
        uint16_t addFirst;
        uint32_t plain;
        uint32_t preferringExpert;
    } cases[] = {
        {0, 0, decide, decide},
        {0, 1, editor, expert},
        {1, 0, decide, decide},
        {2, 0, decide, decide},
        {3, 0, decide, decide},
        {4, 0, decide, decide},
        {5, 0, decide, decide},
        {6, 0, editor, expert},
        {7, 0, decide, decide},
        {8, 0, editor, expert},
        {9, 0, editor, expert},
        {10, 0, editor, editor},
        {12, 0, decide, decide},
        {13, 0, editor, editor},
        {14, 0, editor, editor},
    };
    for (const auto& c : cases) {
        RDFormulaFieldDefinition* formula = formulaOfUseKind(c.useKind);
        ASSERT_NE(formula, nullptr);
        // Makes sure the formula really has the kind of its row, since the expected choices mean
        // nothing otherwise.
        ASSERT_EQ(formula->getUseKind(), c.useKind);
        FormulaWorkshopRequest request = requestFor(formula);
        request.addFirst = c.addFirst;
        EXPECT_EQ(initialEditorChoice(request), c.plain) << "use kind " << c.useKind;
        // The same request is asked a second time with only the preference changed, so a different
        // answer can come from nothing else.
        request.preferExpert = 1;
        EXPECT_EQ(initialEditorChoice(request), c.preferringExpert) << "use kind " << c.useKind;
    }
    // Targets that are not formulas: an SQL expression goes straight to the editor, while a
    // database column and a null target leave the choice open.
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(workshop.fields->createSQLExpressionField(u"Upper", expression), 0u);
    EXPECT_EQ(initialEditorChoice(requestFor(expression)), editor);
    RDFieldDefinitionInterface* column = workshop.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    EXPECT_EQ(initialEditorChoice(requestFor(column)), decide);
    EXPECT_EQ(initialEditorChoice(requestFor(nullptr)), decide);
}

TEST_F(RunFormulaWorkshopTest, ARestrictedRequestIsRestrictedOnlyWithoutADebuggerState)
{
    // Only one row of four is restricted: the flag set and no debugger state. With a state present
    // the flag has no effect.
    const struct {
        uint16_t restricted;
        bool debugger;
        uint32_t mode;
    } cases[] = {
        {0, false, VGeneralEditorController::GeneralMode},
        {1, false, VGeneralEditorController::RestrictedMode},
        {1, true, VGeneralEditorController::GeneralMode},
        {0, true, VGeneralEditorController::GeneralMode},
    };
    for (const auto& c : cases) {
        FormulaWorkshopRequest request = requestFor(nullptr);
        request.restricted = c.restricted;
        // The address of the field manager serves as the debugger state, since the rows differ
        // only in whether the pointer is null.
        request.debuggerState = c.debugger ? workshop.fields : nullptr;
        EXPECT_EQ(workshopModeOf(request), c.mode);
    }
}

TEST_F(RunFormulaWorkshopTest, AFormattingRequestGetsItsFormulaWithAUse)
{
    FormulaWorkshopRequest request = requestFor(nullptr);
    // The request names no field. These two members make it a formatting request for attribute 1,
    // so preparing it has to supply the formula.
    request.valueChoice = 1;
    request.attribute = 1;
    // Formulas are counted as a difference from this number, so the test does not depend on what
    // the report already holds.
    const int32_t before = workshop.fields->getNFormulaFields(false);
    ASSERT_TRUE(prepareRequest(request));
    ASSERT_NE(request.field, nullptr);
    // Provisionally "???", the formula is named after its attribute as it is made.
    EXPECT_EQ(request.field->getName(), CString(GetFormatFormulaName(1)));
    EXPECT_EQ(request.field->getUseKind(), RDFieldDefinition::FormatFormula);
    EXPECT_EQ(request.field->getUseCount(), 1);
    EXPECT_EQ(workshop.fields->getNFormulaFields(false), before + 1);
    // Asked again for the formula it has, the request adds a use and no formula.
    ASSERT_TRUE(prepareRequest(request));
    EXPECT_EQ(request.field->getUseCount(), 2);
    EXPECT_EQ(workshop.fields->getNFormulaFields(false), before + 1);
    // Each of the two successful preparations added a use, so two are given back here.
    request.field->releaseUse();
    request.field->releaseUse();
}

TEST_F(RunFormulaWorkshopTest, AnAddFirstRequestAddsItsFormulaByOneCommandOrOpensNothing)
{
    // The formula lives on the stack and is not yet part of the report. After preparing, the
    // request must point at the report's own formula and no longer at this one, which ends with
    // the test.
    RDFormulaFieldDefinition fresh(workshop.fields, u"Fresh", RDFieldDefinition::ReportFormula);
    fresh.setFormulaText(u"3", 0);
    FormulaWorkshopRequest request = requestFor(&fresh);
    request.addFirst = 1;
    ASSERT_TRUE(prepareRequest(request));
    RDFormulaFieldDefinition* added = workshop.fields->findFormulaField(u"Fresh");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getFormulaText(), CString(u"3"));
    EXPECT_EQ(request.field, added) << "the workshop shows the report's formula";
    CSStringArray names;
    // One name in the undo list means that the formula came in through exactly one command.
    EXPECT_EQ(workshop.document->getUndoNames(names), 1);

    // The same name again: the command fails, its status is shown, nothing opens.
    FormulaWorkshopRequest again = requestFor(&fresh);
    again.addFirst = 1;
    // This goes through the whole entry point and not just prepareRequest, so the refusal, its
    // message and the absence of a window are checked together.
    EXPECT_FALSE(RunFormulaWorkshop(again));
    // Taking the texts here empties the sink, so the count after the next refusal covers that
    // refusal alone.
    const std::vector<std::u16string> failure = shownTexts();
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_FALSE(failure.front().empty());
    // The failed command left no undo entry: the count is still the 1 from the first request.
    EXPECT_EQ(workshop.document->getUndoNames(names), 1);

    // A field that no command adds.
    RDFieldDefinitionInterface* column = workshop.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    FormulaWorkshopRequest other = requestFor(column);
    other.addFirst = 1;
    EXPECT_FALSE(RunFormulaWorkshop(other));
    // "Memory full." goes through the out-of-memory box.
    EXPECT_EQ(shownTexts().size(), 1u);
    // Checked once after both refusals: neither of them left a workshop open.
    EXPECT_EQ(VGeneralEditorController::getOpenWorkshop(), nullptr);
}

// The in-memory engine of the database tests, run inside this fixture.
class WorkshopEngine : public MemoryEngineFixture {
public:
    // SetUp and TearDown are called by hand through these two, because the engine is a local
    // object that the test framework does not run.
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using MemoryEngineFixture::makeConnection;
    // A test class must define its body before an object of it can be made. This one is empty
    // because only the fixture's engine is wanted.
    void TestBody() override {}
};

TEST_F(RunFormulaWorkshopTest, AnSQLExpressionOpensTheWorkshopOnlyOverOpenConnections)
{
    WorkshopEngine engine;
    engine.start();
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(workshop.fields->createSQLExpressionField(u"Freight", expression), 0u);
    struct Case {
        const char* name;
        bool connects;
    };
    // The refused connection comes first and the good one second, both with the same expression,
    // so the first failure must not spoil the second attempt.
    for (const Case& entry : {Case{"refused", false}, Case{"connected", true}}) {
        SCOPED_TRACE(entry.name);
        // Each pass gets its own connection, so the connect count and the state checked below
        // start afresh.
        MemoryConnection* connection = engine.makeConnection();
        if (!entry.connects)
            connection->scriptConnectResults({E_FAIL});
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), 0u);
        // Takes ownership at once, so the data interface is freed at the end of the pass even when
        // an ASSERT leaves the test early.
        std::unique_ptr<DBDataInterface> data(made);
        ASSERT_EQ(data->addTable(connection->addTableNamed(u"Orders")), 0u);
        // The workshop, when it opens, is closed at once.
        InputDriver driver;
        std::istringstream script("key Escape\n");
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // The driver is the event source only during the call. The previous source is put back
        // before the checks, since the driver ends with this pass.
        EventSource* previous = SetEventSource(&driver);
        const bool ran =
            RunFormulaWorkshopAfterConnecting(expression, workshop.fields, data.get(), nullptr, 0, 0, nullptr);
        SetEventSource(previous);
        EXPECT_EQ(ran, entry.connects);
        // One attempt in either case: a refused connection is not tried again, and an opened one
        // is not connected twice.
        EXPECT_EQ(connection->connectCalls(), 1);
        // Starts from -1, so the state compared below is not an uninitialised value should
        // getState leave it unset.
        LONG state = -1;
        connection->getState(&state);
        // Compares two truths: the connection must be open in the pass that connects and must not
        // be open in the one refused.
        EXPECT_EQ(state == QEConnectionConnected, entry.connects);
        EXPECT_EQ(VGeneralEditorController::getOpenWorkshop(), nullptr);
        // Clears what the refused pass may have recorded, so the second pass starts without an
        // error.
        ClearCurrentError();
    }
    // Without a data interface nothing can be opened.
    EXPECT_FALSE(RunFormulaWorkshopAfterConnecting(expression, workshop.fields, nullptr, nullptr, 0, 0, nullptr));
    engine.stop();
}

} // namespace
