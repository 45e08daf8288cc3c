/*
 * Sets one field's condition in a report's record selection formula and saves the result as
 * another file. runSelect opens the report, finds the field, makes sure there is a selection
 * formula, and starts the expert's run, whose context is where the formula is edited. conditionOf
 * turns the options into a FieldRange, ApplyFieldCondition puts it into the context, and commit
 * carries it to the document, which is saved last. A failure before the save ends the command with
 * 1 and skips the save.
 */
#include "tools/lumora/select/SelectCommand.h"

#include "designer/experts/ConditionValueText.h"
#include "designer/experts/SelectExpertRun.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>

namespace {

namespace Op = FieldRangeOperator;

// A condition option: its code and how many values it takes (-1: one or
// more).
struct ConditionOption {
    const char* name;
    // May be null only where `values` is 0: the message for a wrong number of values joins it to
    // text, and options without values never get there.
    const char* valueName;
    int32_t code;
    int values;
};

// Both the command's options and conditionOf work from this table, so a new condition takes one
// row here; the help text in SelectCommands is written by hand and has to be changed too. A new
// pattern or period code must also be one that isPatternCode or isPeriodCode recognises.
const ConditionOption ConditionOptions[] = {
    {"--any", nullptr, Op::AnyValue, 0},
    {"--equal", "VALUE", Op::EqualTo, 1},
    {"--not-equal", "VALUE", Op::NotEqualTo, 1},
    {"--less", "VALUE", Op::LessThan, 1},
    {"--less-or-equal", "VALUE", Op::LessOrEqual, 1},
    {"--greater", "VALUE", Op::GreaterThan, 1},
    {"--greater-or-equal", "VALUE", Op::GreaterOrEqual, 1},
    {"--between", "LOW HIGH", Op::Between, 2},
    {"--not-between", "LOW HIGH", Op::NotBetween, 2},
    {"--one-of", "VALUE...", Op::OneOf, -1},
    {"--none-of", "VALUE...", Op::NoneOf, -1},
    {"--period", "NAME", Op::InPeriod, 1},
    {"--not-in-period", "NAME", Op::NotInPeriod, 1},
    {"--true", nullptr, Op::IsTrue, 0},
    {"--false", nullptr, Op::IsFalse, 0},
    {"--like", "PATTERN...", Op::Like, -1},
    {"--not-like", "PATTERN...", Op::NotLike, -1},
    {"--starts-with", "TEXT...", Op::StartsWith, -1},
    {"--not-starts-with", "TEXT...", Op::NotStartsWith, -1},
};

constexpr const char* FieldOption = "--field";
constexpr const char* OutputOption = "--output";

std::vector<CommandOption> selectOptions()
{
    std::vector<CommandOption> options{{FieldOption, "NAME", false, true}};
    for (const ConditionOption& condition : ConditionOptions) {
        if (condition.values == 0)
            options.push_back({condition.name});
        else
            options.push_back({condition.name, condition.valueName, true, false, condition.values != 1});
    }
    options.push_back({OutputOption, "FILE", false, true});
    return options;
}

bool isPatternCode(int32_t code)
{
    // Counts on the pattern codes lying in one unbroken run from Like to StartsWithNoneOf; a code
    // of another kind numbered between them would have its values doubled.
    return code >= Op::Like && code <= Op::StartsWithNoneOf;
}

bool isPeriodCode(int32_t code)
{
    return code == Op::InPeriod || code == Op::NotInPeriod;
}

// The condition the options give; false, said, when they give none or
// several, the wrong number of values, or a value that is none of the
// field's type.
bool conditionOf(const CommandArguments& arguments, RDFieldDefinition& field, FieldRange& condition)
{
    const ConditionOption* chosen = nullptr;
    std::vector<std::string> texts;
    // The loop goes on after a match so that a second condition is noticed. The table's order, not
    // the command line's, decides which is named first: --less 5 --equal 3 is answered with "not
    // --equal and --less".
    for (const ConditionOption& option : ConditionOptions) {
        if (!arguments.has(option.name))
            continue;
        if (chosen) {
            ReportFailureText(std::string("give one condition, not ") + chosen->name + " and " + option.name,
                Status::NotSupported);
            return false;
        }
        chosen = &option;
        if (option.values == 0)
            continue;
        // An option given more than once adds up its values in the order given: --one-of A B
        // --one-of C gives A, B, C. By the same rule --equal 1 --equal 2 gives two texts and fails
        // the count below.
        const std::vector<std::pair<std::string, std::string>>& given = arguments.repeatedInOrder();
        for (size_t at = 0; at < given.size(); ++at) {
            if (given[at].first != option.name)
                continue;
            texts.push_back(given[at].second);
            for (const std::string& word : arguments.wordsAfter(at))
                texts.push_back(word);
        }
    }
    if (!chosen) {
        ReportFailureText("give a condition, such as --between LOW HIGH", Status::NotSupported);
        return false;
    }
    if ((chosen->values > 0 && texts.size() != static_cast<size_t>(chosen->values))
        || (chosen->values < 0 && texts.empty())) {
        ReportFailureText(std::string(chosen->name) + " takes " + chosen->valueName, Status::NotSupported);
        return false;
    }
    condition = FieldRange(&field, chosen->code);
    for (const std::string& text : texts) {
        FieldRangeValue value;
        const CString typed = CString::FromUtf8(text);
        // A period's name is kept as plain text; read as a value of the field's type, it would be
        // refused as no such value.
        if (isPeriodCode(chosen->code)) {
            value = FieldRangeValue::ofString(typed);
        } else {
            switch (ValueFromControlText(typed, field, value)) {
            case ConditionValueTextResult::Value:
                break;
            case ConditionValueTextResult::BadParameter:
                ReportFailureText(TerminalSafe(text) + " names no parameter of the report", Status::NotSupported);
                return false;
            case ConditionValueTextResult::NotParsed:
                ReportFailureText(
                    TerminalSafe(text) + " is no value of " + TerminalSafe(field.getFormulaForm().ToUtf8()),
                    Status::NotSupported);
                return false;
            }
        }
        // --like a* b* ends up as four values, a*, a*, b*, b*. Other conditions hold one value for
        // each text, so --between 5 10 holds 5, 10.
        condition.values().push_back(value);
        // A pattern is held as the pair (pattern, pattern).
        if (isPatternCode(chosen->code))
            condition.values().push_back(value);
    }
    return true;
}

// Gives null, with the current error cleared, when neither search finds the field, so that the
// caller prints its own message.
RDFieldDefinition* fieldNamed(RDReportDefinition& definition, const std::string& name)
{
    CString formulaName = CString::FromUtf8(name);
    // Braces are optional: "{orders.freight}", 16 characters, becomes the 14 of "orders.freight".
    // The length test also keeps an empty name from being indexed.
    if (formulaName.GetLength() > 1 && formulaName[0] == u'{' && formulaName[formulaName.GetLength() - 1] == u'}')
        formulaName = formulaName.Mid(1, formulaName.GetLength() - 2);
    if (RDFieldDefinitionInterface* found = FindFieldByFormulaName(definition.getFieldManager(), formulaName))
        return found->asFieldDefinition();
    // A column of the report's database that no object uses yet.
    auto* fields = static_cast<RDFieldManager*>(definition.getFieldManager());
    RDFieldDefinition* column = nullptr;
    // May add a field definition to the open document; that reaches a file only if the command
    // gets as far as saving.
    if (!fields || fields->findOrCreateDatabaseFieldByName(formulaName, column) != 0) {
        ClearCurrentError();
        return nullptr;
    }
    return column;
}

// The report's record selection formula, made when it has none.
RDFieldDefinitionInterface* recordSelection(RDReportDefinition& definition)
{
    constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
    if (RDFieldDefinitionInterface* formula = definition.getSelectionFormula(RecordSelection))
        return formula;
    auto* fields = static_cast<RDFieldManager*>(definition.getFieldManager());
    RDFormulaFieldDefinition* made = nullptr;
    if (!fields || fields->createFormulaField(CString(u"Record Selection"), made, RecordSelection) != 0) {
        ClearCurrentError();
        return nullptr;
    }
    // Without this the new formula would be among the report's fields but would not be its record
    // selection.
    definition.setSelectionFormula(RecordSelection, made);
    return made;
}

// The current error's message, or the status's own text.
void reportRefusal(uint32_t status)
{
    // The message is read before the error is cleared; with no error, or one without text, the
    // status supplies the words.
    const CSErrorInfoRef chain = GetCurrentError();
    CString text;
    if (chain.get()) {
        const uint32_t shownCode = GetErrorMessage(chain, text);
        (void)shownCode;
    }
    if (text.IsEmpty())
        text = FormatErrorMessage(status, CString());
    ReportFailureText("the condition was refused: " + TerminalSafeMessage(text.ToUtf8()), status);
    ClearCurrentError();
}

int runSelect(const CommandArguments& arguments)
{
    const std::string& reportFile = arguments.operand(0);
    const std::string output = arguments.value(OutputOption);
    // Declared before the document, and so destroyed after it.
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(reportFile), CSDoc::OpenReadOnlyDenyWrite,
            FALSE)) {
        ReportOpenFailure(reportFile, status);
        return 1;
    }
    if (!CheckOutputIsNoDatabaseOf(*document))
        return 1;
    RDReportDefinition& definition = *document->getReportDefinition();
    RDFieldDefinition* field = fieldNamed(definition, arguments.value(FieldOption));
    if (!field) {
        ReportFailureText("the report has no field " + TerminalSafe(arguments.value(FieldOption)),
            Status::NotSupported);
        return 1;
    }
    // Asked for before the run starts; the pointer is kept to print the formula's text after the
    // commit.
    RDFieldDefinitionInterface* formula = recordSelection(definition);
    if (!formula) {
        ReportFailureText("the report's record selection cannot be made", Status::MemoryFull);
        return 1;
    }
    SelectExpertRun run(*document);
    if (const uint32_t status = run.start()) {
        reportRefusal(status);
        return 1;
    }
    SelectionFormulaContext& context = run.context(SelectExpertRun::RecordFormula);
    // reportRefusal prints the fault from the current error, so the context is not to show it
    // itself.
    context.showErrors = false;
    if (!IsSelectableFieldFor(context, field)) {
        ReportFailureText(TerminalSafe(field->getFormulaForm().ToUtf8()) + " cannot have a record selection condition",
            Status::NotSupported);
        return 1;
    }
    FieldRange condition;
    if (!conditionOf(arguments, *field, condition))
        return 1;
    // Only the flag matters here; the condition found is not used. The check comes before
    // ApplyFieldCondition, which takes the field's terms out: replacing a term such as
    // {orders.freight} > {orders.tax} would also lose what it says of the second field.
    FieldRange current;
    bool only = true;
    ConditionForField(context, field, current, only);
    if (!only) {
        ReportFailureText(TerminalSafe(field->getFormulaForm().ToUtf8())
                + "'s terms name other fields too: only the formula text can change them",
            Status::NotSupported);
        return 1;
    }
    if (!ApplyFieldCondition(context, condition)) {
        reportRefusal(Status::NotSupported);
        return 1;
    }
    // The change reaches the report through its history, as the expert's OK.
    int commands = 0;
    if (const uint32_t status = run.commit(commands)) {
        reportRefusal(status);
        return 1;
    }
    if (!document->OnSaveDocument(CString::FromUtf8(output))) {
        ReportWriteFailure(output, document->getLastOpenOrSaveStatus());
        return 1;
    }
    std::fputs("record selection: ", stdout);
    WriteTerminalSafe(stdout, formula->getFormulaText().ToUtf8());
    std::fputs("\nsaved ", stdout);
    WriteTerminalSafe(stdout, output);
    std::fputc('\n', stdout);
    // Text lost to a closed pipe or a full disk may show only at the flush; the exit code is then
    // 1 although the report is saved already.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& SelectCommands()
{
    // Built on the first call and kept, so the reference stays good for later callers. Operand 0,
    // named as an input beside the output option, is the REPORT that runSelect opens; the two must
    // go on agreeing.
    static const std::vector<HostCommand> commands = {
        {"select", "REPORT", selectOptions(),
            "Gives the field NAME (as a formula names it, \"{orders.freight}\") one condition in the report's record "
            "selection formula, as the select expert does: the field's terms are taken out, every other term is "
            "kept as it stands, and the condition is written last, joined by \"and\". The condition is one of "
            "--any (no condition), --equal, --not-equal, --less, --less-or-equal, --greater, --greater-or-equal "
            "VALUE, --between and --not-between LOW HIGH, --one-of and --none-of VALUE..., --period and "
            "--not-in-period NAME, --true, --false, --like, --not-like PATTERN..., --starts-with and "
            "--not-starts-with TEXT.... A value is read as the field's type, or is a parameter reference "
            "\"{?name}\" of a parameter the report has; any other value is refused. The change is one edit of the "
            "report's history; the edited report is written as FILE, never to REPORT.",
            runSelect, CommandOutput{.option = OutputOption, .inputs = {0}}},
    };
    return commands;
}
