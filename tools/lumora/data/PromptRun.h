#pragma once
// How `lumora run --prompt` asks for the parameters: the "Enter Parameter
// Values" dialog driven by a file of answers, or each parameter asked in
// turn on the terminal.
#include "data/parameters/DSParameterPromptDialog.h"
#include "tools/lumora/data/PromptAnswers.h"

#include <cstdio>
#include <string>
#include <vector>

// Answers as PromptAnswers.h reads them. Each question runs the dialog
// with the steps a person would take: pick the parameter, replace its
// entries' texts, then OK. A parameter without an answer takes what OK
// gives it. Dates and times are typed into the entries as texts only when
// the parameter offers its defaults (the pickers take no typed text).
class AnswersParameterPrompt : public IDSParameterPromptDialog {
public:
    // False, with the line's number and what is wrong in `error`, for a line without a value.
    bool readAnswers(const std::string& text, std::string& error);
    bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) override;

private:
    std::vector<PromptAnswer> m_answers;
};

// Asks each listed parameter in turn on `out`, reading a line from `in`: an
// empty line keeps what the dialog would give it; a value the dialog refuses
// is asked again with its message; the end of the input cancels.
class TerminalParameterPrompt : public IDSParameterPromptDialog {
public:
    TerminalParameterPrompt(std::FILE* in, std::FILE* out) : m_in(in), m_out(out) {}
    bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) override;

private:
    bool readLine(std::string& line);
    std::FILE* m_in;
    std::FILE* m_out;
};
