// The commands that keep what they change by its name: those of formulas,
// SQL expressions, custom functions, parameter fields and alerts. One table
// holds every command of the five families; each row performs, undoes and
// redoes through the document's history, and still reaches its object after
// the object was deleted and made again in between, telling the designer
// hosts the hints and records its kind of change carries. The rename rows
// of the field families also serve the tests of names, and their new and
// delete rows the tests that chain commands.
#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDChangePromptVarNameCommand.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "commands/parameters/RDEditPromptVarCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "report/editing/RDChangeAlertData.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace alerttest;
using namespace reporttest;

namespace {

using FamilyMaker = std::function<RDFieldDefinitionInterface*(EditedReport&, const CString&, const CString&)>;

// One command of one family, and what it does to the report.
struct FamilyCommand {
    const char* family;
    // "new", "text", "rename" or "delete"; the alerts' "add", "modify" and
    // "delete".
    const char* command;
    // The field kind of the family; 0 for alerts.
    int32_t kind;
    // Makes a field of the family with that name and text; none for
    // alerts.
    FamilyMaker makeField;
    // Makes what the row's command finds, before it is built.
    std::function<void(EditedReport&)> prepare;
    // The command on the object named `name`: `argument` is the new name of
    // a rename and the text of a new field or a text change.
    std::function<CSCommand*(EditedReport&, const CString& name, const CString& argument)> make;
    const char16_t* name;
    const char16_t* argument;
    // Every object of the family, as text.
    std::function<std::string(EditedReport&)> state;
    std::string after;
    // Deletes and remakes the object the command names, by the name it has
    // in the state it is called in.
    std::function<void(EditedReport&)> recreate;
    // The hints of the family's changes the hosts hear, each with the class
    // of its record ("1013 RDChangeFormulaNameData", or "1010" without
    // one); the undo's when they differ.
    std::vector<std::string> hints;
    std::vector<std::string> undoHints;
    // The command's name in the history.
    const char* listed;
    // Whether the report's records come back as they were: a parameter
    // made again takes a new id, which its record keeps.
    bool sameRecords = true;
};

RDFieldDefinitionInterface* fieldOf(EditedReport& report, int32_t kind, const CString& name)
{
    RDFieldManagerInterface* manager = report.definition().getFieldManager();
    for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
        if (manager->getField(kind, i)->getName() == name)
            return manager->getField(kind, i);
    }
    return nullptr;
}

// Every field of the kind that the user makes, as "name=text", in the
// manager's order.
std::function<std::string(EditedReport&)> fieldsState(int32_t kind)
{
    return [kind](EditedReport& r) {
        std::string text;
        RDFieldManagerInterface* manager = r.definition().getFieldManager();
        for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
            const RDFieldDefinitionInterface* field = manager->getField(kind, i);
            // The report's own formulas (selections, group orders) are not
            // the family's.
            if (kind != RDFieldDefinitionInterface::FormulaKind
                || field->getUseKind() == RDFieldDefinitionInterface::ReportFormula)
                text += utf8(field->getName()) + "=" + utf8(field->getFormulaText()) + "; ";
        }
        return text;
    };
}

// Takes the field out of the report and makes an equal one in its place, as
// the undo of a delete and the redo of a new field do.
void remakeField(EditedReport& report, int32_t kind, const FamilyMaker& make, const CString& name)
{
    RDFieldDefinitionInterface* field = fieldOf(report, kind, name);
    if (!field)
        return;
    const CString text = field->getFormulaText();
    ASSERT_TRUE(report.definition().getFieldManager()->deleteField(field));
    make(report, name, text);
}

// What the four commands of a field family build and tell.
struct FieldFamily {
    const char* name;
    int32_t kind;
    FamilyMaker make;
    std::function<CSCommand*(EditedReport&, const CString&, const CString&)> create;
    std::function<CSCommand*(EditedReport&, RDFieldDefinitionInterface*, const CString&)> text;
    std::function<CSCommand*(EditedReport&, const CString&, const CString&)> rename;
    std::function<CSCommand*(EditedReport&, RDFieldDefinitionInterface*)> remove;
    // The hints of new, text, rename and delete.
    std::string hints[4];
    // The listed names of new, text, rename and delete.
    const char* listed[4];
    // The state before the commands of the family: the fields the report
    // starts with.
    std::string start;
};

