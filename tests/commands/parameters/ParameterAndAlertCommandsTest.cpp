// The parameter-field and alert commands through the document's command
// history, as the designer runs them: each performs, undoes and redoes by
// name, also after the parameter or alert was deleted and made anew behind
// its back; a bad name or a formula that does not compile fails the
// command before anything changes; a boolean group shares its
// exclusiveness; an alert something still uses stays.
#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "commands/parameters/RDEditPromptVarCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/formula/services/FormulaServicesReportTest.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

constexpr int32_t BooleanType = RDFieldDefinitionInterface::BooleanType;
constexpr int32_t StringType = RDFieldDefinitionInterface::StringType;

// A report whose formulas compile against the report, as an opened one's
// do: an alert formula is judged by the groups its fields are constant over.
class AlertReport : public EditedReport {
public:
    AlertReport() { EXPECT_EQ(report.document->createDefaultFormulaInterface(), Status::Ok); }
};

std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

RDFieldManager& fieldsOf(EditedReport& r)
{
    return *r.report.fields;
}

// Every alert with its formulas, and how many alert formulas the report
// holds: a formula an alert lost must not stay behind.
std::string alertState(EditedReport& r)
{
    std::string text;
    RDReportDefinition& definition = r.definition();
    for (int32_t i = 0; i < definition.getNReportAlerts(false); ++i) {
        const RDReportAlert* alert = definition.getReportAlert(i, false);
        auto formula = [](const RDFieldDefinitionInterface* f) {
            return f ? utf8(f->getName()) + "=" + utf8(f->getFormulaText()) : std::string("none");
        };
        text += utf8(alert->getName()) + (alert->isEnabled() ? " on" : " off") + " '"
            + utf8(alert->getDefaultMessage()) + "' " + formula(alert->getConditionFormula()) + " "
            + formula(alert->getMessageFormula()) + "; ";
    }
    int32_t conditions = 0;
    int32_t messages = 0;
    RDFieldManager& fields = fieldsOf(r);
    for (int32_t i = 0; i < fields.getNFields(RDFieldDefinition::FormulaKind); ++i) {
        const uint32_t kind = fields.getField(RDFieldDefinition::FormulaKind, i)->getUseKind();
        conditions += kind == RDFieldDefinitionInterface::AlertCondition ? 1 : 0;
        messages += kind == RDFieldDefinitionInterface::AlertMessage ? 1 : 0;
    }
    return text + "formulas " + std::to_string(conditions) + "/" + std::to_string(messages);
}

std::string parameterState(EditedReport& r)
{
    std::string text;
    RDFieldManager& fields = fieldsOf(r);
    for (int32_t i = 0; i < fields.getNPromptingVarFields(false, true); ++i) {
        const RDPromptingVarFieldDefinition* p = fields.getPromptingVarField(i, false, true);
        text += utf8(p->getName()) + " type " + std::to_string(p->getValueType()) + " '" + utf8(p->getPromptText())
            + "' values";
        for (const RDPromptingVarFieldDefinition::Value& value : p->getDefaultValues())
            text += " " + utf8(value.text);
        text += " multiple " + std::to_string(p->getEnableMultipleValues()) + " group "
            + std::to_string(p->getPlaceInGroup()) + ":" + std::to_string(p->getGroupNumber()) + " exclusive "
            + std::to_string(p->getEnableExclusiveGroup()) + " mask '" + utf8(p->getEditMask()) + "'; ";
    }
    return text;
}

