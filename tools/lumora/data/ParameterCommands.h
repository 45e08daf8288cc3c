#pragma once
// The host's command that shows a report's parameters: the parameter sets
// of the report and its subreports, what a run would ask for, and the
// values and their validity once the answers given on the command line are
// taken by the headless prompting rule.
#include "tools/lumora/host/HostCommand.h"

#include <string>
#include <vector>

class HeadlessParameterPromptDialog;
class RDReportDocument;

const std::vector<HostCommand>& ParameterCommands();

// Reads each "NAME=VALUE" of `given` (LOW..HIGH for a range parameter) as
// answers of the report's and its subreports' parameters into
// `answering`, as `lumora params` takes them; false, with the problem, for
// a parameter the report lacks or a value of the wrong type.
bool SupplyParameterAnswers(RDReportDocument& document, const std::vector<std::string>& given,
    HeadlessParameterPromptDialog& answering, std::string& problem);