// The four rows of a field family: a field "Tax" with text "0.2" is made,
// retexted to "0.25", renamed to "Duty" and deleted.
void addFieldRows(std::vector<FamilyCommand>& rows, const FieldFamily& f)
{
    const int32_t kind = f.kind;
    FamilyMaker make = f.make;
    auto prepareTax = [make](EditedReport& r) { make(r, u"Tax", u"0.2"); };
    auto recreate = [kind, make](const char16_t* name) {
        return [kind, make, name](EditedReport& r) { remakeField(r, kind, make, name); };
    };
    auto text = f.text;
    auto remove = f.remove;
    rows.push_back({f.name, "new", kind, make, nullptr, f.create, u"Tax", u"0.2", fieldsState(kind),
        f.start + "Tax=0.2; ", recreate(u"Tax"), {f.hints[0]}, {}, f.listed[0]});
    rows.push_back({f.name, "text", kind, make, prepareTax,
        [kind, text](EditedReport& r, const CString& name, const CString& argument) {
            return text(r, fieldOf(r, kind, name), argument);
        },
        u"Tax", u"0.25", fieldsState(kind), f.start + "Tax=0.25; ", recreate(u"Tax"), {f.hints[1]}, {},
        f.listed[1]});
    rows.push_back({f.name, "rename", kind, make, prepareTax, f.rename, u"Tax", u"Duty", fieldsState(kind),
        f.start + "Duty=0.2; ",
        [kind, make](EditedReport& r) {
            remakeField(r, kind, make, u"Tax");
            remakeField(r, kind, make, u"Duty");
        },
        {f.hints[2]}, {}, f.listed[2]});
    rows.push_back({f.name, "delete", kind, make, prepareTax,
        [kind, remove](EditedReport& r, const CString& name, const CString&) {
            return remove(r, fieldOf(r, kind, name));
        },
        u"Tax", u"", fieldsState(kind), f.start, recreate(u"Tax"), {f.hints[3]}, {}, f.listed[3]});
}

RDFieldDefinitionInterface* makeParameter(EditedReport& r, const CString& name, const CString&)
{
    auto* parameter = new RDPromptingVarFieldDefinition(r.report.fields, name, 1, 6);
    EXPECT_TRUE(r.report.fields->addField(parameter));
    return parameter;
}