RDPromptingVarFieldDefinition::Value textValue(const char16_t* text)
{
    RDPromptingVarFieldDefinition::Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

RDPromptVarProperties regionParameter()
{
    RDPromptVarProperties set;
    set.name = u"Region";
    set.valueType = StringType;
    set.promptText = u"Which region?";
    set.defaultValues = {textValue(u"North"), textValue(u"South")};
    set.descriptions = {u"N", u"S"};
    return set;
}

void addRegion(EditedReport& r)
{
    ASSERT_EQ(regionParameter().createIn(fieldsOf(r)), Status::Ok);
}

RDAlertSettings lateAlert()
{
    RDAlertSettings settings;
    settings.name = u"Late";
    settings.message = u"Too late";
    settings.enabled = 1;
    settings.conditionText = u"{@GroupA} > 0";
    settings.messageText = u"\"late by \" + ToText({@GroupA}, 0)";
    return settings;
}

void addLate(EditedReport& r)
{
    ASSERT_EQ(AddReportAlert(r.definition(), lateAlert(), nullptr), Status::Ok);
}

// What a host or another command does behind a recorded command's back:
// the thing it names is deleted and made again as a new object.
void recreateParameter(EditedReport& r, const char16_t* name)
{
    RDPromptingVarFieldDefinition* parameter = fieldsOf(r).findPromptingVarFieldByName(name);
    if (!parameter)
        return;
    const RDPromptVarProperties set = RDPromptVarProperties::of(*parameter);
    ASSERT_TRUE(fieldsOf(r).removePromptingVarField(parameter));
    ASSERT_EQ(set.createIn(fieldsOf(r)), Status::Ok);
}

void recreateAlert(EditedReport& r, const char16_t* name)
{
    RDReportAlert* alert = r.definition().findAlert(name);
    if (!alert)
        return;
    RDAlertSettings settings;
    settings.name = alert->getName();
    settings.message = alert->getDefaultMessage();
    settings.enabled = alert->isEnabled() ? 1 : 0;
    if (const RDFieldDefinitionInterface* condition = alert->getConditionFormula())
        settings.conditionText = condition->getFormulaText();
    if (const RDFieldDefinitionInterface* message = alert->getMessageFormula())
        settings.messageText = message->getFormulaText();
    ASSERT_EQ(RemoveReportAlert(*alert), Status::Ok);
    ASSERT_EQ(AddReportAlert(r.definition(), settings, nullptr), Status::Ok);
}

struct ByNameCase {
    const char* name;
    std::function<void(EditedReport&)> prepare;
    std::function<CSCommand*(EditedReport&)> make;
    std::function<std::string(EditedReport&)> state;
    std::string after;
    // Deletes and remakes the object the command names, by the name it has
    // in the state it is called in.
    std::function<void(EditedReport&)> recreate;
    std::vector<int32_t> hints;
    std::vector<int32_t> undoHints;
    const char* listed;
};

const std::vector<ByNameCase>& byNameCases()
{
    static const std::vector<ByNameCase> cases = {
        {"new parameter", nullptr,
            [](EditedReport& r) -> CSCommand* { return new RDNewPromptVarCommand(r.report.document, regionParameter()); },
            parameterState,
            "Region type 11 'Which region?' values North South multiple 0 group 0:0 exclusive 1 mask ''; ",
            [](EditedReport& r) { recreateParameter(r, u"Region"); }, {RDPromptVarHints::Added}, {}, "New Parameter"},
        {"edit parameter", addRegion,
            [](EditedReport& r) -> CSCommand* {
                RDPromptVarProperties set = regionParameter();
                set.promptText = u"Regions?";
                set.defaultValues = {textValue(u"East")};
                set.descriptions = {u"E"};
                set.multipleValues = 1;
                set.editMask = u"LLLL";
                return new RDEditPromptVarCommand(r.report.document, u"region", set);
            },
            parameterState, "Region type 11 'Regions?' values East multiple 1 group 0:0 exclusive 1 mask 'LLLL'; ",
            [](EditedReport& r) { recreateParameter(r, u"Region"); },
            // Undo tells no change of the prompt's options.
            {RDPromptVarHints::Changed, RDPromptVarHints::PromptOptionsChanged}, {RDPromptVarHints::Changed},
            "Edit Parameter "},
        {"delete parameter", addRegion,
            [](EditedReport& r) -> CSCommand* {
                return new RDDeletePromptVarCommand(r.report.document,
                    fieldsOf(r).findPromptingVarFieldByName(u"Region"));
            },
            parameterState, "", [](EditedReport& r) { recreateParameter(r, u"Region"); },
            {RDPromptVarHints::Deleted}, {}, "Delete Parameter"},
        {"add alert", nullptr,
            [](EditedReport& r) -> CSCommand* { return new RDAddAlertCommand(r.report.document, lateAlert()); },
            alertState,
            "Late on 'Too late' Late_ac={@GroupA} > 0 Late_mf=\"late by \" + ToText({@GroupA}, 0); formulas 1/1",
            [](EditedReport& r) { recreateAlert(r, u"Late"); }, {}, {}, "Add Alert"},
        {"modify alert", addLate,
            [](EditedReport& r) -> CSCommand* {
                RDAlertSettings settings = lateAlert();
                settings.name = u"Overdue";
                settings.message = u"Overdue";
                settings.enabled = 0;
                settings.conditionText = u"{@GroupB} > 1";
                settings.messageText = u"";
                return new RDModifyAlertCommand(r.report.document, r.definition().findAlert(u"Late"), settings);
            },
            alertState, "Overdue off 'Overdue' Overdue_ac={@GroupB} > 1 none; formulas 1/0",
            [](EditedReport& r) {
                recreateAlert(r, u"Late");
                recreateAlert(r, u"Overdue");
            },
            {RDReportAlert::NameChangedHint, RDReportAlert::AlertsChangedHint}, {}, "Modify Alert"},
        {"delete alert", addLate,
            [](EditedReport& r) -> CSCommand* {
                return new RDDeleteAlertCommand(r.report.document, r.definition().findAlert(u"Late"));
            },
            alertState, "formulas 0/0", [](EditedReport& r) { recreateAlert(r, u"Late"); }, {}, {}, "Delete Alert"},
    };
    return cases;
}

class ParameterAndAlertCommandsTest : public FormulaServicesReportTest {};

// Only the hints of the kinds these commands report: a formula's own
// notifications to the alert that holds it are not the command's.
std::vector<int32_t> commandHints(const ChangeView& view)
{
    std::vector<int32_t> hints;
    for (int32_t hint : view.hints()) {
        if (hint == RDPromptVarHints::Changed || hint == RDPromptVarHints::Added || hint == RDPromptVarHints::Deleted
            || hint == RDPromptVarHints::PromptOptionsChanged || hint == RDReportAlert::NameChangedHint
            || (hint == RDReportAlert::AlertsChangedHint && (hints.empty() || hints.back() != hint)))
            hints.push_back(hint);
    }
    return hints;
}

TEST_F(ParameterAndAlertCommandsTest, EachPerformsUndoesAndRedoesByNameThroughDeleteAndRecreate)
{
    for (const ByNameCase& entry : byNameCases()) {
        SCOPED_TRACE(entry.name);
        AlertReport report;
        RDReportDocument* document = report.report.document;
        if (entry.prepare)
            entry.prepare(report);
        const std::string before = entry.state(report);
        ASSERT_NE(before, entry.after);
        document->setModified(FALSE, FALSE);
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(entry.make(report)), Status::Ok);
        EXPECT_EQ(entry.state(report), entry.after);
        EXPECT_EQ(commandHints(report.view), entry.hints);
        EXPECT_TRUE(document->IsModified());
        CString name;
        ASSERT_TRUE(document->getUndoCommandName(name));
        EXPECT_EQ(utf8(name), entry.listed);

        entry.recreate(report);
        report.view.heard.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(entry.state(report), before);
        EXPECT_EQ(commandHints(report.view), entry.undoHints.empty() ? entry.hints : entry.undoHints);
        ASSERT_TRUE(document->getRedoCommandName(name));
        EXPECT_EQ(utf8(name), entry.listed);

        entry.recreate(report);
        report.view.heard.clear();
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(entry.state(report), entry.after);
        EXPECT_EQ(commandHints(report.view), entry.hints);
    }
}

