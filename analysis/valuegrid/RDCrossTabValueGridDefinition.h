#pragma once
// The value grid of a chart that plots one summary of a cross-tab object
// of the report. The grid watches the cross-tab object and finds it again
// after reading by the object's own number among the report's cross-tabs;
// a stored number that no cross-tab holds leaves the grid without one and
// warns. Its effective layout follows the cross-tab's rows and columns.
//
// Record 290: the cross-tab's number (byte), layout (packed), summary index
// (word), subdivide (short) and, optional on reading, whether a cross-tab
// is attached (short); 291 is empty.
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"

#include <cstdint>

class RDFieldDefinition;
class RDGridObject;

class RDCrossTabValueGridDefinition : public RDValueGridDefinitionBase {
    DECLARE_DYNAMIC(RDCrossTabValueGridDefinition)
public:
    static constexpr uint16_t RecordTag = 290;
    static constexpr uint16_t EndTag = 291;
    static constexpr int32_t SummaryReplacedHint = 8;

    explicit RDCrossTabValueGridDefinition(RDReportDefinition* definition) : RDValueGridDefinitionBase(definition) {}
    RDCrossTabValueGridDefinition(RDReportDefinition* definition, RDGridObject* crossTab, uint16_t summaryIndex,
        uint32_t layout, uint16_t subdivide);
    // Stops watching the cross-tab.
    ~RDCrossTabValueGridDefinition() override;

    // From the cross-tab only: hint 2 drops it, hint 8 for the plotted
    // summary's index takes the summary again.
    void update(CSObject* sender, int32_t hint, void* data) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    bool hasSingleSeries() const override;
    uint32_t getKind() const override { return CrossTabKind; }
    int32_t getDimensionCount() const override { return m_subdivide ? 2 : 1; }
    uint32_t getLayout() const override;
    [[nodiscard]] uint32_t resolveReferences() override;
    void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) override;
    bool isComplete() const override { return m_summaryField != nullptr; }

    RDGridObject* getGridObject() const { return m_gridObject; }
    // Stops watching the old cross-tab and watches the new one (none allowed).
    void setGridObject(RDGridObject* crossTab);
    RDFieldDefinition* getSummaryField() const { return m_summaryField; }
    uint16_t getSummaryIndex() const { return m_summaryIndex; }
    void setSummaryIndex(uint16_t index);
    // The summary field's position among the cross-tab's summaries; 0 when
    // it is none of them.
    uint16_t findSummaryIndex() const;
    uint16_t getSubdivide() const { return m_subdivide; }
    void setSubdivide(uint16_t subdivide) { m_subdivide = subdivide ? 1 : 0; }
    uint8_t getGridIndex() const { return m_gridIndex; }
    uint16_t hasGridObject() const { return m_hasGridObject; }

private:
    void refreshSummaryField();
    // The number the grid is written with.
    uint8_t storedGridIndex() const;

    uint8_t m_gridIndex = 0;
    uint16_t m_hasGridObject = 0;
    RDGridObject* m_gridObject = nullptr;
    uint16_t m_summaryIndex = 0;
    RDFieldDefinition* m_summaryField = nullptr;
    uint16_t m_subdivide = 0;
};
