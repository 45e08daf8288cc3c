// The size calculations of library functions, asked through the manager
// module.
#include "engines/ufmanager/UFManagerApi.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"

int32_t FLUserFunctionManager::calculateSize(uint16_t index, UFSizeRecord& request) const
{
    const UFFunctionInfo* info = getFunctionInfo(index);
    if (!info || !info->hasSizeCalculation)
        return UF_ERROR_WITH_MESSAGE;
    return m_dll->entries().callUFMemCalc(index, &request);
}
