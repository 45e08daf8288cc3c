/*
 * Answers a report's parameter prompts without a person at the dialog, in two ways that share the
 * range splitting helper. One turns the stored answers into a script of picks, clicks and typing,
 * and runs the real dialog with that script as its event source. The other leaves the dialog out
 * and drives its model directly, parameter by parameter, with lines read from a stream. For the
 * first, the answers must be read before the prompt runs, since the script is built from them.
 */
#include "tools/lumora/data/PromptRun.h"

#include "designer/database/PromptForParameterValues.h"
#include "designer/database/VEnterPromptingVarValueDialog.h"
#include "designer/database/VEnterPromptingVarValueModel.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tools/lumora/host/TerminalText.h"

#include <algorithm>
#include <sstream>

namespace {

using Dialog = VEnterPromptingVarValueDialog;

// The steps that replace the text of an entry control.
std::string promptReplaceText(int id, const std::string& text)
{
    // Home and then Shift+End select the old text, so the typing replaces it. The script has one
    // step a line, which holds because an answer's text comes from a single line of the file.
    return "click " + std::to_string(id) + "\nkey Home\nkey Shift+End\ntype " + text + "\n";
}

const RDPromptingVarFieldDefinition* promptFieldNamed(const std::vector<DSPromptingVarValue*>& parameters,
    const std::string& name)
{
    // Names compare without regard to case and the first match wins. Null entries and fields whose
    // prompting word is 1 are passed over, so an answer naming one of these finds nothing.
    for (const DSPromptingVarValue* parameter : parameters) {
        const RDPromptingVarFieldDefinition* field = parameter ? parameter->getFieldDefinition() : nullptr;
        if (field && field->getPromptingWord() != 1 && field->getName().CompareNoCase(CString::FromUtf8(name)) == 0)
            return field;
    }
    return nullptr;
}

// The texts of a range answer "LOW..HIGH", or the value twice.
void promptRangeTexts(const std::string& value, std::string& start, std::string& end)
{
    // Only the first ".." splits: "10..20" gives "10" and "20", "5" gives "5" twice, and "5.."
    // gives "5" and an empty end.
    const size_t dots = value.find("..");
    start = dots == std::string::npos ? value : value.substr(0, dots);
    end = dots == std::string::npos ? value : value.substr(dots + 2);
}

} // namespace

bool AnswersParameterPrompt::readAnswers(const std::string& text, std::string& error)
{
    return ReadPromptAnswers(text, m_answers, error);
}

bool AnswersParameterPrompt::promptForValues(RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, bool isMainPrompt, const DSReportParameters* previous)
{
    // The list's entries name the parameters as the dialog lists them.
    const VEnterPromptingVarValueModel listed(document, parameters, GetCurrentDateNumber(), GetCurrentTimeSeconds());
    // The steps follow the order of the answers, not of the list; an answer that matches no
    // parameter or no list entry adds none and is no error.
    std::string steps;
    for (const PromptAnswer& answer : m_answers) {
        const RDPromptingVarFieldDefinition* field = promptFieldNamed(parameters, answer.name);
        if (!field)
            continue;
        const CString name = field->getName();
        // An entry is the bare name or the name followed by " (": for "Region", "Region (Sales)"
        // matches and "Region2" does not. The entry's full text goes into the pick step.
        const auto entry = std::find_if(listed.entries().begin(), listed.entries().end(), [&](const CString& text) {
            return text == name || (text.GetLength() > name.GetLength() && text.Left(name.GetLength() + 2) == name + u" (");
        });
        if (entry == listed.entries().end())
            continue;
        steps += "pick " + std::to_string(Dialog::ParameterList) + " " + entry->ToUtf8() + "\n";
        const bool dropDown = !field->getDefaultValues().empty()
            || field->getValueType() == RDFieldDefinitionInterface::BooleanType;
        // Both id arrays share one layout: the discrete entry at 0, the range's start at 1 and its
        // end at 2. Default values or a Boolean type select the drop-down set.
        const std::array<int, 3>& ids = dropDown ? Dialog::DropDowns : Dialog::Edits;
        // A Boolean is picked from its list, where the other kinds have their text typed. A field
        // taking both kinds is treated as a range only when the answer holds "..", while a pure
        // range field given "5" gets 5 at both ends.
        if (field->getValueType() == RDFieldDefinitionInterface::BooleanType) {
            steps += "pick " + std::to_string(ids[0]) + " " + answer.value + "\n";
        } else if (field->getDiscreteOrRangeKind() == RDPromptingVarFieldDefinition::RangeKind
            || (field->getDiscreteOrRangeKind() == RDPromptingVarFieldDefinition::DiscreteAndRangeKind
                && answer.value.find("..") != std::string::npos)) {
            std::string start, end;
            promptRangeTexts(answer.value, start, end);
            steps += promptReplaceText(ids[1], start) + promptReplaceText(ids[2], end);
        } else {
            steps += promptReplaceText(ids[0], answer.value);
        }
    }
    steps += "click " + std::to_string(IDOK) + "\n";
    // The dialog runs on the module's own templates, its input the driver's steps.
    InputDriver driver;
    std::istringstream script(steps);
    std::string problem;
    // A script the driver refuses ends the prompt here, before the resource handle and event
    // source are replaced, so there is nothing to restore.
    if (!driver.readScript(script, problem))
        return false;
    InstallStandardControls();
    HINSTANCE previousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(ModuleInstanceHandle());
    // The driver is a local object, so the previous source has to be back in place before this
    // method returns. Both globals are restored ahead of looking at the dialog's result, whether
    // it was accepted or cancelled.
    EventSource* previousSource = SetEventSource(&driver);
    const int32_t answered = PromptForParameterValues(nullptr, document, parameters, isMainPrompt ? 1 : 0, previous);
    SetEventSource(previousSource);
    AfxSetResourceHandle(previousResources);
    return answered == 1;
}

