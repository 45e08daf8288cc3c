// The commands that keep a formula, SQL expression, custom function or
// parameter field by its name: each performs, undoes and redoes through the
// document's history, and still reaches the field after it was deleted and
// made again in between. One table over the families; a family adds a row.
#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "commands/parameters/RDChangePromptVarNameCommand.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>
#include <string>

using namespace reporttest;

namespace {

// One family of named fields: how a test makes a field of it and the
// commands on it by name. A family without one of the commands leaves it
// none; a new family (an alert, say) is one more row.
struct NamedFieldFamily {
    const char* name;
    int32_t kind;
    // A new field of the family with that name and text.
    std::function<RDFieldDefinitionInterface*(EditedReport&, const CString&, const CString&)> make;
    // A rename from `oldName` to `newName`; none when the family has none.
    std::function<CSCommand*(EditedReport&, const CString&, const CString&)> rename;
    // A text change of the field to `text`; none when the family has none.
    std::function<CSCommand*(EditedReport&, RDFieldDefinitionInterface*, const CString&)> text;
    // A new field of that name and text, and the delete of the field.
    std::function<CSCommand*(EditedReport&, const CString&, const CString&)> create;
    std::function<CSCommand*(EditedReport&, RDFieldDefinitionInterface*)> remove;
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

const std::vector<NamedFieldFamily>& families()
{
    static const std::vector<NamedFieldFamily> rows = {
        {"formula", RDFieldDefinitionInterface::FormulaKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                return r.report.addFormula(name, text);
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeFormulaNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeFormulaTextCommand(r.report.document, field, text, 0);
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewFormulaCommand(r.report.document, name, text, 0);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                return new RDDeleteFormulaCommand(r.report.document, field->getName(), field->getFormulaText(), 0);
            }},
        {"SQL expression", RDFieldDefinitionInterface::SQLExpressionKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                RDSQLExpressionFieldDefinition* expression = nullptr;
                EXPECT_EQ(r.report.fields->createSQLExpressionField(name, expression), Status::Ok);
                expression->setFormulaText(text, 0);
                return expression;
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeSQLExpressionNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeSQLExpressionTextCommand(r.report.document, field, text);
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewSQLExpressionCommand(r.report.document, name, text);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                return new RDDeleteSQLExpressionCommand(r.report.document, field->getName(), field->getFormulaText());
            }},
        {"custom function", RDFieldDefinitionInterface::CustomFunctionKind,
            [](EditedReport& r, const CString& name, const CString& text) -> RDFieldDefinitionInterface* {
                RDCustomFunctionFieldDefinition* function = nullptr;
                EXPECT_EQ(r.report.fields->createCustomFunctionField(name, function), Status::Ok);
                function->setFormulaText(text, 0);
                return function;
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangeCustomFunctionNameCommand(r.report.document, from, to);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field, const CString& text) -> CSCommand* {
                return new RDChangeCustomFunctionTextCommand(r.report.document, field, text, 0);
            },
            [](EditedReport& r, const CString& name, const CString& text) -> CSCommand* {
                return new RDNewCustomFunctionCommand(r.report.document, name, text, 0);
            },
            [](EditedReport& r, RDFieldDefinitionInterface* field) -> CSCommand* {
                auto* function = static_cast<RDCustomFunctionFieldDefinition*>(field);
                return new RDDeleteCustomFunctionCommand(r.report.document, field->getName(), field->getFormulaText(),
                    0, function->getProperties());
            }},
        {"parameter field", RDFieldDefinitionInterface::ParameterKind,
            [](EditedReport& r, const CString& name, const CString&) -> RDFieldDefinitionInterface* {
                auto* parameter = new RDPromptingVarFieldDefinition(r.report.fields, name, 1, 6);
                EXPECT_TRUE(r.report.fields->addField(parameter));
                return parameter;
            },
            [](EditedReport& r, const CString& from, const CString& to) -> CSCommand* {
                return new RDChangePromptVarNameCommand(r.report.document, from, to);
            },
            nullptr, nullptr, nullptr},
    };
    return rows;
}

// Takes the field out of the report and makes an equal one in its place, as
// the undo of a delete and the redo of a new field do.
RDFieldDefinitionInterface* remake(EditedReport& report, const NamedFieldFamily& family,
    RDFieldDefinitionInterface* field)
{
    const CString name = field->getName();
    const CString text = field->getFormulaText();
    EXPECT_TRUE(report.definition().getFieldManager()->deleteField(field));
    return family.make(report, name, text);
}

