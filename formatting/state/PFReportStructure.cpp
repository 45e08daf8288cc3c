#include "formatting/state/PFReportStructure.h"

#include "report/sections/RDSection.h"

PFAreaId PFAreaId::of(const RDSection& section)
{
    const RDSectionCode& code = section.getSectionCode();
    const uint32_t kind = code.getKind();
    return PFAreaId{kind, kind == GroupKind ? code.getGroupIndex() : uint16_t{0}, code.isHeader()};
}
