// The custom-function commands on the repository link: a rename
// disconnects, properties changes mark the function changed, disconnects
// run as one step, and a report object's repository link comes back on
// undo.
#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/formulas/RDDisconnectRepositoryCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

// A custom function taken from the repository: connected, unchanged, with
// its repository identification.
RDCustomFunctionFieldDefinition* repositoryFunction(EditedReport& report, const CString& name)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    EXPECT_EQ(report.report.fields->createCustomFunctionField(name, function), Status::Ok);
    function->setFormulaText(u"Function (x) x * 2", 0);
    // The properties are read, edited and written back directly, so the preparation leaves no
    // command in the history. For the name Twice the index becomes "repo:Twice"; it and the 42 are
    // the values a rename must clear, while the author must survive it.
    CustomFunctionProperties properties = function->getProperties();
    properties.fromRepository = 1;
    properties.repositoryStateFlag = 0;
    properties.repositoryIndex = u"repo:" + name;
    properties.repositoryIndexValue = 42;
    properties.author = u"Ann";
    function->setProperties(properties);
    return function;
}

// Adds nothing to the base fixture: each test builds its own EditedReport, so functions and
// history are not shared between tests.
class CustomFunctionCommandsTest : public ReportTest {};

TEST_F(CustomFunctionCommandsTest, ARenameDisconnectsTheFunctionAndItsUndoGivesBackItsProperties)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    RDCustomFunctionFieldDefinition* function = repositoryFunction(report, u"Twice");
    const CustomFunctionProperties before = function->getProperties();
    // The command finds the function by its old name, while the test keeps using the pointer it
    // already has. The checks before and after the undo therefore also show that the same function
    // object is renamed both ways.
    ASSERT_EQ(document->executeCommand(new RDChangeCustomFunctionNameCommand(document, u"Twice", u"Double")),
        Status::Ok);
    EXPECT_EQ(function->getName(), CString(u"Double"));
    EXPECT_EQ(function->getProperties().fromRepository, 0);
    // The function counts as changed once it is disconnected by the rename, so the flag goes from
    // 0 to 1.
    EXPECT_EQ(function->getProperties().repositoryStateFlag, 1);
    EXPECT_EQ(function->getProperties().repositoryIndex, CString());
    EXPECT_EQ(function->getProperties().repositoryIndexValue, 0);
    EXPECT_EQ(function->getProperties().author, CString(u"Ann")) << "the author's properties stay";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(function->getName(), CString(u"Twice"));
    // Compares the whole set of properties, so the index, the 42 and both flags have to come back
    // together with the name.
    EXPECT_TRUE(function->getProperties() == before);
}

// The changed flag follows every difference but the connected flag alone.
TEST_F(CustomFunctionCommandsTest, OnlyAChangeBeyondTheConnectedFlagMarksTheFunctionChanged)
{
    // Here changedFlag is the repositoryStateFlag expected after the command, and modified says
    // whether the document should count as changed. The two differ in the first case: a disconnect
    // alone modifies the document but not the function.
    struct Case {
        const char* name;
        std::function<void(CustomFunctionProperties&)> change;
        int16_t changedFlag;
        bool modified;
    };
    const Case cases[] = {
        {"connected flag alone", [](CustomFunctionProperties& p) { p.fromRepository = 0; }, 0, true},
        {"the synopsis", [](CustomFunctionProperties& p) { p.synopsis = u"Doubles"; }, 1, true},
        {"both", [](CustomFunctionProperties& p) {
             // The category decides here. The difference in the connected flag beside it must not
             // hide it, so the changed flag becomes 1.
             p.fromRepository = 0;
             p.category = u"Maths";
         }, 1, true},
        {"nothing", [](CustomFunctionProperties&) {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case, so the function starts with a changed flag of 0 and no
        // earlier edit can account for a 1.
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDCustomFunctionFieldDefinition* function = repositoryFunction(report, u"Twice");
        const CustomFunctionProperties before = function->getProperties();
        CustomFunctionProperties wanted = before;
        c.change(wanted);
        // Preparing the function may have marked the document as modified. The mark is cleared
        // here so that the check below sees only what the command does.
        document->SetModifiedFlag(FALSE);
        // Properties equal to the present ones are accepted as well: the command reports Ok,
        // leaves the document unmodified and can still be undone.
        ASSERT_EQ(document->executeCommand(new RDChangeCustomFunctionPropertiesCommand(document, function, wanted)),
            Status::Ok);
        EXPECT_EQ(function->getProperties().repositoryStateFlag, c.changedFlag);
        EXPECT_EQ(function->getProperties().fromRepository, wanted.fromRepository);
        // IsModified gives a BOOL, which is turned into a bool before it is compared with the
        // expected one.
        EXPECT_EQ(document->IsModified() != FALSE, c.modified);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_TRUE(function->getProperties() == before);
    }
}

TEST_F(CustomFunctionCommandsTest, DisconnectingSeveralFunctionsIsOneUndoableStep)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    RDCustomFunctionFieldDefinition* first = repositoryFunction(report, u"First");
    RDCustomFunctionFieldDefinition* second = repositoryFunction(report, u"Second");
    RDCustomFunctionFieldDefinition* own = nullptr;
    // This function is not connected to begin with, so undo has to restore each function's earlier
    // state; setting the connected flag on all three would fail for it.
    ASSERT_EQ(report.report.fields->createCustomFunctionField(u"Own", own), Status::Ok);
    // The combined step is given the name id of the single disconnect command.
    auto* step = new RDMultipleCommandCommand(document, RDDisconnectCustomFunctionCommand::NameId);
    for (RDCustomFunctionFieldDefinition* function : {first, second, own})
        ASSERT_TRUE(step->addCommand(new RDDisconnectCustomFunctionCommand(document, function)));
    ASSERT_EQ(document->executeCommand(step), Status::Ok);
    // Three disconnects make one entry, so the one undo below has to reach all the functions.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1);
    for (RDCustomFunctionFieldDefinition* function : {first, second, own})
        EXPECT_EQ(function->getProperties().fromRepository, 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(first->getProperties().fromRepository, 1);
    EXPECT_EQ(second->getProperties().fromRepository, 1);
    EXPECT_EQ(own->getProperties().fromRepository, 0) << "a function that was not connected stays so";
}

TEST_F(CustomFunctionCommandsTest, AnObjectDisconnectedFromTheRepositoryGetsItsIdentifierBackOnUndo)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    TestObject* object = place(report.detail(), RECT{0, 0, 500, 200});
    object->setRepositoryId(u"repository object 7");
    CString id;
    // The return value says whether the object has an identifier. It is read while the link still
    // exists, because the command is given the identifier along with the object.
    ASSERT_TRUE(object->getRepositoryId(id));
    ASSERT_EQ(document->executeCommand(new RDDisconnectRepositoryCommand(document, id, object)), Status::Ok);
    EXPECT_FALSE(object->getRepositoryId(id));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Reads the identifier again after the undo, so the text compared next comes from the object
    // and not from the earlier read.
    ASSERT_TRUE(object->getRepositoryId(id));
    EXPECT_EQ(id, CString(u"repository object 7"));
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_FALSE(object->getRepositoryId(id));
}

} // namespace
