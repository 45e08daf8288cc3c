#pragma once
// The automation object of a database field the report uses
// (IDatabaseFieldDefinition, also IFieldDefinition): its formula form, its
// column's own name and its table's alias. Made by the definition on the
// first request (InstallDatabaseAutomation installs the maker) and kept;
// once the definition is gone every member answers E_POINTER.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"

class RDDatabaseFieldDefinition;

class RDDatabaseFieldDefinitionProxy : public CSProxy {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinitionProxy)
public:
    explicit RDDatabaseFieldDefinitionProxy(RDDatabaseFieldDefinition* field);

    // The definitions' proxy maker.
    static CSProxy* make(RDDatabaseFieldDefinition* field);

    GUID getDualIID() const override { return IID_IDatabaseFieldDefinition; }
    // The definition; null for an orphan.
    RDDatabaseFieldDefinition* getFieldDefinition() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDatabaseFieldDefinition final : CSDualPart<RDDatabaseFieldDefinitionProxy, IDatabaseFieldDefinition> {
        using CSDualPart::CSDualPart;
        // The formula form: "{table.field}".
        HRESULT get_Name(BSTR* name) override;
        // The column's own name, without its table.
        HRESULT get_DatabaseFieldName(BSTR* name) override;
        HRESULT get_TableAliasName(BSTR* name) override;
    };

    enum class NamePart { FormulaForm, FieldName, TableAlias };
    HRESULT returnName(NamePart part, BSTR* out) const;

    XDatabaseFieldDefinition m_xDatabaseFieldDefinition{this};
    CSSupportErrorInfoPart<RDDatabaseFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