class NamedFieldCommandsTest : public ReportTest {};

TEST_F(NamedFieldCommandsTest, ARenamePerformsUndoesAndRedoesOnAFieldMadeAgain)
{
    for (const NamedFieldFamily& family : families()) {
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDFieldDefinitionInterface* field = family.make(report, u"Tax", u"");
        Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(family.rename(report, u"Tax", u"Duty")), Status::Ok);
        Bytes after = report.records();
        EXPECT_NE(after, before);
        EXPECT_EQ(field->getName(), CString(u"Duty"));

        field = remake(report, family, field);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(field->getName(), CString(u"Tax"));
        field = remake(report, family, field);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(field->getName(), CString(u"Duty"));
        EXPECT_EQ(fieldOf(report, family.kind, u"Tax"), nullptr);
    }
}

TEST_F(NamedFieldCommandsTest, ATextChangePerformsUndoesAndRedoesOnAFieldMadeAgain)
{
    for (const NamedFieldFamily& family : families()) {
        if (!family.text)
            continue;
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDFieldDefinitionInterface* field = family.make(report, u"Tax", u"0.2");
        Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(family.text(report, field, u"0.25")), Status::Ok);
        EXPECT_EQ(field->getFormulaText(), CString(u"0.25"));
        Bytes after = report.records();
        EXPECT_NE(after, before);

        field = remake(report, family, field);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(field->getFormulaText(), CString(u"0.2"));
        EXPECT_EQ(report.records(), before);
        field = remake(report, family, field);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(field->getFormulaText(), CString(u"0.25"));
        EXPECT_EQ(report.records(), after);
    }
}

// Every reference in the report's formulas follows a renamed field; undo
// gives every one of them back.
TEST_F(NamedFieldCommandsTest, ARenameRewritesTheReferencesAndUndoRestoresThem)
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
        const NamedFieldFamily* family = nullptr;
        for (const NamedFieldFamily& row : families())
            family = row.name == std::string(reference.family) ? &row : family;
        ASSERT_NE(family, nullptr);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        family->make(report, u"Tax", u"");
        RDFormulaFieldDefinition* user = report.report.addFormula(u"Net", reference.text);
        Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(family->rename(report, u"Tax", u"Duty")), Status::Ok);
        EXPECT_EQ(user->getFormulaText(), CString(reference.renamed));
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(user->getFormulaText(), CString(reference.text));
        EXPECT_EQ(report.records(), before);
    }
}

// A bad new name fails the command before anything changes, and the
// history stays empty.
TEST_F(NamedFieldCommandsTest, ABadNewNameFailsWithItsStatusAndChangesNothing)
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
    for (const NamedFieldFamily& family : families()) {
        for (const BadName& bad : names) {
            SCOPED_TRACE(std::string(family.name) + " to \"" + CString(bad.name).ToUtf8() + "\"");
            EditedReport report;
            RDReportDocument* document = report.report.document;
            family.make(report, u"Tax", u"");
            family.make(report, u"Other", u"");
            document->SetModifiedFlag(FALSE);
            Bytes before = report.records();
            report.view.heard.clear();
            EXPECT_EQ(document->executeCommand(family.rename(report, u"Tax", bad.name)), bad.status);
            EXPECT_EQ(report.records(), before);
            EXPECT_TRUE(report.view.heard.empty());
            EXPECT_FALSE(document->IsModified());
            EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
        }
    }
}

TEST_F(NamedFieldCommandsTest, ARenameOfAFieldTheReportDoesNotHaveIsNotSupported)
{
    for (const NamedFieldFamily& family : families()) {
        SCOPED_TRACE(family.name);
        EditedReport report;
        EXPECT_EQ(report.report.document->executeCommand(family.rename(report, u"Missing", u"Found")),
            Status::NotSupported);
    }
}

// The case of a name may change: the field itself is not another field
// that has the name.
TEST_F(NamedFieldCommandsTest, ARenameMayChangeTheCaseOfTheName)
{
    for (const NamedFieldFamily& family : families()) {
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDFieldDefinitionInterface* field = family.make(report, u"Tax", u"");
        ASSERT_EQ(report.report.document->executeCommand(family.rename(report, u"Tax", u"TAX")), Status::Ok);
        EXPECT_EQ(field->getName(), CString(u"TAX"));
    }
}

} // namespace

