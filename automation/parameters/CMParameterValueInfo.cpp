#include "automation/parameters/CMParameterValueInfo.h"

#include "foundation/module/CreatableObjects.h"

IMPLEMENT_DYNCREATE(CMParameterValueInfo, CSDualWrapperObject)
IMPLEMENT_OLECREATE(CMParameterValueInfo, u"LumoraDesignRunTime.ParameterValueInfo.10", CreatableClsid::ParameterValueInfo)

CMParameterValueInfo::CMParameterValueInfo() = default;

CMParameterValueInfo::~CMParameterValueInfo()
{
    if (m_parameterValues)
        m_parameterValues->Release();
}
