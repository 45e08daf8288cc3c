/*
 * Answers parameter prompts without a user and holds the one dialog the program currently prompts
 * through. The headless dialog settles each parameter from an answer supplied beforehand by name,
 * else from what it already holds, else from the previous run's values, else from the field's
 * defaults. It records where each value came from and refuses the prompt if any parameter ends
 * with none. Answers must be supplied before the prompt and are not used up by it.
 */
#include "data/parameters/DSParameterPromptDialog.h"

#include "data/parameters/DSReportParameters.h"
#include "report/document/RDReportDocument.h"

namespace {

IDSParameterPromptDialog* installedDialog = nullptr;

using Source = HeadlessParameterPromptDialog::Source;

// The values a parameter starts from when nothing was supplied for it.
Source takeRememberedOrDefault(DSPromptingVarValue& parameter, const DSPromptingVarValue* earlier)
{
    if (parameter.getNumberOfValues() > 0 || parameter.getNumberOfRanges() > 0 || parameter.isNullValue())
        return Source::Held;
    if (earlier && earlier->hasValue()) {
        // The parameter's own field is put back after the copy, so it stays tied to the current
        // field and not to that of the earlier parameter.
        RDPromptingVarFieldDefinition* own = parameter.getFieldDefinition();
        if (parameter.copyFrom(*earlier) == 0) {
            parameter.setFieldDefinition(own);
            return Source::Previous;
        }
    }
    const RDPromptingVarFieldDefinition* field = parameter.getFieldDefinition();
    if (!field || field->getDefaultValues().empty())
        return Source::None;
    parameter.clearValues();
    for (const DSPromptingVarValue::Value& value : field->getDefaultValues()) {
        if (parameter.addValue(value.isNull ? nullptr : &value) != 0)
            return Source::None;
        // A single-value field takes its first default only: of 10, 20 and 30 it gets 10, while a
        // multiple-value field gets all three.
        if (!field->allowsMultipleValues())
            break;
    }
    return Source::Default;
}

} // namespace

// Names are compared without case, so supplying "Region" and then "REGION" leaves one entry, with
// the later answer under the first spelling.
void HeadlessParameterPromptDialog::supply(const CString& name, Supplied answer)
{
    for (auto& [held, supplied] : m_supplied) {
        if (held.CompareNoCase(name) == 0) {
            supplied = std::move(answer);
            return;
        }
    }
    m_supplied.emplace_back(name, std::move(answer));
}

const HeadlessParameterPromptDialog::Supplied* HeadlessParameterPromptDialog::findSupplied(const CString& name) const
{
    for (const auto& [held, supplied] : m_supplied) {
        if (held.CompareNoCase(name) == 0)
            return &supplied;
    }
    return nullptr;
}

bool HeadlessParameterPromptDialog::promptForValues(RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, bool, const DSReportParameters* previous)
{
    const DSDataSourceParameters* before = previous ? previous->find(document) : nullptr;
    std::vector<Asked> asked;
    bool accepted = true;
    // Goes on after a parameter without a value, so the record covers the whole prompt even when
    // it is refused.
    for (DSPromptingVarValue* parameter : parameters) {
        const RDPromptingVarFieldDefinition* field = parameter->getFieldDefinition();
        Asked entry;
        entry.name = field ? field->getName() : CString();
        // Such a parameter is left untouched and counts as held, even if an answer was supplied
        // under its name.
        if (field && field->getPromptingWord() == 1) {
            entry.source = Source::Held;
            asked.push_back(entry);
            continue;
        }
        const Supplied* supplied = findSupplied(entry.name);
        if (supplied) {
            parameter->clearValues();
            bool fits = true;
            if (supplied->ranges) {
                // Values are taken in pairs as lower and upper bound, both included: 1, 5, 10, 20
                // gives the ranges 1 to 5 and 10 to 20.
                for (size_t index = 0; fits && index + 1 < supplied->values.size(); index += 2)
                    fits = parameter->addRange(&supplied->values[index], &supplied->values[index + 1],
                               DSPromptingVarValue::IncludeLowerBound | DSPromptingVarValue::IncludeUpperBound)
                        == 0;
            } else if (supplied->values.empty()) {
                // An empty answer is a deliberate null, distinct from no answer at all, which
                // falls through to earlier values and defaults.
                fits = parameter->setValue(nullptr) == 0;
            } else {
                for (const Value& value : supplied->values) {
                    fits = parameter->addValue(value.isNull ? nullptr : &value) == 0;
                    if (!fits)
                        break;
                }
            }
            entry.source = fits ? Source::Supplied : Source::None;
        } else {
            entry.source = takeRememberedOrDefault(*parameter,
                before && field ? before->findParameter(field->getNumber()) : nullptr);
        }
        if (entry.source == Source::None)
            accepted = false;
        asked.push_back(entry);
    }
    m_asked.push_back(std::move(asked));
    return accepted;
}

// Returns the dialog installed before, so a caller can put it back. The pointer is only borrowed:
// the dialog must outlive its installation, and null brings the headless one back.
IDSParameterPromptDialog* SetParameterPromptDialog(IDSParameterPromptDialog* dialog)
{
    IDSParameterPromptDialog* previous = installedDialog;
    installedDialog = dialog;
    return previous;
}

IDSParameterPromptDialog& GetParameterPromptDialog()
{
    return installedDialog ? *installedDialog : GetHeadlessParameterPromptDialog();
}

HeadlessParameterPromptDialog& GetHeadlessParameterPromptDialog()
{
    // Built on first use and shared by all callers, so supplied answers and the record of prompts
    // carry over from one prompt to the next.
    static HeadlessParameterPromptDialog dialog;
    return dialog;
}
