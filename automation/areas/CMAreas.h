#pragma once
// The areas of a report as hosts reach them (IAreas), in layout order: the
// report header, the page header, the group headers from the outermost,
// the detail area, the group footers from the innermost, the report footer
// and the page footer; a subreport has no page areas. Item takes a
// position from 1 or a short name (RDAreaShortNames.h). Made per request
// for a document; owns nothing of the model.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IAreas.h"

class RDArea;
class RDReportDefinition;

class CMAreas : public CSCollection {
    DECLARE_DYNAMIC(CMAreas)
public:
    explicit CMAreas(CSDoc* document);

    GUID getDualIID() const override { return IID_IAreas; }
    // The dual part, without a reference.
    IAreas* getAreas() { return &m_xAreas; }

    CSCollection* createClone() override;
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

    // 2n + 5 for a report with n groups, 2n + 3 for a subreport.
    static int32_t countAreas(const RDReportDefinition& definition);
    // The area at `position` (1 to countAreas) in layout order; none
    // outside.
    static RDArea* areaAt(const RDReportDefinition& definition, int32_t position);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The document's definition; none without one.
    RDReportDefinition* definition() const;
    // The area `index` names: E_POINTER without a definition,
    // DISP_E_BADINDEX for a position out of range or a name not taken,
    // DISP_E_TYPEMISMATCH for another kind of index.
    HRESULT findArea(const VARIANT& index, RDArea*& area) const;

    struct XAreas final : CSDualPart<CMAreas, IAreas> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(VARIANT index, IArea** area) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
    };

    XAreas m_xAreas{this};
    CSSupportErrorInfoPart<CMAreas> m_xSupportErrorInfo{this};
};
