#pragma once
// The value grid of a chart that plots one summary of a cross-tab object
// of the report, found again after reading among the report's cross-tabs.
// Its effective layout follows the cross-tab's rows and columns.
//
// Record 290: the cross-tab's number (byte), layout (packed), summary index
// (word), subdivide (short) and, optional on reading, whether a cross-tab
// is attached (short); 291 is empty.
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"

#include <cstdint>

class RDFieldDefinition;

class RDCrossTabValueGridDefinition : public RDGridObjectValueGridDefinition {
    DECLARE_DYNAMIC(RDCrossTabValueGridDefinition)
public:
    static constexpr uint16_t RecordTag = 290;
    static constexpr uint16_t EndTag = 291;
    static constexpr int32_t SummaryReplacedHint = 8;

    explicit RDCrossTabValueGridDefinition(RDReportDefinition* definition)
        : RDGridObjectValueGridDefinition(definition)
    {
    }
    RDCrossTabValueGridDefinition(RDReportDefinition* definition, RDGridObject* crossTab, uint16_t summaryIndex,
        uint32_t layout, uint16_t subdivide);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    bool hasSingleSeries() const override;
    uint32_t getKind() const override { return CrossTabKind; }
    int32_t getDimensionCount() const override { return m_subdivide ? 2 : 1; }
    uint32_t getLayout() const override;
    // An attached cross-tab gives its summary again.
    [[nodiscard]] uint32_t resolveReferences() override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) override;
    bool isComplete() const override { return m_summaryField != nullptr; }

    RDFieldDefinition* getSummaryField() const { return m_summaryField; }
    uint16_t getSummaryIndex() const { return m_summaryIndex; }
    void setSummaryIndex(uint16_t index);
    // The summary field's position among the cross-tab's summaries; 0 when
    // it is none of them.
    uint16_t findSummaryIndex() const;
    uint16_t getSubdivide() const { return m_subdivide; }
    void setSubdivide(uint16_t subdivide) { m_subdivide = subdivide ? 1 : 0; }

protected:
    int32_t getReportGridObjectCount(const RDReportDefinition& report) const override;
    RDReportObject* getReportGridObjectAt(const RDReportDefinition& report, int32_t index) const override;
    const char16_t* getGridObjectKindName() const override { return u"cross-tab"; }
    void gridObjectFound() override { refreshSummaryField(); }
    void gridObjectLost() override { m_summaryField = nullptr; }
    // Hint 8 for the plotted summary's index takes the summary again.
    void gridObjectChanged(int32_t hint, void* data) override;

private:
    void refreshSummaryField();

    uint16_t m_summaryIndex = 0;
    RDFieldDefinition* m_summaryField = nullptr;
    uint16_t m_subdivide = 0;
};
