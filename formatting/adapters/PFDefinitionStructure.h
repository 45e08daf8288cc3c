#pragma once
// The report definition as the page loop asks it: its area pairs and their
// sections, the options of its groups, the multi-column layout and the
// definition's switches. Answers are read from the definition each time,
// so a change to the report shows on the next page formatted.
#include "formatting/state/PFReportStructure.h"

class RDArea;
class RDAreaPair;
class RDReportDefinition;

class PFDefinitionStructure : public PFReportStructure {
public:
    // Not owned; it must outlive the structure.
    explicit PFDefinitionStructure(RDReportDefinition& definition);

    int32_t getGroupCount() const override;
    bool hasPageAreaPair() const override;
    int32_t getSectionCount(const PFAreaId& area) const override;
    RDSection* getSection(const PFAreaId& area, int32_t index) const override;
    int32_t getMinimumHeight(const PFAreaId& area) const override;
    bool repeatsGroupHeader(uint16_t group) const override;
    bool keepsGroupTogether(uint16_t group) const override;
    int32_t getGroupIndent(uint16_t group) const override;
    int32_t getDetailRepeatCount() const override;
    uint16_t getLayoutMode() const override;
    SIZE getCellSize() const override;
    SIZE getCellGaps() const override;
    uint16_t getColumnDirection() const override;
    bool isFormattedInColumns(uint32_t kind, uint16_t group) const override;
    bool showsHeadersAboveDrillDown() const override;
    bool isHiddenForDrillDown(uint32_t kind, uint16_t group) const override;
    bool movesKeptGroupsOnFirstPage() const override;
    bool pageHeaderNeedsSharedState() const override;
    bool pageFooterNeedsSharedState() const override;
    int32_t getPageFooterReservedHeight() const override;
    bool needsTotalPageCount() const override;
    bool hasOlapGrid() const override;

    // The area pair of (kind, group); none.
    RDAreaPair* pairOf(uint32_t kind, uint16_t group) const;
    RDArea* areaOf(const PFAreaId& area) const;

private:
    RDReportDefinition& m_definition;
};
