/*
 * Checks and converts a host's arguments into a group tree request, so that the data side gets
 * zero-based indexes and limits of a fixed depth.
 */
#include "automation/pages/CMTotallerRequest.h"

#include "automation/pages/CMPageLocator.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/containers/CSWordArray.h"

#include <algorithm>
#include <new>

HRESULT MakeTotallerRequest(const std::vector<uint32_t>& rootPath, int32_t startingChildNumber,
    int16_t pastRootLevels, const VARIANT& maxNodeCount, CMTotallerRequest& request)
{
    // Starting from defaults means a rejected or failed conversion leaves an empty request behind,
    // not the caller's former one.
    request = CMTotallerRequest();
    try {
        if (!IsVariantNumberArray(maxNodeCount, true))
            return DISP_E_TYPEMISMATCH;
        if (maxNodeCount.vt != VT_EMPTY && maxNodeCount.vt != VT_ERROR) {
            CSWordArray values;
            if (const HRESULT converted = VariantToWordList(maxNodeCount, values); FAILED(converted))
                return converted;
            const int32_t count = std::min<int32_t>(values.getSize(), DSGroupPath::MaxDepth);
            for (int32_t i = 0; i < count; ++i)
                request.limits[static_cast<size_t>(i)] = values.getAt(i);
        }
        request.rootPath = GroupPathOfList(rootPath);
        // Child numbers from 1 become indexes from 0: 5 gives 4, while 1, 0 and -3 give 0.
        request.firstChildIndex = startingChildNumber > 0 ? static_cast<uint32_t>(startingChildNumber - 1) : 0;
        request.pastRootLevels = pastRootLevels > 0 ? static_cast<uint16_t>(pastRootLevels) : 0;
        return S_OK;
    } catch (const std::bad_alloc&) {
        // Fields may be half filled when memory runs out, so they are reset once more.
        request = CMTotallerRequest();
        return E_OUTOFMEMORY;
    }
}
