#pragma once
// The field objects of the sample with every kind: one for a field of each
// kind built so far, with fonts, colours, field formats and highlighting.
#include <cstdint>

class RDAreaPair;
class RDFieldDefinition;
class RDFieldObject;
class RDReportDefinition;
class RDSection;

[[nodiscard]] uint32_t addFieldObjects(RDReportDefinition& definition);

// A field object of `field` at (left, 0) in `section`, 1440 twips wide, in
// the samples' font and `colour`.
[[nodiscard]] uint32_t PlaceSampleField(RDReportDefinition& definition, RDSection* section, RDFieldDefinition* field,
    int32_t left, uint32_t colour, RDFieldObject*& object);

// The first section of the pair's header or footer area; none.
RDSection* SampleFirstSection(RDAreaPair* pair, bool header);
// The report's first area pair of `kind` (RDAreaPairCode); none.
RDAreaPair* SamplePairOfKind(RDReportDefinition& definition, uint32_t kind);
