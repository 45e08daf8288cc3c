/*
 * Compares value types by group, with a strict and a loose rule.
 */
#include "database/verify/DBFieldTypeRules.h"

namespace {

constexpr int32_t LastNumberType = 7;
constexpr int32_t StringType = 11;
constexpr int32_t FirstMemoType = 12;
constexpr int32_t LastMemoType = 13;
constexpr int32_t BlobType = 14;

bool isNumber(int32_t type)
{
    return type >= 0 && type <= LastNumberType;
}

bool isMemo(int32_t type)
{
    return type >= FirstMemoType && type <= LastMemoType;
}

} // namespace

bool FieldTypesCompatible(bool strict, int32_t reportType, int32_t databaseType)
{
    // Strict is one-way for text: report memo 12 takes database string 11, but report string 11
    // refuses database memo 12.
    if (strict) {
        return reportType == databaseType || (isMemo(reportType) && isMemo(databaseType))
            || (isMemo(reportType) && databaseType == StringType)
            || (isNumber(reportType) && isNumber(databaseType));
    }
    if (reportType == BlobType || databaseType == BlobType)
        return reportType == BlobType && databaseType == BlobType;
    // Blobs are settled above, so a memo takes whatever is left; other report types refuse only
    // memos.
    if (isMemo(reportType))
        return true;
    return !isMemo(databaseType);
}
