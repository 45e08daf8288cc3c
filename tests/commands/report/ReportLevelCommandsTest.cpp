// The report-level commands through the document's command history: each
// one's perform, undo and redo leave the report's margins, print date, kind,
// column layout or sort fields as expected and tell the views what changed;
// the two that cannot be undone ask the user and then leave no history.
#include "commands/report/RDChangeMultiColumnInfo.h"
#include "commands/report/RDChangeReportKindCommand.h"
#include "commands/report/RDChangeSortFieldsCommand.h"
#include "commands/report/RDFormatStyleCommand.h"
#include "commands/report/RDReportExpertCommand.h"
#include "commands/report/RDReportWizard.h"
#include "commands/report/RDSetPageMarginCommand.h"
#include "commands/report/RDSetReportDateCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "report/fields/RDSortField.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// A printer that gives the margins the test chooses.
class MarginPrinter : public UnPrinter {
public:
    explicit MarginPrinter(std::array<int32_t, 4> margins) : m_margins(margins) {}
    // The stored array is read as left, right, top, bottom, so {0, 250, 0, 180} means no left and
    // top margin, 250 on the right and 180 at the bottom.
    int16_t getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom) override
    {
        left = m_margins[0];
        right = m_margins[1];
        top = m_margins[2];
        bottom = m_margins[3];
        return 1;
    }

private:
    std::array<int32_t, 4> m_margins;
};

