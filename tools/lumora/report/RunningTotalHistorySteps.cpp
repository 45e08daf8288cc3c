/*
 * Turns the words of a running-total or link step into one document command and hands it to
 * ExecuteHistoryCommand. A step whose words do not resolve returns before any command is executed.
 * New and edit share one reader for the field, the operation and the two conditions; the
 * conditions belong to the values struct until a command is built, which then takes them over. A
 * link step works across two documents: the parameter is looked up in the subreport's fields, the
 * linked field in the main report's.
 */
#include "tools/lumora/report/RunningTotalHistorySteps.h"

#include "commands/groups/RDChangeRunningTotalNameCommand.h"
#include "commands/groups/RDChangeSubreportLinkCommand.h"
#include "commands/groups/RDDeleteRunningTotalCommand.h"
#include "commands/groups/RDEditRunningTotalCommand.h"
#include "commands/groups/RDInsertRunningTotalFieldObjectCommand.h"
#include "commands/groups/RDNewRunningTotalCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <new>

namespace {

using Words = std::vector<std::string>;

struct RunningTotalOperationName {
    const char* name;
    // The codes are not consecutive (count is 6, distinct-count 9), so each word carries its own
    // code and the table position means nothing.
    int32_t operation;
};

// The summary operations a step names, with their codes.
constexpr RunningTotalOperationName kRunningTotalOperations[] = {
    {"sum", 0}, {"average", 1}, {"maximum", 4}, {"minimum", 5}, {"count", 6}, {"distinct-count", 9}};

// The whole word must match exactly, so Sum is not found. `operation` is written only on a match:
// maximum sets it to 4, an unknown word leaves it alone.
bool runningTotalOperation(const std::string& word, int32_t& operation)
{
    for (const RunningTotalOperationName& entry : kRunningTotalOperations) {
        if (word == entry.name) {
            operation = entry.operation;
            return true;
        }
    }
    return false;
}

// Null when the document has no definition or its field manager is of another class. A result that
// is not null therefore also shows that the definition exists, which the steps below rely on where
// they use it unchecked.
RDFieldManager* runningTotalFields(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The field {NAME} names in `fields`; none for another word or no field.
RDFieldDefinition* bracedField(RDFieldManager& fields, const std::string& word)
{
    // The shortest word accepted is one character in braces: {a} looks up a, while {} has no name
    // left and is turned away.
    if (word.size() < 3 || word.front() != '{' || word.back() != '}')
        return nullptr;
    RDFieldDefinition* field = nullptr;
    if (fields.findFieldByFormulaName(CString::FromUtf8(word.substr(1, word.size() - 2)), field) != 0) {
        // A miss is an ordinary answer here, so the lookup's error is cleared and the caller words
        // its own refusal.
        ClearCurrentError();
        return nullptr;
    }
    return field;
}

// The condition a word names, activated, or none for a word that names
// none (`valid` false).
std::unique_ptr<RDRTotalConditionRef> runningTotalCondition(RDReportDocument& document, RDFieldManager& fields,
    const std::string& word, bool& valid)
{
    // Turns false only for a word that names nothing. A null result with `valid` still true means
    // that the allocation failed.
    valid = true;
    std::unique_ptr<RDRTotalConditionRef> condition;
    if (word == "none") {
        condition.reset(new (std::nothrow) RDRTotalConditionRef(RDRTotalConditionRef::NoCondition, nullptr,
            static_cast<RDGroupAreaPair*>(nullptr), nullptr));
    } else if (word.rfind("group:", 0) == 0) {
        RDReportDefinition* definition = document.getReportDefinition();
        int32_t number = 0;
        // The prefix is six characters long: group:2 leaves 2, checked against the number of
        // groups. The script counts groups from 1 and the definition from 0, so group 2 is area
        // pair 1.
        valid = ReadHistoryNumber(word.substr(6), 1, definition->getNGroups(), number);
        if (valid)
            condition.reset(new (std::nothrow) RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr,
                definition->getGroupAreaPair(number - 1), nullptr));
    } else if (RDFieldDefinition* field = bracedField(fields, word)) {
        // A formula is a field as well, so it has to be recognised first; otherwise {@FORMULA}
        // would be taken as a change of field and not as a condition to test.
        if (auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(field))
            condition.reset(new (std::nothrow)
                    RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, formula));
        else
            condition.reset(new (std::nothrow)
                    RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, field, nullptr, nullptr));
    } else {
        valid = false;
    }
    if (condition)
        condition->activate();
    return condition;
}

