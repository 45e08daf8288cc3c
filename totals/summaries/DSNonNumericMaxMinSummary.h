#pragma once
// The maximum or minimum of a field that is not numeric (boolean, date,
// time, string, date-time): a copy of the extreme value's bytes, compared
// by CompareDataValues with the info's string comparison. For a minimum
// the comparison is made with the operands swapped, in adding as in
// comparing two summaries, so that minimum summaries order in reverse of
// their values.
#include "totals/summaries/DSSummary.h"

class DSNonNumericMaxMinSummary final : public DSSummary {
public:
    ~DSNonNumericMaxMinSummary() override;

    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    // A new copy of the extreme; never zero.
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    bool isEmpty() const override { return m_extreme == nullptr; }
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    void reset() override;
    // A value over the extreme, or a value without data when there is none.
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;

    const void* getExtreme() const { return m_extreme; }

private:
    // CompareDataValues of `a` and `b` as the info's operation orders them.
    static int32_t order(const DSSummaryInfo& info, const void* a, const void* b);
    [[nodiscard]] uint32_t fold(const DSSummaryInfo& info, const void* value);

    void* m_extreme = nullptr;
};
