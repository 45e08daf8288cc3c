#pragma once
// The field objects of the sample with every kind: one for a field of each
// kind built so far, with fonts, colours, field formats and highlighting.
#include <cstdint>

class RDFieldDefinition;
class RDFieldObject;
class RDReportDefinition;
class RDSection;

[[nodiscard]] uint32_t addFieldObjects(RDReportDefinition& definition);

// A field object of `field` at (left, 0) in `section`, 1440 twips wide, in
// the samples' font and `colour`.
[[nodiscard]] uint32_t PlaceSampleField(RDReportDefinition& definition, RDSection* section, RDFieldDefinition* field,
    int32_t left, uint32_t colour, RDFieldObject*& object);
