#pragma once
// What the report wizard's summary pages (totals, cross-tab) offer for a
// summarized field: the operations its value type allows, in list order
// with their texts; which operations take a second field or a parameter
// N or P; the parameter an operation starts with; and how a typed
// parameter is kept in bounds. The summary's name is the designer's
// ("Sum of orders.amount").
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct SummaryWizardInfo;

struct WizardSummaryOperation {
    UINT textId;
    int32_t operation;
};

class WizardSummaryChoices {
public:
    static constexpr int32_t PercentileOperation = 14;

    // The operation list of a field of `valueType`.
    static std::vector<WizardSummaryOperation> operationsFor(int32_t valueType);
    // Correlation, covariance and weighted average: 10 to 12.
    static bool takesSecondField(int32_t operation) { return operation >= 10 && operation <= 12; }
    // Percentile and the three Nth operations: 14, 15, 16, 18.
    static bool takesParameter(int32_t operation)
    {
        return operation == PercentileOperation || operation == 15 || operation == 16 || operation == 18;
    }
    // 50 for the percentile, 1 for the Nth operations, else 0.
    static int32_t startingParameter(int32_t operation);
    // A typed N of 0 becomes 1; anything above 100 becomes 100; a
    // percentile is kept as typed below that.
    static int32_t boundedParameter(int32_t operation, int32_t typed);
    // Changes the summary's operation: a different one clears the second
    // field and starts the parameter afresh.
    static void changeOperation(SummaryWizardInfo& summary, int32_t operation);
    static CString displayName(const SummaryWizardInfo& summary);
};