std::vector<FamilyCommand> makeFamilyCommands()
{
    std::vector<FamilyCommand> rows;
    addFieldRows(rows,
        {"formula", RDFieldDefinitionInterface::FormulaKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                return r.report.addFormula(name, text);
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewFormulaCommand(r.report.document, name, text, 0);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeFormulaTextCommand(r.report.document, field, text, 0);
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeFormulaNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                return new RDDeleteFormulaCommand(r.report.document, field->getName(), field->getFormulaText(), 0);
            },
            {"1010", "1012 RDChangeFormulaTextData", "1013 RDChangeFormulaNameData", "1011"},
            {"New Formula", "Edit Formula", "Rename Formula", "Delete Formula"}, "GroupA=1; GroupB=1; "});
    addFieldRows(rows,
        {"SQL expression", RDFieldDefinitionInterface::SQLExpressionKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                RDSQLExpressionFieldDefinition* expression = nullptr;
                EXPECT_EQ(r.report.fields->createSQLExpressionField(name, expression), Status::Ok);
                expression->setFormulaText(text, 0);
                return expression;
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewSQLExpressionCommand(r.report.document, name, text);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeSQLExpressionTextCommand(r.report.document, field, text);
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeSQLExpressionNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                return new RDDeleteSQLExpressionCommand(r.report.document, field->getName(), field->getFormulaText());
            },
            {"1060", "1062 RDChangeSQLExpressionTextData", "1063 RDChangeSQLExpressionNameData", "1061"},
            {"New SQL Expression", "Edit SQL Expression", "Rename SQL Expression", "Delete SQL Expression"}, ""});
    addFieldRows(rows,
        {"custom function", RDFieldDefinitionInterface::CustomFunctionKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                RDCustomFunctionFieldDefinition* function = nullptr;
                EXPECT_EQ(r.report.fields->createCustomFunctionField(name, function), Status::Ok);
                function->setFormulaText(text, 0);
                return function;
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewCustomFunctionCommand(r.report.document, name, text, 0);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeCustomFunctionTextCommand(r.report.document, field, text, 0);
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeCustomFunctionNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                auto* function = static_cast<RDCustomFunctionFieldDefinition*>(field);
                return new RDDeleteCustomFunctionCommand(r.report.document, field->getName(), field->getFormulaText(),
                    0, function->getProperties());
            },
            {"1073", "1075 RDChangeCustomFunctionTextData", "1076 RDChangeCustomFunctionNameData", "1074"},
            {"New Custom Function", "Edit Custom Function", "Rename Custom Function", "Delete Custom Function"},
            ""});

    const int32_t parameters = RDFieldDefinitionInterface::ParameterKind;
    rows.push_back({"parameter field", "rename", parameters, makeParameter,
        [](EditedReport& r) {
            RDPromptVarProperties set = regionParameter();
            set.name = u"Tax";
            ASSERT_EQ(set.createIn(fieldsOf(r)), Status::Ok);
        },
        [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
            return new RDChangePromptVarNameCommand(r.report.document, from, to);
        },
        u"Tax", u"Duty", parameterState,
        "Duty type 11 'Which region?' values North South multiple 0 group 0:0 exclusive 1 mask ''; ",
        [](EditedReport& r) {
            recreateParameter(r, u"Tax");
            recreateParameter(r, u"Duty");
        },
        {"1017 RDChangePromptVarNameData"}, {}, "Rename Parameter", false});
    rows.push_back({"parameter field", "new", parameters, nullptr, nullptr,
        [](EditedReport& r, const CString&, const CString&) -> CSCommand* {
            return new RDNewPromptVarCommand(r.report.document, regionParameter());
        },
        u"Region", u"", parameterState,
        "Region type 11 'Which region?' values North South multiple 0 group 0:0 exclusive 1 mask ''; ",
        [](EditedReport& r) { recreateParameter(r, u"Region"); }, {"1015"}, {}, "New Parameter", false});
    rows.push_back({"parameter field", "text", parameters, nullptr, addRegion,
        [](EditedReport& r, const CString& name, const CString&) -> CSCommand* {
            RDPromptVarProperties set = regionParameter();
            set.promptText = u"Regions?";
            set.defaultValues = {textValue(u"East")};
            set.descriptions = {u"E"};
            set.multipleValues = 1;
            set.editMask = u"LLLL";
            return new RDEditPromptVarCommand(r.report.document, name, set);
        },
        u"region", u"", parameterState,
        "Region type 11 'Regions?' values East multiple 1 group 0:0 exclusive 1 mask 'LLLL'; ",
        [](EditedReport& r) { recreateParameter(r, u"Region"); },
        // A string parameter's edit tells each value it offered before; its
        // undo tells no change of the prompt's options.
        {"1014 RDChangePromptVarTextData", "1014 RDChangePromptVarTextData", "1065"},
        {"1014 RDChangePromptVarTextData"}, "Edit Parameter ", false});
    rows.push_back({"parameter field", "delete", parameters, nullptr, addRegion,
        [](EditedReport& r, const CString& name, const CString&) -> CSCommand* {
            return new RDDeletePromptVarCommand(r.report.document, fieldsOf(r).findPromptingVarFieldByName(name));
        },
        u"Region", u"", parameterState, "", [](EditedReport& r) { recreateParameter(r, u"Region"); }, {"1016"}, {},
        "Delete Parameter", false});

    rows.push_back({"alert", "add", 0, nullptr, nullptr,
        [](EditedReport& r, const CString&, const CString&) -> CSCommand* {
            return new RDAddAlertCommand(r.report.document, lateAlert());
        },
        u"Late", u"", alertState,
        "Late on 'Too late' Late_ac={@GroupA} > 0 Late_mf=\"late by \" + ToText({@GroupA}, 0); formulas 1/1",
        [](EditedReport& r) { recreateAlert(r, u"Late"); }, {}, {}, "Add Alert"});
    rows.push_back({"alert", "modify", 0, nullptr, addLate,
        [](EditedReport& r, const CString& name, const CString&) -> CSCommand* {
            RDAlertSettings settings = lateAlert();
            settings.name = u"Overdue";
            settings.message = u"Overdue";
            settings.enabled = 0;
            settings.conditionText = u"{@GroupB} > 1";
            settings.messageText = u"";
            return new RDModifyAlertCommand(r.report.document, r.definition().findAlert(name), settings);
        },
        u"Late", u"", alertState, "Overdue off 'Overdue' Overdue_ac={@GroupB} > 1 none; formulas 1/0",
        [](EditedReport& r) {
            recreateAlert(r, u"Late");
            recreateAlert(r, u"Overdue");
        },
        {"1079 RDChangeAlertNameData", "1080 RDChangeAlertData"}, {}, "Modify Alert"});
    rows.push_back({"alert", "delete", 0, nullptr, addLate,
        [](EditedReport& r, const CString& name, const CString&) -> CSCommand* {
            return new RDDeleteAlertCommand(r.report.document, r.definition().findAlert(name));
        },
        u"Late", u"", alertState, "formulas 0/0", [](EditedReport& r) { recreateAlert(r, u"Late"); }, {}, {},
        "Delete Alert"});
    return rows;
}