// Answers every box with one button and keeps what it was asked.
class ScriptedMessageSink : public IHostMessageSink {
public:
    // The sink puts itself in place as the last step of its initializer list, after asked and
    // m_answer are ready, and keeps the sink it displaced. The destructor puts that one back, so
    // sinks must end in the reverse order of their making, as locals do.
    explicit ScriptedMessageSink(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~ScriptedMessageSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        // Keeps a copy, so that a test can look at the caption, text and style after the command
        // that asked has returned.
        asked.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> asked;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

// Writes the list in sort order as name:direction, with a space between entries: Stock descending
// and then Price ascending give "Stock:1 Price:0". An empty list gives an empty string.
std::string sortFieldsText(const RDReportDefinition& definition, bool group)
{
    std::string text;
    const int32_t count = group ? definition.getNGroupSortFields() : definition.getNRecordSortFields();
    for (int32_t i = 0; i < count; ++i) {
        const RDSortField* sort = group ? definition.getGroupSortField(i) : definition.getRecordSortField(i);
        text += (text.empty() ? "" : " ") + CString(sort->getField()->getName()).ToUtf8() + ":"
            + std::to_string(sort->getDirection());
    }
    return text;
}

// Both lists: a change of one must leave the other.
std::string sortState(EditedReport& r)
{
    // With no record sort fields, two spaces stand before the bar, as in "records  | groups
    // Weight:1"; the expected texts have to match that exactly.
    return "records " + sortFieldsText(r.definition(), false) + " | groups " + sortFieldsText(r.definition(), true);
}

// The names must be those of formulas the report already holds, since they are looked up in its
// field manager. This sets the lists directly on the definition, outside the command history, so a
// test can prepare a report and still find its history empty.
void setSortFields(EditedReport& r, bool group, const std::vector<std::pair<const char16_t*, int32_t>>& entries)
{
    RDSortFieldList list;
    for (const auto& [name, direction] : entries)
        ASSERT_TRUE(list.add(new RDSortField(r.definition().getFieldManager()->findFormulaField(name), direction)));
    EXPECT_EQ(group ? r.definition().setGroupSortFields(list) : r.definition().setRecordSortFields(list), Status::Ok);
    // The entries are still this function's to free after the setter returns; the report's own
    // list must not depend on them.
    list.deleteAll();
}

// Builds the command from a temporary list whose entries are gone before the command runs, so the
// command has to carry what it needs by itself.
RDChangeSortFieldsCommand* sortCommand(EditedReport& r, bool group,
    const std::vector<std::pair<const char16_t*, int32_t>>& entries)
{
    RDSortFieldList list;
    // EXPECT instead of ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    for (const auto& [name, direction] : entries)
        EXPECT_TRUE(list.add(new RDSortField(r.definition().getFieldManager()->findFormulaField(name), direction)));
    auto* command = new RDChangeSortFieldsCommand(r.report.document, list, group ? 1 : 0);
    list.deleteAll();
    return command;
}

// Starts the sort cases at "records Price:0 | groups Weight:1". Price and Weight thus have one
// sort use each and Stock has none, which decides the field hints a case expects.
void sortedReport(EditedReport& r)
{
    // The formulas come first: setSortFields finds its fields by these names.
    for (const char16_t* name : {u"Price", u"Weight", u"Stock"})
        r.report.addFormula(name, u"1");
    setSortFields(r, false, {{u"Price", RDSortField::Ascending}});
    setSortFields(r, true, {{u"Weight", RDSortField::Descending}});
}

// Writes the margins in the order left, right, top, bottom, followed by the flag for rescaling
// them with the printer.
std::string marginsState(EditedReport& r)
{
    const std::array<int32_t, 4>& m = r.definition().getPageMargins();
    return std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(m[2]) + " " + std::to_string(m[3])
        + " follows " + std::to_string(r.definition().getRescaleMarginsWithPrinter());
}

// Reads the main report's document, also in the subreport case, so that case passes only if the
// subreport's command wrote its date there.
std::string dateState(EditedReport& r)
{
    const RDReportDocument* top = r.report.document;
    return "date " + std::to_string(top->getPrintDate()) + " time " + std::to_string(top->getPrintTime())
        + " fixed " + std::to_string(top->isPrintDateFixed());
}

std::string columnsState(EditedReport& r)
{
    const RDMultiColumnInfo& c = r.definition().getMultiColumnInfo();
    return std::to_string(c.detailWidth) + "x" + std::to_string(c.detailHeight) + " gaps "
        + std::to_string(c.horizontalGap) + " " + std::to_string(c.verticalGap) + " direction "
        + std::to_string(c.printingDirection);
}

// One row of the perform, undo and redo table. The state text before the command must differ from
// the one after it, and undo must restore it exactly.
struct StepCase {
    const char* name;
    // Runs before the first state is taken and may be null when a new report will do. It changes
    // the report directly, so its steps are not in the history.
    std::function<void(EditedReport&)> prepare;
    // Called after prepare. The test hands the command to executeCommand and does not delete it.
    std::function<CSCommand*(EditedReport&)> make;
    std::function<std::string(EditedReport&)> state;
    // The state after perform and after redo.
    std::string after;
    // The hints perform and redo report, and those undo reports (the same
    // when empty).
    std::vector<int32_t> hints;
    // Because empty stands for the same hints, a row cannot say that undo is silent while perform
    // is not.
    std::vector<int32_t> undoHints;
    // The command's name in the undo and redo lists.
    const char* listed;
};

// The sort rows expect this hint when a field gains its first use and FieldCleared when it loses
// its last. Emptying the record list takes Price's one use, so perform clears it and undo inserts
// it.
constexpr int32_t FieldInserted = RDFieldDefinition::FieldInsertedChange;
constexpr int32_t FieldCleared = RDFieldDefinition::FieldClearedChange;
constexpr int32_t SortFields = RDChangeSortFieldsCommand::SortFieldsHint;

// A subreport's document on the report, for the commands built on it.
RDReportDocument* subreportDocument(EditedReport& r)
{
    auto* child = new RDReportDocument(r.report.document, 0);
    // The definition is built on the child, so the subreport has one of its own, apart from the
    // main report's.
    child->setReportDefinition(new RDReportDefinition(child));
    return child;
}

const std::vector<StepCase>& stepCases()
{
    // Built at the first call and then shared. The lambdas capture nothing and get the report as
    // an argument, so no row carries state into another.
    static const std::vector<StepCase> cases = {
        {"page margins",
            [](EditedReport& r) { r.definition().storePageMargins({720, 720, 720, 720}); },
            [](EditedReport& r) -> CSCommand* {
                return new RDSetPageMarginCommand(r.report.document, 1000, 1100, 1200, 1300, 1);
            },
            marginsState, "1000 1100 1200 1300 follows 1", {RDReportDefinition::PageMarginsHint}, {}, "Set Page Margins"},
        {"print date fixed",
            [](EditedReport& r) { r.report.document->setPrintDate(-1, false); },
            [](EditedReport& r) -> CSCommand* { return new RDSetReportDateCommand(r.report.document, 45000, 3600, 1); },
            dateState, "date 45000 time 3600 fixed 1", {RDSetReportDateCommand::PrintDateHint}, {}, "Set Report Date"},
        {"print date freed",
            [](EditedReport& r) {
                // Starts from a fixed date and time, so that the command's -1, -1 and 0 all show
                // as changes.
                r.report.document->setPrintDate(44000, true);
                r.report.document->setPrintTime(60, true);
            },
            [](EditedReport& r) -> CSCommand* { return new RDSetReportDateCommand(r.report.document, -1, -1, 0); },
            dateState, "date -1 time -1 fixed 0", {RDSetReportDateCommand::PrintDateHint}, {}, "Set Report Date"},
        // The print date is the main report's: the subreport's command
        // reads and writes it there.
        {"print date from a subreport",
            [](EditedReport& r) {
                r.report.document->setPrintDate(44000, true);
                r.report.document->setPrintTime(60, true);
            },
            [](EditedReport& r) -> CSCommand* {
                // The command is made on the subreport's document, but the test executes and
                // undoes it through the main report's history.
                return new RDSetReportDateCommand(subreportDocument(r), 45000, 7200, 1);
            },
            dateState, "date 45000 time 7200 fixed 1", {3}, {}, "Set Report Date"},
        {"report kind", nullptr,
            [](EditedReport& r) -> CSCommand* { return new RDChangeReportKindCommand(r.report.document, 2); },
            [](EditedReport& r) { return "kind " + std::to_string(r.definition().getReportKind()); }, "kind 2", {}, {},
            "Command"},
        {"multi-column layout", nullptr,
            [](EditedReport& r) -> CSCommand* {
                // Starts from the report's present layout, so that a member not set here keeps its
                // value.
                RDMultiColumnInfo layout = r.definition().getMultiColumnInfo();
                layout.detailWidth = 3000;
                layout.detailHeight = 1440;
                layout.horizontalGap = 200;
                layout.verticalGap = 100;
                layout.printingDirection = 0;
                return new RDChangeMultiColumnInfo(r.report.document, layout);
            },
            columnsState, "3000x1440 gaps 200 100 direction 0", {}, {}, "Command"},
        {"record sort fields", sortedReport,
            [](EditedReport& r) -> CSCommand* {
                return sortCommand(r, false, {{u"Stock", RDSortField::Descending}, {u"Price", RDSortField::Ascending}});
            },
            // Stock is sorted on alone: it gains its first use and loses it again.
            sortState, "records Stock:1 Price:0 | groups Weight:1", {FieldInserted, SortFields},
            {FieldCleared, SortFields}, "Sort Records"},
        {"record sort fields emptied", sortedReport,
            [](EditedReport& r) -> CSCommand* { return sortCommand(r, false, {}); }, sortState,
            "records  | groups Weight:1", {FieldCleared, SortFields}, {FieldInserted, SortFields}, "Sort Records"},
        {"group sort fields", sortedReport,
            [](EditedReport& r) -> CSCommand* {
                // Price is already in use by the record sort and Weight by the group sort. No
                // field gains a first use or loses its last, either way, so the sort hint stands
                // alone.
                return sortCommand(r, true, {{u"Price", RDSortField::Ascending}, {u"Weight", RDSortField::Ascending}});
            },
            sortState, "records Price:0 | groups Price:0 Weight:0", {SortFields}, {}, "Sort Records"},
    };
    return cases;
}

class ReportLevelCommandsTest : public ReportTest {};

TEST_F(ReportLevelCommandsTest, PerformUndoAndRedoLeaveTheReportAsExpected)
{
    for (const StepCase& entry : stepCases()) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        if (entry.prepare)
            entry.prepare(report);
        const std::string before = entry.state(report);
        // Without this check, a command that does nothing could pass a row whose report already
        // had the expected state.
        ASSERT_NE(before, entry.after);
        CSCommand* command = entry.make(report);
        // Cleared after prepare and make, so that the hints compared below are those of the
        // perform alone.
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        EXPECT_EQ(entry.state(report), entry.after);
        EXPECT_EQ(report.view.hints(), entry.hints);
        CString name;
        ASSERT_TRUE(document->getUndoCommandName(name));
        EXPECT_EQ(name.ToUtf8(), entry.listed);

        report.view.heard.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(entry.state(report), before);
        EXPECT_EQ(report.view.hints(), entry.undoHints.empty() ? entry.hints : entry.undoHints);
        // The undone command must turn up in the redo list under the name it had in the undo list.
        ASSERT_TRUE(document->getRedoCommandName(name));
        EXPECT_EQ(name.ToUtf8(), entry.listed);

        report.view.heard.clear();
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(entry.state(report), entry.after);
        EXPECT_EQ(report.view.hints(), entry.hints);
    }
}

// With the printer's margins at 0, 250, 0, 180 and none set in the report, undo stores 360, 250,
// 360, 180: the numbers in effect, not the four NotSet marks that stood there before.
TEST_F(ReportLevelCommandsTest, UndoOfMarginsStoresThePrinterMarginsThatWereInEffect)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    // The printer gives no left and top margin: the report showed 360 there.
    definition.setPrinter(std::make_unique<MarginPrinter>(std::array<int32_t, 4>{0, 250, 0, 180}), 1, false);
    const int32_t notSet = RDReportDefinition::NotSet;
    // NotSet on all four sides leaves the margins to the printer. It comes after setPrinter, so
    // that it has the last word on what is stored.
    definition.storePageMargins({notSet, notSet, notSet, notSet});
    RDReportDocument* document = report.report.document;
    ASSERT_EQ(document->executeCommand(new RDSetPageMarginCommand(document, 1440, 1440, 720, 720, 0)), Status::Ok);
    EXPECT_EQ(definition.getPageMargins(), (std::array<int32_t, 4>{1440, 1440, 720, 720}));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(definition.getPageMargins(), (std::array<int32_t, 4>{360, 250, 360, 180}));
}

