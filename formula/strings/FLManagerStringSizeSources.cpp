/*
 * Answers two of the deducer's questions from the environment's user function manager: what a
 * library function returns, and how long its string can be. A null environment, an environment
 * without a manager and an index without a description take the failure path.
 */
#include "formula/strings/FLManagerStringSizeSources.h"

#include "engines/ufmanager/UFManagerApi.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "report/formulas/FLFormulaInterface.h"

bool FLManagerStringSizeSources::getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index,
    FLUserFunctionSizeInfo& info)
{
    const FLUserFunctionManager* manager = environment ? environment->getUserFunctionManager() : nullptr;
    const UFFunctionInfo* described = manager ? manager->getFunctionInfo(index) : nullptr;
    if (!described)
        return false;
    // `info` is written just before success, so after false it still holds what the caller put
    // there.
    info.returnType = described->returnType;
    info.hasSizeCalculation = described->hasSizeCalculation != 0;
    return true;
}

int32_t FLManagerStringSizeSources::calculateUserFunctionSize(FLFormulaInterface* environment, uint16_t index,
    UFSizeRecord& request)
{
    const FLUserFunctionManager* manager = environment ? environment->getUserFunctionManager() : nullptr;
    // Without a manager the result is an error code, so `request` is returned as it came.
    return manager ? manager->calculateSize(index, request) : UF_ERROR_WITH_MESSAGE;
}
