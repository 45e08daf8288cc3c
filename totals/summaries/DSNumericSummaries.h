#pragma once
// The summaries that keep sums of numbers: average, the variances and
// standard deviations, the numeric maximum and minimum, correlation,
// covariance and weighted average.
#include "totals/summaries/DSSummary.h"

// A summary whose result is one number that does not depend on the
// summary info: its result, ordering and result value all come from
// result() and isEmpty().
class DSSingleNumberSummary : public DSSummary {
public:
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) final;
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const final;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) final;
    virtual double result() const = 0;
};

class DSAverageSummary : public DSSingleNumberSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    // sum / count.
    bool isEmpty() const override { return m_count == 0; }
    void reset() override;
    double result() const override;

private:
    uint32_t m_count = 0;
    double m_sum = 0.0;
};

// Sample (codes 2, 3) or population (7, 8) variance: with n values, S1
// their sum and S2 the sum of their squares, |(n S2 / 100 - S1 S1 / 100) /
// d|, d = n (n - 1) for a sample and n n for a population (a sample of one
// value has variance 0); the absolute value takes away a negative rounding
// residue.
class DSVarianceSummary : public DSSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    bool isEmpty() const override { return m_count == 0; }
    // On the variance (a standard deviation orders as its variance does).
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    void reset() override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;
    double variance(const DSSummaryInfo& info) const;
    // The variance, or the standard deviation (square root times 10, back
    // in hundredths) for this class's subclass.
    virtual double result(const DSSummaryInfo& info) const { return variance(info); }

private:
    uint32_t m_count = 0;
    double m_sum = 0.0;
    double m_sumOfSquares = 0.0;
};

class DSStdDevSummary final : public DSVarianceSummary {
public:
    double result(const DSSummaryInfo& info) const override;
};

// The extreme of a numeric field, with a flag for "none yet"; a value that
// is not a number is skipped and never becomes the extreme.
class DSNumericMaxMinSummary final : public DSSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) override;
    bool isEmpty() const override { return !m_hasValue; }
    int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const override;
    void reset() override;
    uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value) override;

private:
    void fold(const DSSummaryInfo& info, double x);

    double m_extreme = 0.0;
    bool m_hasValue = false;
};

// Pearson's correlation of two fields, times 100: with Sxx and Syy the
// centred sums of squares, s = sqrt(|Sxx Syy|), 100 (Sxy - Sx Sy / n) / s;
// when s is 0, 100 for two constant series and 0 when only one is.
class DSCorrelationSummary final : public DSSingleNumberSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    bool isEmpty() const override { return m_count == 0; }
    void reset() override;
    double result() const override;

private:
    uint32_t m_count = 0;
    double m_sumX = 0.0;
    double m_sumXX = 0.0;
    double m_sumY = 0.0;
    double m_sumYY = 0.0;
    double m_sumXY = 0.0;
};

// The population covariance in hundredths: (Sxy - Sy Sx / n) / n / 100.
class DSCovarianceSummary final : public DSSingleNumberSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    bool isEmpty() const override { return m_count == 0; }
    void reset() override;
    double result() const override;

private:
    uint32_t m_count = 0;
    double m_sumX = 0.0;
    double m_sumY = 0.0;
    double m_sumXY = 0.0;
};

// Sum of weight times value over the sum of weights (the second field is
// the weight).
class DSWeightedAvgSummary final : public DSSingleNumberSummary {
public:
    uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool fromOverride) override;
    uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) override;
    bool isEmpty() const override { return m_sumOfWeights == 0.0; }
    void reset() override;
    double result() const override;

private:
    double m_sumOfWeights = 0.0;
    double m_sumOfWeightedValues = 0.0;
};
