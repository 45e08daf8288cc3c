#pragma once
// The condition fields ("on change of") of one chart as hosts reach them
// (IFieldDefinitions), from 1. Where they live follows the chart's data: a
// chart over the report's records or groups keeps a list of at most two;
// a chart over a cross-tab takes its one or two among the cross-tab's row
// and column groupings, as its layout says (0 two rows, 1 two columns,
// 2 a row then a column, 3 a column then a row, 4 none); an OLAP chart has
// none to list. Add and Delete change the chart's value grid, tell the
// views (hint 1004), mark the document modified and clear the history,
// since the commands it holds knew the old conditions.
//
// Made per request by the chart's ConditionFields; holds a reference to the
// chart's automation object and reaches the model through it at each call,
// answering E_POINTER once the chart is gone.
#include "automation/shared/CMReportObjectCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IFieldDefinitions.h"

#include <cstdint>

class RDChartObject;
class RDCrossTabValueGridDefinition;
class RDFieldDefinition;
class RDStandardValueGridDefinition;
struct IReportObject;

class CMFieldDefinitions : public CMReportObjectCollection {
    DECLARE_DYNAMIC(CMFieldDefinitions)
public:
    // "Invalid field name."; "...Invalid row or column field in cross-tab.";
    // "...Invalid graph data type."
    static constexpr uint32_t InvalidFieldNameString = 30411;
    static constexpr uint32_t InvalidCrossTabFieldString = 30450;
    static constexpr uint32_t InvalidGraphDataTypeString = 30480;

    // Takes a reference to `owner`, the chart's IReportObject, until the
    // collection goes.
    CMFieldDefinitions(CSDoc* document, IReportObject* owner);

    GUID getDualIID() const override { return IID_IFieldDefinitions; }
    IFieldDefinitions* getFieldDefinitions() { return &m_xFieldDefinitions; }

    CSCollection* createClone() override;
    // 0 when the count fails.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

    // The number of condition fields: E_POINTER once the chart is gone,
    // E_NOTIMPL for an owner that is no chart, 30480 for an OLAP chart.
    HRESULT GetGraphConditionFieldCount(int32_t& count) const;
    // Condition `index` (from 1) with a reference, null first:
    // DISP_E_BADINDEX outside 1 to the count.
    HRESULT GetGraphConditionField(int32_t index, IFieldDefinition** field) const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldDefinitions final : CSDualPart<CMFieldDefinitions, IFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IFieldDefinition** field) override;
        // 0 with S_OK when the count fails.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReportObject** object) override;
        // A third condition is E_INVALIDARG. A records chart takes any
        // field but a group name or a parameter (30411), a groups chart a
        // field the report groups on (30411), a cross-tab chart the
        // grouping its layout can take next (30450).
        HRESULT Add(VARIANT Field) override;
        // By position (a 16- or 32-bit integer) or by the condition's name
        // in formula form (a string, or a field-definition object); the
        // first condition of two on one axis of a cross-tab stays (30450).
        HRESULT Delete(VARIANT Field) override;
    };

    // The chart; none once it is gone.
    RDChartObject* chart() const;
    // The condition field of position `index` (from 1, within the count).
    RDFieldDefinition* conditionAt(const RDChartObject& owner, int32_t index) const;
    // The chart, then E_ACCESSDENIED while the document takes no
    // automation edits or the chart's section is not open to design.
    HRESULT reachForChange(RDChartObject*& owner) const;
    // The error of string `stringId` with the report's file name.
    HRESULT fail(uint32_t stringId) const;
    HRESULT addCondition(const VARIANT& value);
    HRESULT addToStandard(RDChartObject& owner, RDStandardValueGridDefinition& grid, RDFieldDefinition& field);
    HRESULT addToCrossTab(RDCrossTabValueGridDefinition& grid, const RDFieldDefinition& field);
    HRESULT deleteCondition(const VARIANT& value);
    // The position `value` names among `count` conditions: S_OK with it,
    // E_INVALIDARG for a selector of another type or one that matches none.
    HRESULT pickCondition(const RDChartObject& owner, const VARIANT& value, int32_t count, int32_t& index) const;
    HRESULT deleteFromCrossTab(RDCrossTabValueGridDefinition& grid, int32_t index, int32_t count);
    // After a change: the automatic titles made again (unless `keepTitles`),
    // the history cleared, the views told (hint 1004), the document
    // marked modified.
    HRESULT finishChange(RDChartObject& owner, bool keepTitles) const;

    XFieldDefinitions m_xFieldDefinitions{this};
    CSSupportErrorInfoPart<CMFieldDefinitions> m_xSupportErrorInfo{this};
};