const std::vector<FamilyCommand>& familyCommands()
{
    static const std::vector<FamilyCommand> rows = makeFamilyCommands();
    return rows;
}

const FamilyCommand* familyCommand(const char* family, const char* command)
{
    for (const FamilyCommand& row : familyCommands()) {
        if (row.family == std::string(family) && row.command == std::string(command))
            return &row;
    }
    return nullptr;
}

// The rows of one command of the families that make fields.
std::vector<const FamilyCommand*> fieldCommands(const char* command)
{
    std::vector<const FamilyCommand*> found;
    for (const FamilyCommand& row : familyCommands()) {
        if (row.command == std::string(command) && row.makeField)
            found.push_back(&row);
    }
    return found;
}

// The class of a record that the families' changes carry; empty for any
// other.
std::string familyRecordClass(CObject* record)
{
    if (dynamic_cast<RDChangeFormulaTextData*>(record))
        return "RDChangeFormulaTextData";
    if (dynamic_cast<RDChangeFormulaNameData*>(record))
        return "RDChangeFormulaNameData";
    if (dynamic_cast<RDChangeSQLExpressionTextData*>(record))
        return "RDChangeSQLExpressionTextData";
    if (dynamic_cast<RDChangeSQLExpressionNameData*>(record))
        return "RDChangeSQLExpressionNameData";
    if (dynamic_cast<RDChangeCustomFunctionTextData*>(record))
        return "RDChangeCustomFunctionTextData";
    if (dynamic_cast<RDChangeCustomFunctionNameData*>(record))
        return "RDChangeCustomFunctionNameData";
    if (dynamic_cast<RDChangePromptVarNameData*>(record))
        return "RDChangePromptVarNameData";
    if (dynamic_cast<RDChangePromptVarTextData*>(record))
        return "RDChangePromptVarTextData";
    if (dynamic_cast<RDChangeAlertData*>(record))
        return "RDChangeAlertData";
    if (dynamic_cast<RDChangeAlertNameData*>(record))
        return "RDChangeAlertNameData";
    return std::string();
}

// Hears, on the report's view, the hints of the families' changes, each
// with the class of its record. The alerts' formulas tell the alert that
// holds them of their own changes, which reaches the views as hint 1080
// without an alert's record: not the command's.
class FamilyListener {
public:
    explicit FamilyListener(EditedReport& report) : m_view(report.view)
    {
        m_view.inspect = [this](int32_t hint, CObject* record) {
            const int32_t told[] = {1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1060, 1061, 1062, 1063, 1065,
                1073, 1074, 1075, 1076, 1079};
            const std::string kind = familyRecordClass(record);
            if (std::find(std::begin(told), std::end(told), hint) != std::end(told)
                || (hint == RDReportAlert::AlertsChangedHint && kind == "RDChangeAlertData"))
                heard.push_back(std::to_string(hint) + (kind.empty() ? kind : " " + kind));
        };
    }
    ~FamilyListener() { m_view.inspect = nullptr; }
    FamilyListener(const FamilyListener&) = delete;
    FamilyListener& operator=(const FamilyListener&) = delete;