// What new and edit read: the summarized field, the operation and the two
// conditions; false, with `problem` set, for words that name none.
struct RunningTotalStepValues {
    RDFieldDefinition* field = nullptr;
    int32_t operation = 0;
    // Both conditions are owned here until a command is built and release() hands them over. A
    // step refused before that frees them along with the struct.
    std::unique_ptr<RDRTotalConditionRef> evaluate;
    std::unique_ptr<RDRTotalConditionRef> reset;
};

// Words 2 to 5 mean the same for new and edit, which lets both use this reader. The caller must
// have checked the word count, as the words are indexed directly. The first word that fails sets
// `problem` and ends the reading.
bool readRunningTotalValues(RDReportDocument& document, RDFieldManager& fields, const Words& words,
    RunningTotalStepValues& values, std::string& problem)
{
    values.field = bracedField(fields, words[2]);
    if (!values.field) {
        problem = "the report has no field " + words[2];
        return false;
    }
    if (!runningTotalOperation(words[3], values.operation)) {
        problem = "the operation " + words[3] + " is none of sum, average, maximum, minimum, count, distinct-count";
        return false;
    }
    bool valid = false;
    values.evaluate = runningTotalCondition(document, fields, words[4], valid);
    if (valid)
        values.reset = runningTotalCondition(document, fields, words[5], valid);
    // When words[4] was the bad one, words[5] has not been read and `evaluate` is still null; that
    // decides which of the two the message quotes.
    if (!valid) {
        problem = "a condition is none, {FIELD}, {@FORMULA} or group:N, not " + (values.evaluate ? words[5] : words[4]);
        return false;
    }
    return true;
}

// Builds the command that makes the running total and, when a place is given, wraps it in a second
// command that also inserts the field object. Either way a single command is executed for the
// step.
uint32_t runNewRunningTotal(RDReportDocument& document, RDFieldManager& fields, const Words& words,
    HistoryStepOutcome& outcome, std::string& problem)
{
    RunningTotalStepValues values;
    if (!readRunningTotalValues(document, fields, words, values, problem))
        return ReportError(Status::NotSupported);
    RDSection* section = nullptr;
    RECT rectangle{};
    // Eleven words are the six of the plain form plus SECTION X Y WIDTH HEIGHT. With six,
    // `section` stays null, and that later selects the plain form.
    if (words.size() == 11) {
        int32_t place[4] = {};
        section = FindHistorySection(document, words[6]);
        for (size_t i = 0; i < 4; ++i) {
            // A bad number clears the section, so the single check after the loop covers the index
            // and all four measures.
            if (!ReadHistoryNumber(words[7 + i], 0, HistoryMaximumTwips, place[i]))
                section = nullptr;
        }
        if (!section)
            return RefuseHistoryStep(problem, "SECTION X Y WIDTH HEIGHT are an index of the report's sections and "
                                              "whole twips from 0 to 31680");
        // Width and height become the right and bottom edges: 100 200 300 50 gives left 100, top
        // 200, right 400, bottom 250.
        rectangle = RECT{place[0], place[1], place[0] + place[2], place[1] + place[3]};
    }
    // The command's field takes its references on the conditions.
    auto* made = new (std::nothrow) RDNewRunningTotalCommand(&document, CString::FromUtf8(words[1]), values.field,
        values.operation, nullptr, 0, values.evaluate.release(), values.reset.release(), 0);
    // A failed allocation is passed on as null, as in the other steps. The placed form wraps
    // `made`, so it is not attempted without it.
    if (!section || !made)
        return ExecuteHistoryCommand(document, made, outcome);
    LogicalFont* font = NewObjectFonts::getFont(document.getReportDefinition(), NewObjectFonts::FieldKind);
    if (!font) {
        // No other command has taken `made` over at this point, so it has to be freed here.
        delete made;
        return ReportError(Status::NotSupported);
    }
    LOGFONTW logFont{};
    font->getLogFont(logFont, false);
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDInsertRunningTotalFieldObjectCommand(&document, made, logFont, section, rectangle, 0,
            NewObjectFonts::getColour(NewObjectFonts::FieldKind)),
        outcome);
}

} // namespace

