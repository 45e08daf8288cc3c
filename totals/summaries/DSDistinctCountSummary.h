#pragma once
// The distinct count: the number of different values of a field, kept as
// a list of distinct values that several distinct counts may share until
// one of them changes it (it then takes a private copy first). Numbers are
// compared as numbers in hundredths, other values by their type (strings
// by the info's comparison routine, so that "a" and "A" are one value
// under a comparison that ignores case).
#include "totals/summaries/DSSummary.h"

#include <cstdint>

class DSDistinctValue;
class DSUseCountedDistinctValueList;

class DSDistinctCountSummary : public DSSummary {
public:
    static constexpr uint32_t NoCount = 0xFFFFFFFF;

    ~DSDistinctCountSummary() override;

    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    // A new u32 with the number of values (zero: `isZero`, nothing made);
    // the count is cached.
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    // The count, not scaled; `isNull` when it is 0.
    double getResultAsDouble(bool& isNull) const override;
    // Until a result has been read (the cached count).
    bool isEmpty() const override { return m_cachedCount == NoCount; }
    // On the two counts, without the emptiness rule.
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    void reset() override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;

    // The distinct value for a value's bytes (the numeric kind takes a
    // number in hundredths); null when it cannot be made.
    virtual DSDistinctValue* createDistinctValue(const void* value, const DSSummaryInfo& info) const = 0;
    // Adds the value unless an equal one is listed. 14594.
    [[nodiscard]] uint32_t addDistinctValue(const void* value, const DSSummaryInfo& info);
    // The listed equal value (null: none) and where it is or would be.
    DSDistinctValue* findDistinctValue(const DSDistinctValue& value, int32_t& index) const;

    uint32_t getCount() const;
    const DSUseCountedDistinctValueList* getList() const { return m_list; }

protected:
    DSDistinctCountSummary() = default;

private:
    // A list of this summary's own, copied from a shared one. 14594.
    [[nodiscard]] uint32_t makeListPrivate();

    DSUseCountedDistinctValueList* m_list = nullptr;
    uint32_t m_cachedCount = NoCount;
};

class DSNumericDistinctCountSummary final : public DSDistinctCountSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    DSDistinctValue* createDistinctValue(const void* value, const DSSummaryInfo& info) const override;
};

class DSNonNumericDistinctCountSummary final : public DSDistinctCountSummary {
public:
    DSDistinctValue* createDistinctValue(const void* value, const DSSummaryInfo& info) const override;
};
