#pragma once
// The text objects of the sample with every kind: a title in the report
// header, a line of text with an embedded field in the details, and a
// field heading in the page header.
#include <cstdint>

class RDReportDefinition;

[[nodiscard]] uint32_t AddTextObjectSamples(RDReportDefinition& definition);
