#pragma once
// The prompting dialog is the host's: when a run lacks parameter values,
// the data engine hands the parameters to ask for to the installed dialog.
// Without one the headless dialog answers, never blocking, by one rule for
// every parameter: the values the host supplied for it, else the values it
// already holds (remembered, or taken from the previous set), else its
// field's default values; a parameter that has none of them cancels the
// prompt. It records what it was asked.
#include "data/parameters/DSPromptingVarValue.h"

#include <map>
#include <vector>

class DSReportParameters;
class RDReportDocument;

class IDSParameterPromptDialog {
public:
    virtual ~IDSParameterPromptDialog() = default;
    // Fills `parameters` from `previous` where it has them, asks, and on
    // acceptance copies the answers into each parameter whose field is
    // asked for. Whether it was accepted.
    virtual bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) = 0;
};

class HeadlessParameterPromptDialog : public IDSParameterPromptDialog {
public:
    using Value = DSPromptingVarValue::Value;
    // One supplied answer: discrete values, or with `ranges` pairs of start
    // and end (both included).
    struct Supplied {
        std::vector<Value> values;
        bool ranges = false;
    };
    // One parameter asked for: its field's name and where its answer came
    // from.
    enum class Source { Supplied, Held, Previous, Default, None };
    struct Asked {
        CString name;
        Source source = Source::None;
    };

    // The answer for the parameter field of `name` (compared without case).
    void supply(const CString& name, Supplied answer);
    void clearSupplied() { m_supplied.clear(); }
    bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) override;
    // Each question's parameters, in order.
    const std::vector<std::vector<Asked>>& asked() const { return m_asked; }
    void clearAsked() { m_asked.clear(); }

private:
    const Supplied* findSupplied(const CString& name) const;
    std::vector<std::pair<CString, Supplied>> m_supplied;
    std::vector<std::vector<Asked>> m_asked;
};

// Installs the host's dialog (null restores the headless one) and returns
// the previous one; it must stay alive while installed.
IDSParameterPromptDialog* SetParameterPromptDialog(IDSParameterPromptDialog* dialog);
IDSParameterPromptDialog& GetParameterPromptDialog();
HeadlessParameterPromptDialog& GetHeadlessParameterPromptDialog();