struct RefusedCase {
    const char* name;
    std::function<CSCommand*(EditedReport&)> make;
    // The status, or any failure (0) for the compiler's.
    uint32_t status;
};

RDAlertSettings lateWith(std::function<void(RDAlertSettings&)> change)
{
    RDAlertSettings settings = lateAlert();
    change(settings);
    return settings;
}

RDPromptVarProperties regionNamed(const char16_t* name)
{
    RDPromptVarProperties set = regionParameter();
    set.name = name;
    return set;
}

TEST_F(ParameterAndAlertCommandsTest, ABadNameOrAFormulaThatDoesNotCompileFailsBeforeAnythingChanges)
{
    auto addAlert = [](std::function<void(RDAlertSettings&)> change) {
        return [change](EditedReport& r) -> CSCommand* {
            return new RDAddAlertCommand(r.report.document, lateWith(change));
        };
    };
    auto modifyAlert = [](std::function<void(RDAlertSettings&)> change) {
        return [change](EditedReport& r) -> CSCommand* {
            return new RDModifyAlertCommand(r.report.document, r.definition().findAlert(u"Late"), lateWith(change));
        };
    };
    auto newParameter = [](const char16_t* name) {
        return [name](EditedReport& r) -> CSCommand* {
            return new RDNewPromptVarCommand(r.report.document, regionNamed(name));
        };
    };
    const std::vector<RefusedCase> cases = {
        {"empty alert name", addAlert([](RDAlertSettings& s) { s.name = u""; }), InvalidNameStatus},
        {"alert name with a brace", addAlert([](RDAlertSettings& s) { s.name = u"Late{"; }), InvalidNameStatus},
        {"alert name taken in another case", addAlert([](RDAlertSettings& s) { s.name = u"LATE"; }),
            InvalidNameStatus},
        // Full case folding: "ß" is "ss".
        {"alert name taken by its folded form", addAlert([](RDAlertSettings& s) { s.name = u"STRASSE"; }),
            InvalidNameStatus},
        {"condition that does not compile",
            addAlert([](RDAlertSettings& s) {
                s.name = u"Early";
                s.conditionText = u"{@GroupA} >";
            }),
            0},
        {"message that does not compile",
            addAlert([](RDAlertSettings& s) {
                s.name = u"Early";
                s.messageText = u"ToText(";
            }),
            0},
        {"rename to a taken name", modifyAlert([](RDAlertSettings& s) { s.name = u"straße"; }), InvalidNameStatus},
        {"rename to an empty name", modifyAlert([](RDAlertSettings& s) { s.name = u""; }), InvalidNameStatus},
        {"changed condition that does not compile",
            modifyAlert([](RDAlertSettings& s) { s.conditionText = u"and and"; }), 0},
        {"empty parameter name", newParameter(u""), InvalidNameStatus},
        {"parameter name with a brace", newParameter(u"Re}gion"), InvalidNameStatus},
        {"parameter name taken in another case", newParameter(u"REGION"), InvalidNameStatus},
    };
    for (const RefusedCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        AlertReport report;
        RDReportDocument* document = report.report.document;
        addLate(report);
        RDAlertSettings street = lateAlert();
        street.name = u"Straße";
        ASSERT_EQ(AddReportAlert(report.definition(), street, nullptr), Status::Ok);
        addRegion(report);
        const std::string alerts = alertState(report);
        const std::string parameters = parameterState(report);
        document->setModified(FALSE, FALSE);

        const uint32_t status = document->executeCommand(entry.make(report));
        if (entry.status)
            EXPECT_EQ(status, entry.status);
        else
            EXPECT_NE(status, Status::Ok);
        EXPECT_EQ(alertState(report), alerts);
        EXPECT_EQ(parameterState(report), parameters);
        EXPECT_FALSE(document->IsModified());
        CString name;
        EXPECT_FALSE(document->getUndoCommandName(name));
    }
}

