#include "tools/lumora/data/ParameterCommands.h"

#include "data/parameters/DSParameterPromptDialog.h"
#include "data/parameters/DSReportParameters.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/ValueBuffers.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ParameterDefinitionsListing.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Value = DSPromptingVarValue::Value;

RDFieldManager* fieldsOf(const RDReportDocument* document)
{
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    return manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)) ? static_cast<RDFieldManager*>(manager)
                                                                        : nullptr;
}

// The documents in the order they are shown: the report, then its
// subreports.
std::vector<RDReportDocument*> documentsOf(RDReportDocument& main)
{
    std::vector<RDReportDocument*> documents{&main};
    for (int32_t index = 0; index < main.getSubDocumentCount(); ++index) {
        if (RDReportDocument* sub = main.getSubDocument(index))
            documents.push_back(sub);
    }
    return documents;
}

std::string documentTitle(const RDReportDocument& document)
{
    if (document.isTopLevel())
        return "report";
    return "subreport " + TerminalSafe(document.getSubreportName().ToUtf8());
}

std::string valueText(const Value& value, int32_t type)
{
    if (value.isNull)
        return "(null)";
    std::vector<uint8_t> raw;
    CString text;
    bool made = false;
    if (FieldValueToBuffer(value, type, raw) != 0 || FormatValueText(type, raw.data(), text, made) != 0 || !made) {
        ClearCurrentError();
        return "?";
    }
    return TerminalSafe(text.ToUtf8());
}

std::string valuesText(const DSPromptingVarValue& parameter)
{
    const RDPromptingVarFieldDefinition* field = parameter.getFieldDefinition();
    const int32_t type = field ? field->getValueType() : 0;
    if (!parameter.hasValue())
        return "(no value)";
    if (parameter.isNullValue() || (parameter.getNumberOfValues() == 0 && parameter.getNumberOfRanges() == 0))
        return "(null)";
    std::string text;
    for (int32_t index = 0; index < parameter.getNumberOfValues(); ++index) {
        if (!text.empty())
            text += ", ";
        text += valueText(*parameter.getNthDiscreteValue(index), type);
    }
    for (int32_t index = 0; index < parameter.getNumberOfRanges(); ++index) {
        const Value* start = nullptr;
        const Value* end = nullptr;
        uint8_t flags = 0;
        parameter.getNthRange(index, start, end, flags);
        if (!text.empty())
            text += ", ";
        text += (flags & DSPromptingVarValue::IncludeLowerBound) ? "[" : "(";
        text += start ? valueText(*start, type) : "";
        text += " .. ";
        text += end ? valueText(*end, type) : "";
        text += (flags & DSPromptingVarValue::IncludeUpperBound) ? "]" : ")";
    }
    return text;
}

std::string kindText(const RDPromptingVarFieldDefinition& field)
{
    std::string kind = field.getRange() ? "range" : field.getDiscreteAndRange() ? "discrete and range" : "discrete";
    if (field.getEnableMultipleValues())
        kind += ", multiple";
    if (field.getEnableNullValue())
        kind += ", null allowed";
    if (DSPromptingVarValue::isProcedureParameter(&field))
        kind += ", procedure";
    return kind;
}

// The parameter fields of `document` that a run asks about.
std::vector<RDPromptingVarFieldDefinition*> parametersOf(const RDReportDocument& document)
{
    std::vector<RDPromptingVarFieldDefinition*> fields;
    if (const RDFieldManager* manager = fieldsOf(&document)) {
        const int32_t count = manager->getNPromptingVarFields(true, true);
        for (int32_t index = 0; index < count; ++index) {
            if (RDPromptingVarFieldDefinition* field = manager->getPromptingVarField(index, true, true))
                fields.push_back(field);
        }
    }
    return fields;
}

// The first parameter field of the report or its subreports named `name`
// (with or without its "?").
RDPromptingVarFieldDefinition* findParameterField(const std::vector<RDReportDocument*>& documents, CString name)
{
    if (name.GetLength() > 0 && name.GetString()[0] == u'?')
        name = CString(name.GetString() + 1);
    for (const RDReportDocument* document : documents) {
        for (RDPromptingVarFieldDefinition* field : parametersOf(*document)) {
            if (field->getName().CompareNoCase(name) == 0)
                return field;
        }
    }
    return nullptr;
}

