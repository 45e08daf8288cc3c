#pragma once
// The summaries that keep each value with the number of records that had
// it. The median, percentile, mode and Nth most frequent of one field in
// one union share one counted-value list: the first of them made it and
// owns it, and only the owner adds and merges, so that each record's
// value is counted once however many of them read the list. The Nth
// largest and smallest keep a list of their own, cut after the N-th
// record.
#include "totals/summaries/DSSummary.h"
#include "totals/summaries/DSValueLists.h"

#include <cstdint>

class DSSharedListSummary : public DSSummary {
public:
    ~DSSharedListSummary() override;

    // Reads `owner`'s list (making it first when it has none) without
    // owning it; null makes this summary own a list of its own. 14594.
    [[nodiscard]] uint32_t attachList(DSSharedListSummary* owner);
    bool isOwner() const { return m_owner != 0; }
    const DSCountedValueList* getList() const { return m_list; }

    // By the owner only: a counted value with count 1 is added (a numeric
    // field's value as a number). 14594 for a value that cannot be kept.
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    // By the owner only: each of the other's values with its count.
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    bool isEmpty() const override;
    // The owner empties the list; the others keep it.
    void reset() override;

protected:
    DSSharedListSummary() = default;
    [[nodiscard]] uint32_t ensureOwnList();

private:
    uint16_t m_owner = 0;
    DSCountedValueList* m_list = nullptr;
};

// The value at position (N + 1) p / 100 of the N values in ascending
// order, clamped to 1 ... N; at a position between two values the mean of
// the two neighbours is taken, not an interpolation by the fraction (the
// 25th percentile of 1, 2, 3, 4 is 1.5). p is the info's parameter.
class DSPercentileSummary : public DSSharedListSummary {
public:
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;
    double result(const DSSummaryInfo& info) const;

protected:
    virtual double percentage(const DSSummaryInfo& info) const;
};

// The 50th percentile.
class DSMedianSummary final : public DSPercentileSummary {
protected:
    double percentage(const DSSummaryInfo& info) const override;
};

// The value of the N-th largest count (N the info's parameter); on equal
// counts the smaller value ranks first. None for N = 0 or fewer than N
// values.
class DSNthMostFrequentSummary : public DSSharedListSummary {
public:
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;
    // The element that gives the result; null for none. `failed` is set
    // when memory ran short.
    const DSCountedValue* resultElement(const DSSummaryInfo& info, bool& failed) const;

protected:
    virtual uint32_t rank(const DSSummaryInfo& info) const;
};

// The most frequent value.
class DSModeSummary final : public DSNthMostFrequentSummary {
protected:
    uint32_t rank(const DSSummaryInfo& info) const override;
};

// The value of the N-th record in descending (15) or ascending (16) value
// order, equal values counting once per record: of 5, 5, 3 the first and
// second largest are 5 and the third 3. None with fewer than N records.
class DSNthLargestSmallestSummary final : public DSSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    bool isEmpty() const override;
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    void reset() override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;
    const DSCountedValue* resultElement(const DSSummaryInfo& info) const;

private:
    DSCountedValueListBase m_list;
};

// Adds one record of `value` to `list` as a counted value of the order the
// info's operation needs; the counted value is deleted on failure. 14594.
[[nodiscard]] uint32_t AddCountedValue(DSCountedValueListBase& list, const DSSummaryInfo& info, const void* value,
    uint32_t count);
