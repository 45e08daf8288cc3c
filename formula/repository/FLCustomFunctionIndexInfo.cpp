/*
 * Builds one function's index record from the values given; the version is no parameter and stays
 * 0 until set.
 */
#include "formula/repository/FLCustomFunctionIndexInfo.h"

IMPLEMENT_DYNAMIC(FLCustomFunctionIndexInfo, CSObject)

FLCustomFunctionIndexInfo::FLCustomFunctionIndexInfo(const CString& name, const CString& category,
    uint16_t exposedInExperts, FLValueType returnType, const CString& repositoryId)
    : name(name), category(category), exposedInExperts(exposedInExperts), returnType(returnType),
      repositoryId(repositoryId)
{
}