    std::vector<std::string> heard;

private:
    ChangeView& m_view;
};

// Performs, undoes and redoes the row's command, the object it names
// deleted and made again before the undo and before the redo.
void checkFamilyCommand(const FamilyCommand& row)
{
    std::unique_ptr<EditedReport> made = row.makeField ? std::make_unique<EditedReport>()
                                                       : std::make_unique<AlertReport>();
    EditedReport& report = *made;
    FamilyListener listener(report);
    RDReportDocument* document = report.report.document;
    if (row.prepare)
        row.prepare(report);
    const std::string before = row.state(report);
    ASSERT_NE(before, row.after);
    const Bytes beforeRecords = report.records();
    document->setModified(FALSE, FALSE);
    listener.heard.clear();
    ASSERT_EQ(document->executeCommand(row.make(report, row.name, row.argument)), Status::Ok);
    EXPECT_EQ(row.state(report), row.after);
    EXPECT_EQ(listener.heard, row.hints);
    EXPECT_TRUE(document->IsModified());
    const Bytes afterRecords = report.records();
    EXPECT_NE(afterRecords, beforeRecords);
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(utf8(name), row.listed);

    row.recreate(report);
    listener.heard.clear();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(row.state(report), before);
    if (row.sameRecords) {
        EXPECT_EQ(report.records(), beforeRecords);
    }
    EXPECT_EQ(listener.heard, row.undoHints.empty() ? row.hints : row.undoHints);
    ASSERT_TRUE(document->getRedoCommandName(name));
    EXPECT_EQ(utf8(name), row.listed);

    row.recreate(report);
    listener.heard.clear();
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(row.state(report), row.after);
    if (row.sameRecords) {
        EXPECT_EQ(report.records(), afterRecords);
    }
    EXPECT_EQ(listener.heard, row.hints);
}

// The field families' rows, in a report whose formulas stay uncompiled as
// the field commands leave them.
class NamedFieldFamiliesTest : public ReportTest {};

TEST_F(NamedFieldFamiliesTest, EachPerformsUndoesAndRedoesByNameThroughDeleteAndRecreate)
{
    for (const FamilyCommand& row : familyCommands()) {
        if (!row.makeField)
            continue;
        SCOPED_TRACE(std::string(row.family) + " " + row.command);
        checkFamilyCommand(row);
    }
}

// The rows of the parameter commands that make and edit whole parameters,
// and of the alerts, in a report whose alert formulas compile against it.
class NamedFieldFamiliesCompiledTest : public FormulaServicesReportTest {};

TEST_F(NamedFieldFamiliesCompiledTest, EachPerformsUndoesAndRedoesByNameThroughDeleteAndRecreate)
{
    for (const FamilyCommand& row : familyCommands()) {
        if (row.makeField)
            continue;
        SCOPED_TRACE(std::string(row.family) + " " + row.command);
        checkFamilyCommand(row);
    }
}

// Every reference in the report's formulas follows a renamed field; undo
// gives every one of them back.
TEST_F(NamedFieldFamiliesTest, ARenameRewritesTheReferencesAndUndoRestoresThem)
{
    struct Reference {
        const char* family;
        const char16_t* text;
        const char16_t* renamed;
    };
    const Reference references[] = {
        {"formula", u"{@Tax} * 100", u"{@Duty} * 100"},
        {"SQL expression", u"{%Tax} + 1", u"{%Duty} + 1"},
        {"parameter field", u"{?Tax} + 1", u"{?Duty} + 1"},
    };
    for (const Reference& reference : references) {
        SCOPED_TRACE(reference.family);
        const FamilyCommand* rename = familyCommand(reference.family, "rename");
        ASSERT_NE(rename, nullptr);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        rename->makeField(report, u"Tax", u"");
        RDFormulaFieldDefinition* user = report.report.addFormula(u"Net", reference.text);
        Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(rename->make(report, u"Tax", u"Duty")), Status::Ok);
        EXPECT_EQ(user->getFormulaText(), CString(reference.renamed));
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(user->getFormulaText(), CString(reference.text));
        EXPECT_EQ(report.records(), before);
    }
}

