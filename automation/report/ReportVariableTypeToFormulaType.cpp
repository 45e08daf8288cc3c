#include "automation/report/ReportVariableTypeToFormulaType.h"

int32_t ReportVariableTypeToFormulaType(int32_t variableType)
{
    // The two enumerations list the same types in the same order, the
    // formula types one higher.
    constexpr int32_t lastVariableType = 6;
    if (variableType < 0 || variableType > lastVariableType)
        return 0;
    return variableType + 1;
}
