#pragma once
// What a cross-tab row or column groups on: the level's group options
// (field, sort direction, specified order, group sort) with the two
// cross-tab options, suppress-subtotal and suppress-label. Records 223,
// the options' records (229 …), 224. Two 16-bit values for the grid export
// records live in memory only (the record has no place for them), 0 until
// set: the total flag, which makes the level's rows or columns that the
// grid gives no level total rows or columns, and the type value, which
// gives the level's heading row its level and its label cells their value.
#include "analysis/grid/RDGridGroup.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>

class RDCrossTabGroupCondition : public RDGridGroupCondition {
public:
    static constexpr uint16_t RecordTag = 223;
    static constexpr uint16_t EndRecordTag = 224;
    // The options' option words that hold the two cross-tab options.
    static constexpr int32_t EnableSuppressSubtotal = 0;
    static constexpr int32_t EnableSuppressLabel = 1;

    RDCrossTabGroupCondition() = default;

    // Not a form of the legacy archive: 14596.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive) override;

    RDFieldDefinition* getField() const override;
    RDFieldDefinition* getHeadingField() const override;
    // The options take their owner: kind 2 for a row, 1 for a column, the
    // identifier (grid number << 8) | the group's index, the report.
    void attachToGroup(RDGridGroup* group) override;
    // A heading that shows a group-name field keeps it (1); any other is
    // bound to the options' group-name field.
    [[nodiscard]] uint32_t assignHeadingField(RDReportObject& heading) override;
    bool isSubtotalSuppressed() const override { return m_options.getOptionWord(EnableSuppressSubtotal) != 0; }
    bool isLabelSuppressed() const override { return m_options.getOptionWord(EnableSuppressLabel) != 0; }
    int32_t isSpecifiedOrder() const override
    {
        return m_options.getSortDirection() == RDGroupOptions::SpecifiedOrder ? 1 : 0;
    }
    // The order formula of options that select (specified order or a
    // group sort) when `selected`, of those that do not when not.
    void visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t selected) override;
    // Word 1 and the options' plain form when they group on a field, else
    // word 0.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) override;
    // Reads that form; read options lose their group-name field, become
    // this condition's and are attached to `group`.
    [[nodiscard]] uint32_t readLayout(CSArchive& archive, RDGridGroup* group) override;

    RDGroupOptions& getOptions() { return m_options; }
    const RDGroupOptions& getOptions() const { return m_options; }
    void setSubtotalSuppressed(bool on) { m_options.setOptionWord(EnableSuppressSubtotal, on ? 1 : 0); }
    void setLabelSuppressed(bool on) { m_options.setOptionWord(EnableSuppressLabel, on ? 1 : 0); }
    int16_t getTotalFlag() const { return m_totalFlag; }
    void setTotalFlag(int16_t flag) { m_totalFlag = flag; }
    int16_t getTypeValue() const { return m_typeValue; }
    void setTypeValue(int16_t value) { m_typeValue = value; }

private:
    // Sort direction 3 or a group sort set.
    bool selects() const;

    RDGroupOptions m_options;
    int16_t m_totalFlag = 0;
    int16_t m_typeValue = 0;
};
