#pragma once
// The seven section kinds as data: their records, codes, base names, the
// string-table texts of their descriptions and what they can hold. Shared
// by the section's files only.
#include "report/sections/RDAreaPairCode.h"

#include <array>
#include <cstdint>

struct RDSectionKind {
    uint16_t openingTag;
    uint32_t pairKind;
    int16_t header;
    const char16_t* baseName;
    uint32_t longDescriptionId;
    uint32_t abbreviationId;
    // Report and group sections hold summaries and charts.
    bool reportOrGroup;
};

inline constexpr std::array<RDSectionKind, 7> kRDSectionKinds = {{
    {141, RDAreaPairCode::ReportKind, 1, u"ReportHeaderSection", 17011, 17019, true},
    {143, RDAreaPairCode::ReportKind, 0, u"ReportFooterSection", 17018, 17026, true},
    {145, RDAreaPairCode::PageKind, 1, u"PageHeaderSection", 17012, 17020, false},
    {147, RDAreaPairCode::PageKind, 0, u"PageFooterSection", 17017, 17025, false},
    {149, RDAreaPairCode::DetailKind, 1, u"DetailSection", 17014, 17022, false},
    {151, RDAreaPairCode::GroupKind, 1, u"GroupHeaderSection", 17013, 17021, true},
    {153, RDAreaPairCode::GroupKind, 0, u"GroupFooterSection", 17015, 17023, true},
}};

// The kind opened by `tag`; none for another tag (a plain section has 0).
inline const RDSectionKind* FindSectionKindByTag(uint16_t tag)
{
    for (const RDSectionKind& kind : kRDSectionKinds) {
        if (kind.openingTag == tag)
            return &kind;
    }
    return nullptr;
}

// The kind of a code; the detail pair has one area, whose sections count
// as header sections whatever the flag says.
inline const RDSectionKind* FindSectionKindByCode(uint32_t pairKind, int16_t header)
{
    for (const RDSectionKind& kind : kRDSectionKinds) {
        if (kind.pairKind == pairKind && (kind.header == header || pairKind == RDAreaPairCode::DetailKind))
            return &kind;
    }
    return nullptr;
}
