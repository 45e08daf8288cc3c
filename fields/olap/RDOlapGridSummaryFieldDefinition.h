#pragma once
// The value of every OLAP grid cell as a field (kind 8): "Value", a
// number of 8 bytes. A report has at most one, made by its field manager on
// first request. Record 125 is record 113 alone.
#include "fields/definitions/RDFieldDefinition.h"

class RDOlapGridSummaryFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDOlapGridSummaryFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 125;
    static constexpr uint32_t NameStringId = 17216;

    RDOlapGridSummaryFieldDefinition() : RDOlapGridSummaryFieldDefinition(nullptr) {}
    explicit RDOlapGridSummaryFieldDefinition(RDFieldManager* manager);

    bool isOlapGridSummaryField() const override { return true; }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager);
};