// The command can be made, but performing it fails with NotSupported. The failure must come before
// a list changes, a view is told or the history gains an entry.
TEST_F(ReportLevelCommandsTest, ASortFieldTheImageCannotFindAgainLeavesTheListsAndTheHistory)
{
    EditedReport report;
    sortedReport(report);
    // Custom functions are not made again from a reference: reading the
    // image fails.
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(report.report.fields->createCustomFunctionField(u"Region", function), Status::Ok);
    RDSortFieldList list;
    ASSERT_TRUE(list.add(new RDSortField(function, RDSortField::Ascending)));
    auto* command = new RDChangeSortFieldsCommand(report.report.document, list, 0);
    list.deleteAll();
    const std::string before = sortState(report);
    report.view.heard.clear();
    EXPECT_EQ(report.report.document->executeCommand(command), Status::NotSupported);
    EXPECT_EQ(sortState(report), before);
    EXPECT_TRUE(report.view.hints().empty());
    EXPECT_EQ(report.report.document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(ReportLevelCommandsTest, AStyleAsksOnceAndOnYesLeavesAnEmptyHistory)
{
    struct Case {
        int answer;
        bool executed;
        int32_t commandsLeft;
    };
    for (const Case& c : {Case{IDYES, true, 0}, Case{IDNO, false, 1}}) {
        SCOPED_TRACE(c.answer);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        // Gives the history one undoable command, so that an emptied history (0) can be told from
        // one left alone (1).
        ASSERT_EQ(document->executeCommand(new RDChangeReportKindCommand(document, 1)), Status::Ok);
        const Bytes before = report.records();
        ScriptedMessageSink sink(c.answer);
        // Starts as the opposite of what is expected, so the check fails if the call does not set
        // it.
        bool executed = !c.executed;
        // The call returns Ok for No as well as for Yes; the executed flag alone tells the two
        // apart.
        ASSERT_EQ(document->executeCommandWithConfirmation(new RDFormatStyleCommand(document, 3), executed),
            Status::Ok);
        EXPECT_EQ(executed, c.executed);
        ASSERT_EQ(sink.asked.size(), 1u);
        EXPECT_EQ(CString(sink.asked[0].caption.c_str()).ToUtf8(), "Confirm Command");
        // The masks keep just the button set and the icon, so other style bits do not matter here.
        EXPECT_EQ(sink.asked[0].style & (MB_TYPEMASK | MB_ICONMASK), MB_YESNO | MB_ICONEXCLAMATION);
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), c.commandsLeft);
        // The command itself changes nothing.
        EXPECT_EQ(report.records(), before);
    }
}

