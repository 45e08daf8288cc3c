#include "automation/parameters/CMParameterValueInfos.h"

#include "foundation/module/CreatableObjects.h"

#include <new>

IMPLEMENT_DYNCREATE(CMParameterValueInfos, CMDispatchCollection)
IMPLEMENT_OLECREATE(CMParameterValueInfos, u"LumoraDesignRunTime.ParameterValueInfos.10", CreatableClsid::ParameterValueInfos)

CSCollection* CMParameterValueInfos::createClone()
{
    return finishClone(new (std::nothrow) CMParameterValueInfos);
}
