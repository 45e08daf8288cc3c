#pragma once
// The field objects of the sample with every kind: one for a field of each
// kind built so far, with fonts, colours, field formats and highlighting.
#include <cstdint>

class RDReportDefinition;

[[nodiscard]] uint32_t addFieldObjects(RDReportDefinition& definition);
