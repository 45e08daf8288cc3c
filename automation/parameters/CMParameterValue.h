#pragma once
// One value of a report parameter as a host hands it in: a start value, an
// end value, whether it is a range and how the range treats its bounds
// (LMRangeInfo). Made by the host through the module's class factory; owned
// by no document.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "typelib/Lumora/IParameterValue.h"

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

    GUID getDualIID() const override { return IID_IParameterValue; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The values are stored and handed back as they are, never converted
    // or checked.
    struct XParameterValue final : CSDualPart<CMParameterValue, IParameterValue> {
        using CSDualPart::CSDualPart;
        HRESULT get_StartValue(VARIANT* value) override;
        HRESULT put_StartValue(VARIANT value) override;
        HRESULT get_EndValue(VARIANT* value) override;
        HRESULT put_EndValue(VARIANT value) override;
        HRESULT get_RangeValue(VARIANT_BOOL* value) override;
        HRESULT put_RangeValue(VARIANT_BOOL value) override;
        HRESULT get_rangeInfo(LMRangeInfo* value) override;
        HRESULT put_rangeInfo(LMRangeInfo value) override;
    };

    COleAppLock m_moduleLock;
    VARIANT m_startValue;
    VARIANT m_endValue;
    uint16_t m_rangeFlag = 0;
    uint32_t m_rangeInfo = 0;
    XParameterValue m_xParameterValue{this};
    CSSupportErrorInfoPart<CMParameterValue> m_xSupportErrorInfo{this};
};