TEST_F(ParameterAndAlertCommandsTest, ABooleanGroupSharesTheExclusivenessAnEditGivesOneOfIt)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    for (auto [name, group] : {std::pair{u"Red", 1}, std::pair{u"Green", 1}, std::pair{u"Blue", 2}}) {
        RDPromptVarProperties set;
        set.name = name;
        set.valueType = BooleanType;
        set.placeInGroup = 1;
        set.groupNumber = static_cast<uint16_t>(group);
        set.exclusiveGroup = 1;
        ASSERT_EQ(set.createIn(fieldsOf(report)), Status::Ok);
    }
    auto exclusive = [&](const char16_t* name) {
        return fieldsOf(report).findPromptingVarFieldByName(name)->getEnableExclusiveGroup();
    };
    RDPromptVarProperties edited = RDPromptVarProperties::of(*fieldsOf(report).findPromptingVarFieldByName(u"Red"));
    edited.exclusiveGroup = 0;
    ASSERT_EQ(document->executeCommand(new RDEditPromptVarCommand(document, u"Red", edited)), Status::Ok);
    EXPECT_EQ(exclusive(u"Red"), 0);
    EXPECT_EQ(exclusive(u"Green"), 0);
    EXPECT_EQ(exclusive(u"Blue"), 1);
    // Undo gives the edited parameter its own flag back; the group's others
    // keep what the edit shared with them.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(exclusive(u"Red"), 1);
    EXPECT_EQ(exclusive(u"Green"), 0);
    EXPECT_EQ(exclusive(u"Blue"), 1);
}

