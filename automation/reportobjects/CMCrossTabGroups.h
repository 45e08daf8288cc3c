#pragma once
// The row or the column groupings of a cross-tab as an automation
// collection (ICrossTabGroups): counted, enumerated and handed out as
// grouping objects by position, added on a field at the end and deleted by
// position. Made per request on the cross-tab's ICrossTabObject, which it
// keeps referenced (not the model); it finds the cross-tab at every call and
// answers E_POINTER once the cross-tab is deleted.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ICrossTabGroups.h"

#include <cstdint>

class RDCrossTabObject;
class RDReportDocument;
struct ICrossTabObject;

class CMCrossTabGroups : public CSCollection {
    DECLARE_DYNAMIC(CMCrossTabGroups)
public:
    // Takes a reference on `crossTab`; `rows` chooses the row groupings.
    CMCrossTabGroups(RDReportDocument* document, ICrossTabObject* crossTab, bool rows);
    ~CMCrossTabGroups() override;
    CMCrossTabGroups(const CMCrossTabGroups&) = delete;
    CMCrossTabGroups& operator=(const CMCrossTabGroups&) = delete;

    GUID getDualIID() const override { return IID_ICrossTabGroups; }
    // The dual part, without a reference.
    ICrossTabGroups* getCrossTabGroups() { return &m_xCrossTabGroups; }

    CSCollection* createClone() override;
    // 0 for a deleted cross-tab.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XCrossTabGroups final : CSDualPart<CMCrossTabGroups, ICrossTabGroups> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Parent(ICrossTabObject** crossTab) override;
        HRESULT get_Count(LONG* count) override;
        // A new grouping object per call: DISP_E_BADINDEX outside 1 to Count.
        HRESULT get_Item(LONG index, ICrossTabGroup** group) override;
        // A grouping on the field (a field-definition object of this report
        // or its name in formula form) after the last one, the grand total
        // first when there is none; a field that cannot be grouped on
        // (memo, BLOB, picture, a parameter) is E_INVALIDARG. In design
        // only. The section grows to hold the cross-tab (hint 1000); the
        // history is cleared, as every other change of the groupings
        // clears it, since the commands it holds knew the old groupings.
        HRESULT Add(VARIANT Field, ICrossTabGroup** group) override;
        // The grouping at `index` with its cells; hint 1004 goes before the
        // change. Later groupings move one position down; grouping objects
        // handed out keep their position.
        HRESULT Delete(LONG index) override;
    };

    // A new grouping object for `index` (from 1) with a reference.
    HRESULT createGroup(int32_t index, ICrossTabGroup** group);
    RDReportDocument* getReportDocument() const;

    ICrossTabObject* m_crossTab;
    uint16_t m_rows;
    XCrossTabGroups m_xCrossTabGroups{this};
    CSSupportErrorInfoPart<CMCrossTabGroups> m_xSupportErrorInfo{this};
};

// The number of groupings of one direction of `crossTab`.
int32_t CrossTabGroupCount(const RDCrossTabObject& crossTab, bool rows);