namespace {

// Names are compared by their folded forms, in every family alike: a name
// that differs from another only in case (full folding: "ß" is "ss") is
// taken, one that differs in width or accents is not.
TEST_F(NamedFieldCommandsTest, ANameIsTakenWhenItsFoldedFormIs)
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
    for (const NamedFieldFamily& family : families()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family.name) + " to \"" + CString(c.name).ToUtf8() + "\"");
            EditedReport report;
            family.make(report, u"Tax", u"");
            family.make(report, u"Straße", u"");
            family.make(report, u"σοφος", u"");
            EXPECT_EQ(report.report.document->executeCommand(family.rename(report, u"Tax", c.name)), c.status);
            // The field is found by any case of its name.
            EXPECT_EQ(report.report.document->executeCommand(family.rename(report, u"STRASSE", u"Road")), Status::Ok);
        }
    }
}

} // namespace

namespace {

// A new field is deleted by undo and made again by redo; a text edit made
// after it still reaches the field made again.
TEST_F(NamedFieldCommandsTest, ATextEditReachesTheFieldItsNewCommandMakesAgain)
{
    for (const NamedFieldFamily& family : families()) {
        if (!family.create || !family.text)
            continue;
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        Bytes start = report.records();
        ASSERT_EQ(document->executeCommand(family.create(report, u"Rate", u"0.2")), Status::Ok);
        RDFieldDefinitionInterface* made = fieldOf(report, family.kind, u"Rate");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getFormulaText(), CString(u"0.2"));
        Bytes withField = report.records();
        ASSERT_EQ(document->executeCommand(family.text(report, made, u"0.3")), Status::Ok);
        Bytes edited = report.records();

        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), withField);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(fieldOf(report, family.kind, u"Rate"), nullptr);
        EXPECT_EQ(report.records(), start);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        ASSERT_NE(fieldOf(report, family.kind, u"Rate"), nullptr);
        EXPECT_EQ(fieldOf(report, family.kind, u"Rate")->getFormulaText(), CString(u"0.2"));
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(fieldOf(report, family.kind, u"Rate")->getFormulaText(), CString(u"0.3"));
        EXPECT_EQ(report.records(), edited);
    }
}

// A deleted field comes back on undo with its text, and goes again on redo;
// the undo of a rename made before the delete reaches the field come back.
TEST_F(NamedFieldCommandsTest, ADeletedFieldComesBackOnUndoAndGoesOnRedo)
{
    for (const NamedFieldFamily& family : families()) {
        if (!family.remove)
            continue;
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        family.make(report, u"Rate", u"0.2");
        Bytes start = report.records();
        ASSERT_EQ(document->executeCommand(family.rename(report, u"Rate", u"Tariff")), Status::Ok);
        Bytes renamed = report.records();
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(family.remove(report, fieldOf(report, family.kind, u"Tariff"))),
            Status::Ok);
        EXPECT_EQ(fieldOf(report, family.kind, u"Tariff"), nullptr);
        EXPECT_FALSE(report.view.heard.empty()) << "the designer hosts hear of the delete";
        Bytes deleted = report.records();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_NE(fieldOf(report, family.kind, u"Tariff"), nullptr);
        EXPECT_EQ(fieldOf(report, family.kind, u"Tariff")->getFormulaText(), CString(u"0.2"));
        EXPECT_EQ(report.records(), renamed);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), deleted);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_NE(fieldOf(report, family.kind, u"Rate"), nullptr);
        EXPECT_EQ(report.records(), start);
    }
}

// A new field under a name its family has already fails before anything
// changes, as a delete of a field the report lacks does.
TEST_F(NamedFieldCommandsTest, ANewFieldOfATakenNameAndADeleteOfAMissingOneFail)
{
    for (const NamedFieldFamily& family : families()) {
        if (!family.create)
            continue;
        SCOPED_TRACE(family.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        family.make(report, u"Rate", u"1");
        RDFieldDefinitionInterface* loose = family.make(report, u"Gone", u"2");
        CSCommand* remove = family.remove(report, loose);
        ASSERT_TRUE(report.definition().getFieldManager()->deleteField(loose));
        document->SetModifiedFlag(FALSE);
        Bytes before = report.records();
        EXPECT_EQ(document->executeCommand(family.create(report, u"RATE", u"3")), RDNamedFieldCommand::NameTaken);
        EXPECT_EQ(document->executeCommand(family.create(report, u"", u"3")), RDNamedFieldCommand::EmptyName);
        EXPECT_EQ(document->executeCommand(remove), Status::NotSupported);
        EXPECT_EQ(report.records(), before);
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    }
}

} // namespace