// Stands for the designer's report expert.
class RecordingWizard : public RDReportWizard {
public:
    RecordingWizard() { install(this); }
    // Leaves no expert installed, whatever was there before this one, so two of these must not
    // overlap.
    ~RecordingWizard() { install(nullptr); }
    void run(HWND owner, int32_t kind, RDReportDocument* document, IUnknown* interface) override
    {
        // Keeps the bare pointers without adding a reference, which is enough for comparing
        // addresses and leaves the designer's count to the command.
        runs.push_back({owner, kind, document, interface});
    }
    struct Run {
        HWND owner;
        int32_t kind;
        RDReportDocument* document;
        IUnknown* interface;
    };
    std::vector<Run> runs;
};

// Counts its references.
class CountedUnknown : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    // The one at the start is the test's own reference. The object is a local and Release just
    // counts, so reaching zero would not delete it.
    ULONG references = 1;
};

TEST_F(ReportLevelCommandsTest, TheReportExpertRunsOnlyOnItsOwnReportAndWhenTheUserAgrees)
{
    struct Case {
        const char* name;
        int32_t wizardKind;
        int answer;
        uint32_t status;
        // How many boxes are shown. A report of another kind is refused with none, and its row
        // answers Yes to show that the refusal does not come from the user.
        size_t asked;
        size_t runs;
    };
    const Case cases[] = {
        {"a report the expert did not make", 0, IDYES, Status::UserCancelled, 0, 0},
        {"declined", RDReportExpertCommand::ReportExpertKind, IDNO, Status::UserCancelled, 1, 0},
        {"accepted", RDReportExpertCommand::ReportExpertKind, IDYES, Status::Ok, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        report.definition().setCreationWizardKind(c.wizardKind);
        ASSERT_EQ(document->executeCommand(new RDChangeReportKindCommand(document, 1)), Status::Ok);
        RecordingWizard wizard;
        ScriptedMessageSink sink(c.answer);
        CountedUnknown designer;
        auto* command = new RDReportExpertCommand(document, nullptr, &designer);
        // The command's constructor takes one reference, on top of the test's own.
        EXPECT_EQ(designer.references, 2u);
        bool executed = false;
        EXPECT_EQ(document->executeCommandWithConfirmation(command, executed), c.status);
        // That reference must be gone once the call returns, whether the command was refused,
        // declined or run.
        EXPECT_EQ(designer.references, 1u);
        ASSERT_EQ(sink.asked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(CString(sink.asked[0].caption.c_str()).ToUtf8(), "Confirm Command");
            // A search with rfind from position 0 can match only at the start, so this tests how
            // the text begins and leaves the rest of it open.
            EXPECT_EQ(CString(sink.asked[0].text.c_str()).ToUtf8().rfind("Warning: On completion, the report expert", 0),
                0u);
        }
        ASSERT_EQ(wizard.runs.size(), c.runs);
        if (c.runs) {
            EXPECT_EQ(wizard.runs[0].kind, RDReportExpertCommand::ReportExpertKind);
            EXPECT_EQ(wizard.runs[0].document, document);
            EXPECT_EQ(wizard.runs[0].interface, &designer);
        }
        // A failed run leaves the history; a run, not undoable, empties it.
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), c.status == Status::Ok ? 0 : 1);
        // Keeps the error of a refused or declined case from reaching the next one.
        ClearCurrentError();
    }
}

} // namespace