// A bad new name fails the command before anything changes, and the
// history stays empty.
TEST_F(NamedFieldFamiliesTest, ABadNewNameFailsWithItsStatusAndChangesNothing)
{
    struct BadName {
        const char16_t* name;
        uint32_t status;
    };
    const BadName names[] = {
        {u"", RDNamedFieldCommand::EmptyName},
        {u"Other", RDNamedFieldCommand::NameTaken},
        {u"oTHER", RDNamedFieldCommand::NameTaken},
        {u"Du{ty", RDNamedFieldCommand::NameHoldsBrace},
        {u"Duty}", RDNamedFieldCommand::NameHoldsBrace},
    };
    for (const FamilyCommand* rename : fieldCommands("rename")) {
        for (const BadName& bad : names) {
            SCOPED_TRACE(std::string(rename->family) + " to \"" + CString(bad.name).ToUtf8() + "\"");
            EditedReport report;
            RDReportDocument* document = report.report.document;
            rename->makeField(report, u"Tax", u"");
            rename->makeField(report, u"Other", u"");
            document->SetModifiedFlag(FALSE);
            Bytes before = report.records();
            report.view.heard.clear();
            EXPECT_EQ(document->executeCommand(rename->make(report, u"Tax", bad.name)), bad.status);
            EXPECT_EQ(report.records(), before);
            EXPECT_TRUE(report.view.heard.empty());
            EXPECT_FALSE(document->IsModified());
            EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
        }
    }
}

TEST_F(NamedFieldFamiliesTest, ARenameOfAFieldTheReportDoesNotHaveIsNotSupported)
{
    for (const FamilyCommand* rename : fieldCommands("rename")) {
        SCOPED_TRACE(rename->family);
        EditedReport report;
        EXPECT_EQ(report.report.document->executeCommand(rename->make(report, u"Missing", u"Found")),
            Status::NotSupported);
    }
}

// The case of a name may change: the field itself is not another field
// that has the name.
TEST_F(NamedFieldFamiliesTest, ARenameMayChangeTheCaseOfTheName)
{
    for (const FamilyCommand* rename : fieldCommands("rename")) {
        SCOPED_TRACE(rename->family);
        EditedReport report;
        RDFieldDefinitionInterface* field = rename->makeField(report, u"Tax", u"");
        ASSERT_EQ(report.report.document->executeCommand(rename->make(report, u"Tax", u"TAX")), Status::Ok);
        EXPECT_EQ(field->getName(), CString(u"TAX"));
    }
}

// Names are compared by their folded forms, in every family alike: a name
// that differs from another only in case (full folding: "ß" is "ss") is
// taken, one that differs in width or accents is not.
TEST_F(NamedFieldFamiliesTest, ANameIsTakenWhenItsFoldedFormIs)
{
    struct Case {
        const char16_t* name;
        uint32_t status;
    };
    const Case cases[] = {
        {u"STRASSE", RDNamedFieldCommand::NameTaken},
        {u"ΣΟΦΟΣ", RDNamedFieldCommand::NameTaken},
        {u"Ｓｔｒａｓｓｅ", Status::Ok},
        {u"σοφός", Status::Ok},
    };
    for (const FamilyCommand* rename : fieldCommands("rename")) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rename->family) + " to \"" + CString(c.name).ToUtf8() + "\"");
            EditedReport report;
            rename->makeField(report, u"Tax", u"");
            rename->makeField(report, u"Straße", u"");
            rename->makeField(report, u"σοφος", u"");
            EXPECT_EQ(report.report.document->executeCommand(rename->make(report, u"Tax", c.name)), c.status);
            // The field is found by any case of its name.
            EXPECT_EQ(report.report.document->executeCommand(rename->make(report, u"STRASSE", u"Road")),
                Status::Ok);
        }
    }
}

