#pragma once
// The running totals of a report as hosts reach them
// (IRunningTotalFieldDefinitions), in the field manager's order: the order
// they were made in. Add makes one with no field, a sum, and no conditions;
// Delete removes one that nothing uses. Both tell the views, mark the
// document modified and empty the command history, since neither is an
// undoable step. Names are compared without regard to case by Add and by
// GetItemByName alike, so that Add never makes a name GetItemByName cannot
// tell apart; Delete by name finds the one GetItemByName finds.
#include "automation/shared/CMFieldDefinitionCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IRunningTotalFieldDefinitions.h"

class RDRunningTotalFieldDefinition;

class CMRunningTotalFieldDefinitions : public CMFieldDefinitionCollection {
    DECLARE_DYNAMIC(CMRunningTotalFieldDefinitions)
public:
    static constexpr int32_t HintRunningTotalDeleted = 1056;
    static constexpr int32_t HintRunningTotalAdded = 1057;
    // "Invalid Name."; "Error in File %1s:\nField is in use."
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t FieldInUseStatus = 30493;

    explicit CMRunningTotalFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_IRunningTotalFieldDefinitions; }
    GUID getItemIID() const override;
    IRunningTotalFieldDefinitions* getRunningTotalFieldDefinitions() { return &m_xRunningTotalFieldDefinitions; }

    CSCollection* createClone() override;
    int32_t countFields(RDFieldManager& fields) const override;
    RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const override;

    // The first running total whose name equals `name` without regard to
    // case; none otherwise.
    static RDRunningTotalFieldDefinition* findByName(const RDFieldManager& fields, const CString& name);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    HRESULT addField(BSTR name, IRunningTotalFieldDefinition** field);
    HRESULT deleteField(const VARIANT& index);
    HRESULT findField(BSTR name, IRunningTotalFieldDefinition** field) const;

    struct XRunningTotalFieldDefinitions final
        : CSDualPart<CMRunningTotalFieldDefinitions, IRunningTotalFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IRunningTotalFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // E_INVALIDARG for an empty name, 31410 for a name taken.
        HRESULT Add(BSTR runningTotalName, IRunningTotalFieldDefinition** field) override;
        // By a 16- or 32-bit position from 1 (DISP_E_BADINDEX outside 1 to
        // Count) or by name; another index or an unknown name 31410, a
        // running total in use 30493.
        HRESULT Delete(VARIANT index) override;
        // 31410 for a name no running total has.
        HRESULT GetItemByName(BSTR name, IRunningTotalFieldDefinition** field) override;
    };

    XRunningTotalFieldDefinitions m_xRunningTotalFieldDefinitions{this};
    CSSupportErrorInfoPart<CMRunningTotalFieldDefinitions> m_xSupportErrorInfo{this};
};