// Chooses by the first word and the word count together. A known action with the wrong number of
// words therefore falls through to the usage message at the end, just as an unknown action does.
uint32_t RunRunningTotalStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    RDFieldManager* fields = runningTotalFields(document);
    const std::string action = words.empty() ? std::string() : words[0];
    if (!fields)
        return ReportError(Status::NotSupported);
    if (action == "new" && (words.size() == 6 || words.size() == 11))
        return runNewRunningTotal(document, *fields, words, outcome, problem);
    if (action == "edit" && words.size() == 6) {
        // Only existence matters here, so that the refusal can name the missing total; the command
        // itself is given the name again.
        RDRunningTotalFieldDefinition* existing = fields->findRunningTotalField(CString::FromUtf8(words[1]));
        if (!existing)
            return RefuseHistoryStep(problem, "the report has no running total " + words[1]);
        RunningTotalStepValues values;
        if (!readRunningTotalValues(document, *fields, words, values, problem))
            return ReportError(Status::NotSupported);
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDEditRunningTotalCommand(&document, CString::FromUtf8(words[1]), values.field,
                values.operation, 0, 0, values.evaluate.release(), values.reset.release(), nullptr),
            outcome);
    }
    // Neither name is looked up beforehand; the step's result is whatever executing the command
    // returns.
    if (action == "rename" && words.size() == 3)
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDChangeRunningTotalNameCommand(&document, CString::FromUtf8(words[1]),
                CString::FromUtf8(words[2])),
            outcome);
    if (action == "delete" && words.size() == 2) {
        // This lookup has to precede the use count, which is read through the pointer it gives.
        RDRunningTotalFieldDefinition* existing = fields->findRunningTotalField(CString::FromUtf8(words[1]));
        if (!existing)
            return RefuseHistoryStep(problem, "the report has no running total " + words[1]);
        // Deleting what objects or formulas use would leave them without it.
        if (existing->getUseCount() != 0)
            return RefuseHistoryStep(problem, "the report uses the running total " + words[1] + "; it is not deleted");
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDDeleteRunningTotalCommand(&document, CString::FromUtf8(words[1])), outcome);
    }
    return RefuseHistoryStep(problem, std::string("running-total takes ") + RunningTotalStepOperands);
}

uint32_t RunLinkStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() != 3)
        return RefuseHistoryStep(problem, std::string("link takes ") + LinkStepOperands);
    // A dynamic_cast of null gives null, so an unknown name, an object of another kind and a
    // subreport without a document or field manager all end in the one refusal below.
    auto* subreport = dynamic_cast<RDSubreportObject*>(FindHistoryObject(document, words[0]));
    RDReportDocument* child = subreport ? subreport->getSubreportDocument() : nullptr;
    RDFieldManager* childFields = child ? runningTotalFields(*child) : nullptr;
    if (!childFields)
        return RefuseHistoryStep(problem, "the report has no subreport object " + words[0]);
    // The braces and the question mark are optional: {?Region}, ?Region and Region all look up
    // Region. The refusal still quotes the word as it was typed.
    std::string parameterName = words[1];
    if (parameterName.size() > 3 && parameterName.front() == '{' && parameterName.back() == '}')
        parameterName = parameterName.substr(1, parameterName.size() - 2);
    if (!parameterName.empty() && parameterName.front() == '?')
        parameterName.erase(0, 1);
    RDPromptingVarFieldDefinition* parameter
        = childFields->findPromptingVarFieldByName(CString::FromUtf8(parameterName));
    if (!parameter)
        return RefuseHistoryStep(problem, "the subreport " + words[0] + " has no parameter " + words[1]);
    // Stays null for the word none, and the command is then built without a main field, which is
    // how a link is removed.
    RDFieldDefinition* main = nullptr;
    if (words[2] != "none") {
        RDFieldManager* fields = runningTotalFields(document);
        main = fields ? bracedField(*fields, words[2]) : nullptr;
        if (!main)
            return RefuseHistoryStep(problem, "the report has no field " + words[2]);
    }
    // A changed link keeps the subreport field it selects by.
    RDFieldDefinitionInterface* selecting = nullptr;
    // Links are keyed by the parameter's number, not its name. The lookup takes the key by
    // address, so the number needs a variable of its own.
    const uint16_t linkId = parameter->getParameterNumber();
    if (const RDSubreportPromptingVarLinkObject* links = subreport->getLinkObject()) {
        // The old subreport field is carried over only when there is a main field to link to. For
        // none, or for a parameter that had no link, `selecting` stays null.
        if (const RDPromptingVarLinkItem* link = links->getLinks().find(&linkId))
            selecting = main ? link->getSubreportField() : nullptr;
    }
    return ExecuteHistoryCommand(document,
        new (std::nothrow)
            RDChangeSubreportLinkCommand(&document, parameter, main, selecting, child, nullptr, nullptr),
        outcome);
}
