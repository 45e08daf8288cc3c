#pragma once
// The summaries of one cross-tab or chart object as hosts reach them
// (IObjectSummaryFieldDefinitions): a cross-tab's, or those of a chart's
// value grid (a grid over the report's records or groups lists its own; one
// over a cross-tab counts as its one summary). Add and Delete change the
// object, tell the views what changed in it (hint 1004, and 1000 when a
// cross-tab's section grew) and mark the document modified. Made per
// request; holds a reference to its object's automation object and reaches
// the model through it at each call.
//
// The SummaryFields properties of cross-tab and chart objects make it with
// their document and the IReportObject of their own automation object.
#include "automation/shared/CMReportObjectCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"

class RDFieldDefinition;
class RDReportObject;
struct IReportObject;

class CMObjectSummaryFieldDefinitions : public CMReportObjectCollection {
    DECLARE_DYNAMIC(CMObjectSummaryFieldDefinitions)
public:
    static constexpr int32_t HintSectionGrew = 1000;
    static constexpr int32_t HintObjectContentsChanged = 1004;
    // "Invalid field name."; "Error in File %1s:\nInvalid graph type."
    static constexpr uint32_t InvalidFieldNameStatus = 30411;
    static constexpr uint32_t InvalidGraphTypeStatus = 30458;

    // Takes a reference to `owner` (none is taken by its getter) until the
    // collection goes.
    CMObjectSummaryFieldDefinitions(CSDoc* document, IReportObject* owner);

    GUID getDualIID() const override { return IID_IObjectSummaryFieldDefinitions; }
    IObjectSummaryFieldDefinitions* getObjectSummaryFieldDefinitions() { return &m_xObjectSummaryFieldDefinitions; }

    CSCollection* createClone() override;
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The owner's model; none once it is gone.
    RDReportObject* object() const;
    // The number of summaries: E_POINTER for a gone object, E_NOTIMPL for
    // one that is neither a chart nor a cross-tab.
    HRESULT countSummaries(int32_t& count) const;
    // Summary `index` (from 0) of the object; none past the end.
    RDFieldDefinition* summaryAt(int32_t index) const;
    // As countSummaries, then E_ACCESSDENIED while the document takes no
    // automation edits or the object's section is not in design.
    HRESULT reachForChange(RDReportObject*& owner) const;
    HRESULT addSummary(const VARIANT& field);
    HRESULT addToChart(RDReportObject& owner, RDFieldDefinition& field);
    HRESULT addToCrossTab(RDReportObject& owner, RDFieldDefinition& field);
    HRESULT deleteSummary(LONG index);
    void tellContentsChanged(RDReportObject& owner) const;

    struct XObjectSummaryFieldDefinitions final
        : CSDualPart<CMObjectSummaryFieldDefinitions, IObjectSummaryFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, ISummaryFieldDefinition** field) override;
        // 0 with S_OK when the object is gone or has no summaries of its own.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReportObject** object) override;
        // A chart over records makes a summary of the field (a summary keeps
        // its operation, another field is summed when numeric, else
        // counted); a chart over groups takes a summary as it is; a
        // cross-tab sums a numeric field and counts another.
        HRESULT Add(VARIANT summaryField) override;
        HRESULT Delete(LONG index) override;
    };

    XObjectSummaryFieldDefinitions m_xObjectSummaryFieldDefinitions{this};
    CSSupportErrorInfoPart<CMObjectSummaryFieldDefinitions> m_xSupportErrorInfo{this};
};
