/*
 * Builds the entries of a custom-function list and produces a sorted list from an existing one.
 * The sort orders plain pointers first and then appends a fresh entry for each, so source and
 * result never share an entry. Shortage of memory comes back as false or a null result.
 */
#include "formula/repository/RepositoryCustomFunctionInfo.h"

#include "foundation/strings/TextComparison.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RepositoryCustomFunctionInfo, CSObject)
IMPLEMENT_DYNAMIC(RepositoryCustomFunctionInfoArray, CSObjectArray)

RepositoryCustomFunctionInfo::RepositoryCustomFunctionInfo(const CString& name, const CString& category,
    uint16_t exposedInExperts, FLValueType returnType)
    : name(name), category(category), exposedInExperts(exposedInExperts), returnType(returnType)
{
}

RepositoryCustomFunctionInfo::RepositoryCustomFunctionInfo(const RepositoryCustomFunctionInfo& other)
    : CSObject(), name(other.name), category(other.category), exposedInExperts(other.exposedInExperts),
      returnType(other.returnType)
{
}

bool RepositoryCustomFunctionInfoArray::append(const CString& name, const CString& category,
    uint16_t exposedInExperts, FLValueType returnType)
{
    auto* info = new (std::nothrow) RepositoryCustomFunctionInfo(name, category, exposedInExperts, returnType);
    if (!info)
        return false;
    // Until add succeeds the entry belongs to this method, so a refused one has to be deleted
    // here.
    if (!add(info)) {
        delete info;
        return false;
    }
    return true;
}

std::unique_ptr<RepositoryCustomFunctionInfoArray> SortRepositoryCustomFunctions(
    const RepositoryCustomFunctionInfoArray& functions)
{
    std::unique_ptr<RepositoryCustomFunctionInfoArray> sorted(new (std::nothrow) RepositoryCustomFunctionInfoArray);
    if (!sorted)
        return nullptr;
    try {
        std::vector<RepositoryCustomFunctionInfo*> order;
        order.reserve(static_cast<size_t>(functions.getSize()));
        for (int32_t i = 0; i < functions.getSize(); ++i)
            order.push_back(functions.entry(i));
        // Entries equal in both keys keep their source order, so "Sum" before "SUM" in one
        // category stays that way.
        std::stable_sort(order.begin(), order.end(),
            [](const RepositoryCustomFunctionInfo* a, const RepositoryCustomFunctionInfo* b) {
                // Names count only when the categories compare equal, that is, when the result is
                // 0.
                if (const int32_t byCategory = CompareStringsNoCase(a->category, b->category))
                    return byCategory < 0;
                return CompareStringsNoCase(a->name, b->name) < 0;
            });
        // Both arrays delete their entries, so handing over the source's pointers would delete
        // each twice. A failed append drops the partly filled result.
        for (const RepositoryCustomFunctionInfo* info : order) {
            if (!sorted->append(info->name, info->category, info->exposedInExperts, info->returnType))
                return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return sorted;
}