// What the headless rule was asked, and which document each parameter
// belongs to, printed before the rule answers.
class PrintingPromptDialog : public IDSParameterPromptDialog {
public:
    PrintingPromptDialog(HeadlessParameterPromptDialog& answering, const DSReportParameters& sets)
        : m_answering(answering), m_sets(sets), m_previous(SetParameterPromptDialog(this))
    {
    }
    ~PrintingPromptDialog() override { SetParameterPromptDialog(m_previous); }
    PrintingPromptDialog(const PrintingPromptDialog&) = delete;
    PrintingPromptDialog& operator=(const PrintingPromptDialog&) = delete;

    bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) override
    {
        asked = true;
        std::printf("a run asks for:\n");
        for (const DSPromptingVarValue* parameter : parameters) {
            const RDReportDocument* owner = nullptr;
            for (int32_t index = 0; index < m_sets.getNumberOfSets(); ++index) {
                const DSDataSourceParameters* set = m_sets.getSet(index);
                for (int32_t at = 0; at < set->getNumberOfParameters(false, false); ++at) {
                    if (set->getParameter(at, false, false) == parameter)
                        owner = set->getDocument();
                }
            }
            std::printf("  %s: %s\n", owner ? documentTitle(*owner).c_str() : "?",
                TerminalSafe(parameter->getParameterFieldName().ToUtf8()).c_str());
        }
        const bool accepted = m_answering.promptForValues(document, parameters, isMainPrompt, previous);
        for (const HeadlessParameterPromptDialog::Asked& entry : m_answering.asked().back()) {
            if (entry.source == HeadlessParameterPromptDialog::Source::None)
                std::printf("  %s has no value given, remembered or default\n",
                    TerminalSafe(entry.name.ToUtf8()).c_str());
        }
        return accepted;
    }

    bool asked = false;

private:
    HeadlessParameterPromptDialog& m_answering;
    const DSReportParameters& m_sets;
    IDSParameterPromptDialog* m_previous;
};

// Reads "NAME=VALUE" into the answers; "LOW..HIGH" for a parameter that
// takes ranges. False, with the problem, for anything else.
bool supplyAnswer(const std::string& given, const std::vector<RDReportDocument*>& documents,
    std::vector<std::pair<CString, HeadlessParameterPromptDialog::Supplied>>& answers, std::string& problem)
{
    const size_t equals = given.find('=');
    if (equals == std::string::npos || equals == 0) {
        problem = "--param needs NAME=VALUE, not '" + TerminalSafe(given) + "'";
        return false;
    }
    const CString name = CString::FromUtf8(given.substr(0, equals));
    RDPromptingVarFieldDefinition* field = findParameterField(documents, name);
    if (!field) {
        problem = "the report has no parameter '" + TerminalSafe(given.substr(0, equals)) + "'";
        return false;
    }
    const std::string text = given.substr(equals + 1);
    const bool ranges = DSPromptingVarValue::fieldTakesRanges(field);
    std::vector<std::string> parts{text};
    const size_t dots = text.find("..");
    if (ranges && dots != std::string::npos)
        parts = {text.substr(0, dots), text.substr(dots + 2)};
    else if (ranges)
        parts = {text, text};
    HeadlessParameterPromptDialog::Supplied* answer = nullptr;
    for (auto& [held, supplied] : answers) {
        if (held.CompareNoCase(field->getName()) == 0)
            answer = &supplied;
    }
    if (!answer) {
        answers.emplace_back(field->getName(), HeadlessParameterPromptDialog::Supplied{{}, ranges});
        answer = &answers.back().second;
    }
    for (const std::string& part : parts) {
        void* parsed = nullptr;
        const uint32_t status = ParseValueText(field->getValueType(), CString::FromUtf8(part), parsed);
        if (status != 0 || !parsed) {
            FreeValueBuffer(parsed);
            ClearCurrentError();
            problem = "'" + TerminalSafe(part) + "' is no " + ParameterValueTypeName(field->getValueType())
                + " value for " + TerminalSafe(field->getName().ToUtf8());
            return false;
        }
        answer->values.push_back(FieldValueFromBuffer(static_cast<const uint8_t*>(parsed), field->getValueType()));
        FreeValueBuffer(parsed);
    }
    return true;
}