TEST_F(ParameterAndAlertCommandsTest, AnAlertAFormulaInUseRefersToIsNotDeleted)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    addLate(report);
    RDFormulaFieldDefinition* watcher = report.report.addFormula(u"Watcher", u"IsAlertTriggered(\"late\")");
    watcher->addUse();
    ASSERT_EQ(watcher->compile(), Status::Ok);
    const std::string before = alertState(report);
    document->setModified(FALSE, FALSE);

    EXPECT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, report.definition().findAlert(u"Late"))),
        Status::UserCancelled);
    EXPECT_EQ(alertState(report), before);
    EXPECT_FALSE(document->IsModified());

    // Once nothing uses it, it goes, and its undo brings it back with its
    // formulas under the same names.
    watcher->releaseUse();
    ASSERT_EQ(document->executeCommand(new RDDeleteAlertCommand(document, report.definition().findAlert(u"Late"))),
        Status::Ok);
    EXPECT_EQ(alertState(report), "formulas 0/0");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alertState(report), before);
}

} // namespace

namespace {

// A condition on a group's total: judged against the alert's other formula
// only (not against the fields its own summary totals), and checked at the
// level of that group, which its compiled text refers to, though no name in
// braces shows it.
TEST_F(ParameterAndAlertCommandsTest, AnAlertOnAGroupsTotalIsAddedAndCheckedAtThatGroup)
{
    AlertReport report;
    RDReportDocument* document = report.report.document;
    RDReportDefinition& definition = report.definition();
    report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinitionInterface::NumberType);
    RDFieldDefinition* region = report.report.addDatabaseField(u"Orders", u"Region", StringType);
    definition.beginChangingStructure();
    auto* byRegion = new RDGroupAreaPair(static_cast<uint16_t>(definition.getNGroups()), &definition);
    byRegion->setGroupOptions(RDGroupOptions(region, 0, 1));
    ASSERT_TRUE(definition.insertGroupAreaPair(byRegion));
    ASSERT_EQ(definition.endChangingStructure(0), Status::Ok);
    RDAlertSettings settings = lateAlert();
    settings.conditionText = u"Sum({Orders.Amount}, {Orders.Region}) > 0";
    settings.messageText = u"\"big\"";
    ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
    const RDReportAlert* alert = report.definition().findAlert(u"Late");
    ASSERT_NE(alert, nullptr);
    // The third group: after GroupA and GroupB.
    EXPECT_EQ(alert->getEvaluationLevel(), byRegion->getLevel());
    EXPECT_EQ(alert->getEvaluationLevel(), 3);
    EXPECT_TRUE(alert->isGroupLevel());
}

} // namespace
