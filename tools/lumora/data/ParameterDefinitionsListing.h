#pragma once
// The parameter fields of a report and its subreports as an automation host
// reads them: through each report's IReport, its ParameterFields collection
// and every field's IParameterFieldDefinition, never through the model.
#include <cstdint>
#include <string>

class RDReportDocument;

// The name the host gives an internal field value type: "number", "string"
// and so on; "type N" for one without a name.
std::string ParameterValueTypeName(int32_t type);

// Prints, for the report and then each subreport, its parameter fields one
// line each: the name, the value type, the prompt text, the kinds of value,
// the default values and the range limit. A failing member is reported as
// the command's failure naming the member and its HRESULT; gives the exit
// code.
int ListParameterDefinitions(RDReportDocument& document, const std::string& file);