void printSets(const std::vector<RDReportDocument*>& documents)
{
    std::printf("parameter sets: %zu\n", documents.size());
    for (const RDReportDocument* document : documents) {
        const std::vector<RDPromptingVarFieldDefinition*> fields = parametersOf(*document);
        std::printf("  %s: %zu parameter%s\n", documentTitle(*document).c_str(), fields.size(),
            fields.size() == 1 ? "" : "s");
        for (const RDPromptingVarFieldDefinition* field : fields) {
            std::string defaults;
            for (const Value& value : field->getDefaultValues())
                defaults += (defaults.empty() ? "" : ", ") + valueText(value, field->getValueType());
            std::printf("    %s: %s, %s%s%s\n", TerminalSafe(field->getName().ToUtf8()).c_str(),
                ParameterValueTypeName(field->getValueType()).c_str(), kindText(*field).c_str(),
                defaults.empty() ? "" : "; defaults ", defaults.c_str());
        }
    }
}

void printValues(const std::vector<RDReportDocument*>& documents, const DSReportParameters& sets)
{
    std::printf("values:\n");
    for (const RDReportDocument* document : documents) {
        const DSDataSourceParameters* set = sets.find(document);
        std::printf("  %s: %s\n", documentTitle(*document).c_str(),
            set && set->hasValidValues(true, document->isTopLevel()) ? "valid" : "not valid");
        if (!set)
            continue;
        for (const RDPromptingVarFieldDefinition* field : parametersOf(*document)) {
            const DSPromptingVarValue* parameter = set->findParameter(field->getNumber());
            std::printf("    %s = %s\n", TerminalSafe(field->getName().ToUtf8()).c_str(),
                parameter ? valuesText(*parameter).c_str() : "(no value)");
        }
    }
    std::printf("all values: %s\n", sets.hasAllValues(true) ? "yes" : "no");
}

} // namespace

bool SupplyParameterAnswers(RDReportDocument& document, const std::vector<std::string>& given,
    HeadlessParameterPromptDialog& answering, std::string& problem)
{
    const std::vector<RDReportDocument*> documents = documentsOf(document);
    std::vector<std::pair<CString, HeadlessParameterPromptDialog::Supplied>> answers;
    for (const std::string& one : given) {
        if (!supplyAnswer(one, documents, answers, problem))
            return false;
    }
    for (auto& [name, supplied] : answers)
        answering.supply(name, std::move(supplied));
    return true;
}

namespace {

int params(const CommandArguments& arguments)
{
    const std::string file = arguments.operand(0);
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    const uint32_t opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE);
    if (opened != 0) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    if (!fieldsOf(document.get())) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(file).c_str());
        return 1;
    }
    if (arguments.has("--definitions")) {
        if (!arguments.values("--param").empty())
            return ReportUsageError("--definitions takes no --param");
        return ListParameterDefinitions(*document, file);
    }
    const std::vector<RDReportDocument*> documents = documentsOf(*document);
    HeadlessParameterPromptDialog answering;
    std::string problem;
    if (!SupplyParameterAnswers(*document, arguments.values("--param"), answering, problem))
        return ReportUsageError(problem);

    printSets(documents);
    DSReportParameters sets(document.get());
    uint32_t status = 0;
    {
        PrintingPromptDialog dialog(answering, sets);
        status = sets.promptForValues(true, false, nullptr, nullptr);
        if (!dialog.asked)
            std::printf("a run asks for nothing\n");
    }
    if (status == Status::UserCancelled) {
        ClearCurrentError();
        std::printf("answer: cancelled\n");
    } else if (status != 0) {
        ReportHostFailure(file, status);
        return 1;
    } else {
        std::printf("answer: accepted\n");
    }
    printValues(documents, sets);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& ParameterCommands()
{
    static const std::vector<HostCommand> commands = {
        {"params", "REPORT", {{"--param", "NAME=VALUE", true}, {"--definitions"}},
            "Print the parameter sets of the report REPORT and its subreports with their parameters, what a run "
            "would ask for, and the values and their validity after the answers given: each --param gives a "
            "parameter (named with or without its ?) a value, several give several values, and LOW..HIGH gives "
            "a range parameter a range. A parameter without an answer takes its remembered or default values; "
            "one that has none cancels the prompt. With --definitions, print instead every parameter field of "
            "the report and its subreports as an automation host reads it through ParameterFields: its name, "
            "value type, prompt text, kinds of value, default values and range limit.",
            params},
    };
    return commands;
}
