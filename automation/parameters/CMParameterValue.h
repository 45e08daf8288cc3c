#pragma once
// One value of a report parameter as a host hands it in: a start value, an
// end value, whether it is a range and how the range treats its bounds
// (LMRangeInfo). Made by the host through the module's class factory; owned
// by no document.
#include "foundation/automation/CSDualWrapperObject.h"
#include "platform/mfc/com/COleObjectFactory.h"

class CMParameterValue : public CSDualWrapperObject {
    DECLARE_DYNCREATE(CMParameterValue)
    DECLARE_OLECREATE(CMParameterValue)
public:
    CMParameterValue();
    ~CMParameterValue() override;

    const VARIANT& getStartValue() const { return m_startValue; }
    const VARIANT& getEndValue() const { return m_endValue; }
    uint16_t getRangeFlag() const { return m_rangeFlag; }
    uint32_t getRangeInfo() const { return m_rangeInfo; }

private:
    COleAppLock m_moduleLock;
    VARIANT m_startValue;
    VARIANT m_endValue;
    uint16_t m_rangeFlag = 0;
    uint32_t m_rangeInfo = 0;
};
