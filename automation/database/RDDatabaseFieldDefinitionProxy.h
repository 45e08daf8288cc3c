#pragma once
// The automation object of a database field the report uses
// (IDatabaseFieldDefinition, also IFieldDefinition, and
// IDDatabaseFieldDefinition for the designer): the common members, its
// column's own name, its table's alias and its display name, read only, and
// the browse dialog of its values. Made by the definition on the first
// request (InstallDatabaseAutomation installs the maker) and kept; once the
// definition is gone every member answers E_POINTER.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/IDDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"

class RDDatabaseFieldDefinition;

class RDDatabaseFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinitionProxy)
public:
    explicit RDDatabaseFieldDefinitionProxy(RDDatabaseFieldDefinition* field);

    // The definitions' proxy maker.
    static CSProxy* make(RDDatabaseFieldDefinition* field);

    GUID getDualIID() const override { return IID_IDatabaseFieldDefinition; }
    // The definition; null for an orphan.
    RDDatabaseFieldDefinition* getDatabaseField() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDatabaseFieldDefinition final : CSDualPart<RDDatabaseFieldDefinitionProxy, IDatabaseFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        // The formula form: "{table.field}".
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        // The column's own name, without its table.
        HRESULT get_DatabaseFieldName(BSTR* name) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        HRESULT get_TableAliasName(BSTR* name) override;
        // The name as the designer lists it, with the description where the
        // designer's option asks for one.
        HRESULT get_DatabaseFieldDisplayName(BSTR* name) override;
    };
    struct XDesignerDatabaseFieldDefinition final : IDDatabaseFieldDefinition,
                                                    CInterfacePart<RDDatabaseFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The field's values in the host's browse dialog over `hWnd` (0:
        // none), with a use held meanwhile so that the data engine reads
        // the field; S_OK whatever the dialog did.
        HRESULT browseData(LONG hWnd) override;
    };

    enum class NamePart { FieldName, TableAlias, DisplayName };
    HRESULT returnName(NamePart part, BSTR* out) const;

    XDatabaseFieldDefinition m_xDatabaseFieldDefinition{this};
    XDesignerDatabaseFieldDefinition m_xDesignerDatabaseFieldDefinition{this};
    CSSupportErrorInfoPart<RDDatabaseFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
