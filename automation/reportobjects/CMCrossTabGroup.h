#pragma once
// One grouping of a cross-tab as an automation object (ICrossTabGroup): its
// field, condition, sort order and specified groups, its background colour
// and whether its subtotal and label are suppressed. Bound to a position
// among its direction's groupings, not to a row or column: after a Delete
// or an Add it addresses whatever grouping holds its position, and once no
// grouping holds it every member answers E_POINTER, as after the cross-tab
// is deleted. Puts run in design only and never change the options in
// place: a copy is changed and handed back whole.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ICrossTabGroup.h"

#include <cstdint>

class RDCrossTabObject;
class RDGridGroup;
class RDGroupOptions;
class RDReportDocument;
struct ICrossTabObject;

class CMCrossTabGroup : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMCrossTabGroup)
public:
    // Takes a reference on `crossTab`; `index` counts from 1.
    CMCrossTabGroup(RDReportDocument* document, ICrossTabObject* crossTab, bool rows, uint16_t index);
    ~CMCrossTabGroup() override;
    CMCrossTabGroup(const CMCrossTabGroup&) = delete;
    CMCrossTabGroup& operator=(const CMCrossTabGroup&) = delete;

    GUID getDualIID() const override { return IID_ICrossTabGroup; }
    // The dual part, without a reference.
    ICrossTabGroup* getCrossTabGroup() { return &m_xCrossTabGroup; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XCrossTabGroup final : CSDualPart<CMCrossTabGroup, ICrossTabGroup> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(ICrossTabObject** crossTab) override;
        HRESULT get_Field(IFieldDefinition** field) override;
        // A field that can be grouped on (as the collection's Add takes
        // it); the history is cleared and hint 1004 sent, also for the
        // field it had.
        HRESULT put_Field(VARIANT field) override;
        // The condition as its field's value type reads it: Boolean
        // changes, date periods, time steps, date-times both; any other
        // type answers lmGCDaily and takes every value as no condition.
        HRESULT get_Condition(LMGroupCondition* condition) override;
        HRESULT put_Condition(LMGroupCondition condition) override;
        HRESULT get_SortDirection(LMSortDirection* direction) override;
        // Ascending, descending or specified order; original order (2) is
        // refused. Leaving specified order drops the specified groups.
        HRESULT put_SortDirection(LMSortDirection direction) override;
        // The number as given, untranslated.
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_EnableSuppressSubtotal(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressSubtotal(VARIANT_BOOL value) override;
        HRESULT get_EnableSuppressLabel(VARIANT_BOOL* value) override;
        HRESULT put_EnableSuppressLabel(VARIANT_BOOL value) override;
        // In specified order only (else 31441): a 2 x n array of strings,
        // each group's name at (0, i) and its condition formula at (1, i).
        HRESULT get_SpecifiedGroups(VARIANT* groups) override;
        // An array of that shape (of strings or of variants holding strings
        // or nothing, also by reference); pairs without a formula are
        // skipped. The history is cleared; no change is announced.
        HRESULT put_SpecifiedGroups(VARIANT* groups) override;
    };

    // The cross-tab and the grouping's row or column: E_POINTER when the
    // cross-tab is deleted or no grouping holds the position any more.
    HRESULT reachGroup(RDCrossTabObject*& crossTab, RDGridGroup*& group) const;
    // The same for a change: E_ACCESSDENIED unless the section is in design.
    HRESULT reachGroupForChange(RDCrossTabObject*& crossTab, RDGridGroup*& group) const;
    // The grouping's options; none for a group without a cross-tab condition.
    static const RDGroupOptions* optionsOf(const RDGridGroup& group);
    // reachGroupForChange, then the grouping's options: E_POINTER for a
    // group without them.
    HRESULT reachOptionsForChange(RDCrossTabObject*& crossTab, RDGridGroup*& group,
        const RDGroupOptions*& options) const;
    // `options` copied into the group's condition.
    static void handBack(RDGridGroup& group, const RDGroupOptions& options);
    // `options` handed back to the group, then the history cleared, hint
    // 1004 with a contents record and the document marked modified.
    HRESULT applyOptions(RDCrossTabObject& crossTab, RDGridGroup& group, const RDGroupOptions& options);
    // Option word `word` of the options as a flag; the put changes nothing
    // for the current value.
    HRESULT getOptionFlag(int32_t word, VARIANT_BOOL* value) const;
    HRESULT putOptionFlag(int32_t word, VARIANT_BOOL value);
    // What follows every change: the history cleared, hint 1004 with a
    // contents record, the document marked modified.
    HRESULT announceChange(RDCrossTabObject& crossTab);
    RDReportDocument* getReportDocument() const;

    ICrossTabObject* m_crossTab;
    uint16_t m_rows;
    uint16_t m_index;
    XCrossTabGroup m_xCrossTabGroup{this};
    CSSupportErrorInfoPart<CMCrossTabGroup> m_xSupportErrorInfo{this};
};