bool TerminalParameterPrompt::readLine(std::string& line)
{
    // A last line without a newline still counts: "abc" at the end of the input gives true, and
    // the next call gives false. An empty line that ends in a newline gives true with empty text,
    // which keeps "no change" apart from "no more input".
    line.clear();
    for (int ch = std::fgetc(m_in); ch != EOF; ch = std::fgetc(m_in)) {
        if (ch == '\n')
            return true;
        if (ch != '\r')
            line += static_cast<char>(ch);
    }
    return !line.empty();
}

bool TerminalParameterPrompt::promptForValues(RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, bool, const DSReportParameters*)
{
    // The values are edited in the model and reach the caller's parameters through copyBack, which
    // runs only once ok has accepted them; a cancelled prompt returns before it.
    VEnterPromptingVarValueModel model(document, parameters, GetCurrentDateNumber(), GetCurrentTimeSeconds());
    if (!model.allCopiesMade())
        return false;
    VParameterValuePanel::Failure failure;
    // The index moves on only at the end of the body, so a refused value asks the same parameter
    // again.
    for (int32_t index = 0; index < static_cast<int32_t>(model.entries().size());) {
        if (!model.select(index, failure)) {
            std::fprintf(m_out, "%s\n", TerminalSafe(failure.text.ToUtf8()).c_str());
            // When the model refuses to move, the question goes back to the parameter it still has
            // selected.
            index = model.getSelection();
        }
        VParameterValuePanel& panel = model.panel();
        if (!panel.field())
            break;
        const CString prompt = panel.promptText();
        // The bracketed text is the panel's present value: the discrete entry if the panel has
        // one, otherwise the start of the range.
        std::fprintf(m_out, "%s%s%s [%s]: ", TerminalSafe(model.entries()[static_cast<size_t>(index)].ToUtf8()).c_str(),
            prompt.IsEmpty() ? "" : ", ", TerminalSafe(prompt.ToUtf8()).c_str(),
            TerminalSafe(panel.positionText(panel.layout().discrete ? 0 : 1).ToUtf8()).c_str());
        std::fflush(m_out);
        std::string line;
        if (!readLine(line))
            return false;
        if (!line.empty()) {
            // With both kinds on offer, ".." decides: "1..5" is a range and "7" a discrete value.
            // A panel without ranges takes "1..5" whole as its discrete text. The positions of the
            // kind not chosen are emptied, so that no earlier text is committed along with the new
            // one.
            if (panel.layout().discrete && (line.find("..") == std::string::npos || !panel.layout().range)) {
                panel.setEntryText(VParameterValuePanel::DiscretePosition, CString::FromUtf8(line));
                panel.setEntryText(VParameterValuePanel::StartPosition, CString());
                panel.setEntryText(VParameterValuePanel::EndPosition, CString());
            } else {
                std::string start, end;
                promptRangeTexts(line, start, end);
                panel.setEntryText(VParameterValuePanel::DiscretePosition, CString());
                panel.setEntryText(VParameterValuePanel::StartPosition, CString::FromUtf8(start));
                panel.setEntryText(VParameterValuePanel::EndPosition, CString::FromUtf8(end));
            }
            if (!panel.commit(failure)) {
                std::fprintf(m_out, "%s\n", TerminalSafe(failure.text.ToUtf8()).c_str());
                continue;
            }
        }
        ++index;
    }
    // The model checks its values as a whole here; a refusal at this point ends the prompt instead
    // of asking again.
    if (!model.ok(failure)) {
        std::fprintf(m_out, "%s\n", TerminalSafe(failure.text.ToUtf8()).c_str());
        return false;
    }
    model.copyBack(parameters);
    return true;
}
