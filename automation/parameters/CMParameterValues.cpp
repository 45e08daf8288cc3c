#include "automation/parameters/CMParameterValues.h"

#include "foundation/module/CreatableObjects.h"

#include <new>

IMPLEMENT_DYNCREATE(CMParameterValues, CMDispatchCollection)
IMPLEMENT_OLECREATE(CMParameterValues, u"LumoraDesignRunTime.ReportParameterValues.10", CreatableClsid::ParameterValues)

CSCollection* CMParameterValues::createClone()
{
    return finishClone(new (std::nothrow) CMParameterValues);
}