// A new field is deleted by undo and made again by redo; a text edit made
// after it still reaches the field made again.
TEST_F(NamedFieldFamiliesTest, ATextEditReachesTheFieldItsNewCommandMakesAgain)
{
    for (const FamilyCommand* create : fieldCommands("new")) {
        const FamilyCommand* text = familyCommand(create->family, "text");
        if (!text)
            continue;
        SCOPED_TRACE(create->family);
        const int32_t kind = create->kind;
        EditedReport report;
        RDReportDocument* document = report.report.document;
        Bytes start = report.records();
        ASSERT_EQ(document->executeCommand(create->make(report, u"Rate", u"0.2")), Status::Ok);
        RDFieldDefinitionInterface* made = fieldOf(report, kind, u"Rate");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getFormulaText(), CString(u"0.2"));
        Bytes withField = report.records();
        ASSERT_EQ(document->executeCommand(text->make(report, u"Rate", u"0.3")), Status::Ok);
        Bytes edited = report.records();

        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), withField);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(fieldOf(report, kind, u"Rate"), nullptr);
        EXPECT_EQ(report.records(), start);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        ASSERT_NE(fieldOf(report, kind, u"Rate"), nullptr);
        EXPECT_EQ(fieldOf(report, kind, u"Rate")->getFormulaText(), CString(u"0.2"));
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(fieldOf(report, kind, u"Rate")->getFormulaText(), CString(u"0.3"));
        EXPECT_EQ(report.records(), edited);
    }
}

// A deleted field comes back on undo with its text, and goes again on redo;
// the undo of a rename made before the delete reaches the field come back.
TEST_F(NamedFieldFamiliesTest, ADeletedFieldComesBackOnUndoAndGoesOnRedo)
{
    for (const FamilyCommand* remove : fieldCommands("delete")) {
        const FamilyCommand* rename = familyCommand(remove->family, "rename");
        ASSERT_NE(rename, nullptr);
        SCOPED_TRACE(remove->family);
        const int32_t kind = remove->kind;
        EditedReport report;
        RDReportDocument* document = report.report.document;
        remove->makeField(report, u"Rate", u"0.2");
        Bytes start = report.records();
        ASSERT_EQ(document->executeCommand(rename->make(report, u"Rate", u"Tariff")), Status::Ok);
        Bytes renamed = report.records();
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(remove->make(report, u"Tariff", u"")), Status::Ok);
        EXPECT_EQ(fieldOf(report, kind, u"Tariff"), nullptr);
        EXPECT_FALSE(report.view.heard.empty()) << "the designer hosts hear of the delete";
        Bytes deleted = report.records();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_NE(fieldOf(report, kind, u"Tariff"), nullptr);
        EXPECT_EQ(fieldOf(report, kind, u"Tariff")->getFormulaText(), CString(u"0.2"));
        EXPECT_EQ(report.records(), renamed);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), deleted);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_NE(fieldOf(report, kind, u"Rate"), nullptr);
        EXPECT_EQ(report.records(), start);
    }
}

// A new field under a name its family has already fails before anything
// changes, as a delete of a field the report lacks does.
TEST_F(NamedFieldFamiliesTest, ANewFieldOfATakenNameAndADeleteOfAMissingOneFail)
{
    for (const FamilyCommand* create : fieldCommands("new")) {
        const FamilyCommand* remove = familyCommand(create->family, "delete");
        ASSERT_NE(remove, nullptr);
        SCOPED_TRACE(create->family);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        create->makeField(report, u"Rate", u"1");
        create->makeField(report, u"Gone", u"2");
        CSCommand* removeGone = remove->make(report, u"Gone", u"");
        ASSERT_TRUE(report.definition().getFieldManager()->deleteField(fieldOf(report, create->kind, u"Gone")));
        document->SetModifiedFlag(FALSE);
        Bytes before = report.records();
        EXPECT_EQ(document->executeCommand(create->make(report, u"RATE", u"3")), RDNamedFieldCommand::NameTaken);
        EXPECT_EQ(document->executeCommand(create->make(report, u"", u"3")), RDNamedFieldCommand::EmptyName);
        EXPECT_EQ(document->executeCommand(removeGone), Status::NotSupported);
        EXPECT_EQ(report.records(), before);
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    }
}

} // namespace
