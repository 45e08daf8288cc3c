#pragma once
// The group-name fields of a report as hosts reach them
// (IGroupNameFieldDefinitions, IReport's GroupNameFields), one per group in
// group order. There is no Add or Delete: the fields come and go with the
// groups.
#include "automation/shared/CMFieldDefinitionCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IGroupNameFieldDefinitions.h"

class CMGroupNameFieldDefinitions : public CMFieldDefinitionCollection {
    DECLARE_DYNAMIC(CMGroupNameFieldDefinitions)
public:
    explicit CMGroupNameFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_IGroupNameFieldDefinitions; }
    IGroupNameFieldDefinitions* getGroupNameFieldDefinitions() { return &m_xGroupNameFieldDefinitions; }

    GUID getItemIID() const override;
    // The report's groups, and the group-name field of group `index` (from
    // 0); none for a group without one.
    int32_t countFields(RDFieldManager& fields) const override;
    RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const override;
    CSCollection* createClone() override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XGroupNameFieldDefinitions final
        : CSDualPart<CMGroupNameFieldDefinitions, IGroupNameFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // By group number from 1: DISP_E_BADINDEX outside 1 to Count, E_FAIL
        // for a group without a group-name field.
        HRESULT get_Item(LONG index, IGroupNameFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
    };

    XGroupNameFieldDefinitions m_xGroupNameFieldDefinitions{this};
    CSSupportErrorInfoPart<CMGroupNameFieldDefinitions> m_xSupportErrorInfo{this};
};
