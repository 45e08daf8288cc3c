#pragma once
// The alerts of a report as hosts reach them (IReportAlerts): by running
// index the report's own alerts and then its subreports', by name (ignoring
// case, as CompareNamesIgnoringCase compares) the report's own. Add and
// Delete go the alert commands' road: a taken or bad name and a formula
// that does not compile fail before anything changes, and a subreport's
// alert is deleted from its own report. Made per request for a document;
// owns nothing of the model and clears no command history.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IReportAlerts.h"

class RDReportAlert;
class RDReportDefinition;

class CMReportAlerts : public CSCollection {
    DECLARE_DYNAMIC(CMReportAlerts)
public:
    explicit CMReportAlerts(CSDoc* document);

    GUID getDualIID() const override { return IID_IReportAlerts; }
    IReportAlerts* getReportAlerts() { return &m_xReportAlerts; }

    CSCollection* createClone() override;
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The alert `index` names: a running index from 1, or a name of the
    // report's own; E_POINTER without a definition, DISP_E_BADINDEX for an
    // index out of range or an empty name, DISP_E_TYPEMISMATCH for another
    // kind of index. A name no alert has is S_OK with none.
    HRESULT findAlert(const VARIANT& index, RDReportAlert*& alert);

    struct XReportAlerts final : CSDualPart<CMReportAlerts, IReportAlerts> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // A name no alert has: "Invalid Name." (31410) naming IReportAlert.
        HRESULT get_Item(VARIANT index, IReportAlert** alert) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // The texts in the report's FormulaSyntax; an empty MessageFormula
        // leaves the alert without one.
        HRESULT Add(BSTR name, BSTR defaultMessage, VARIANT_BOOL isEnabled, BSTR conditionFormula,
            BSTR messageFormula, IReportAlert** alert) override;
        // A name no alert has is DISP_E_BADINDEX; an alert in use fails
        // with 14597 as error information.
        HRESULT Delete(VARIANT index) override;
    };

    XReportAlerts m_xReportAlerts{this};
    CSSupportErrorInfoPart<CMReportAlerts> m_xSupportErrorInfo{this};
};
