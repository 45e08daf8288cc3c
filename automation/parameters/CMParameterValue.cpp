#include "automation/parameters/CMParameterValue.h"

#include "foundation/module/CreatableObjects.h"

IMPLEMENT_DYNCREATE(CMParameterValue, CSDualWrapperObject)
IMPLEMENT_OLECREATE(CMParameterValue, u"LumoraDesignRunTime.ParameterValue.10", CreatableClsid::ParameterValue)

CMParameterValue::CMParameterValue()
{
    VariantInit(&m_startValue);
    VariantInit(&m_endValue);
}

CMParameterValue::~CMParameterValue()
{
    VariantClear(&m_startValue);
    VariantClear(&m_endValue);
}
