/*
 * Swaps the held data object by reference counting, with AddRef before Release so that setting the
 * same object again is harmless.
 */
#include "automation/designer/DesignerOptionValues.h"

DesignerOptionValues& DesignerOptionValues::getInstance()
{
    static DesignerOptionValues values;
    return values;
}

void DesignerOptionValues::setCurrentDataObject(IDispatch* object)
{
    if (object)
        object->AddRef();
    if (m_currentDataObject)
        m_currentDataObject->Release();
    m_currentDataObject = object;
}
