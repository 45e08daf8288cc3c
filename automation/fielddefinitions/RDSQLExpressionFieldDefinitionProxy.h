#pragma once
// The automation object of an SQL expression (ISQLExpressionFieldDefinition,
// also IFieldDefinition, and IDSQLExpressionFieldDefinition for the
// designer): its name, its SQL text and the database's check of it, and the
// designer's edit, rename and delete. A text is taken only when it is one
// scalar expression (no ";", comment or unpaired parenthesis outside its
// literals), since it goes into the statements the engine builds. Once the
// expression is gone every member answers E_POINTER.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/IDSQLExpressionFieldDefinition.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinition.h"

class RDSQLExpressionFieldDefinition;

class RDSQLExpressionFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDSQLExpressionFieldDefinitionProxy)
public:
    explicit RDSQLExpressionFieldDefinitionProxy(RDSQLExpressionFieldDefinition* field);

    // Makes every SQL expression hand out this proxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ISQLExpressionFieldDefinition; }
    RDSQLExpressionFieldDefinition* getExpression() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSQLExpressionFieldDefinition final
        : CSDualPart<RDSQLExpressionFieldDefinitionProxy, ISQLExpressionFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        // "{%" + name + "}".
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        // The plain name, without "%" and braces.
        HRESULT get_SQLExpressionFieldName(BSTR* name) override;
        // The SQL text; LastGetFormulaSyntax is left alone.
        HRESULT get_Text(BSTR* text) override;
        // A text that is not one scalar expression is refused with 31492
        // and nothing is stored; else it is stored unresolved and the views
        // hear hint 1062.
        HRESULT put_Text(BSTR text) override;
        // Resolves the text with the report's database: VARIANT_TRUE
        // without a message, or FALSE with the database's message.
        HRESULT Check(VARIANT_BOOL* ok, BSTR* message) override;
    };
    struct XDesignerSQLExpressionFieldDefinition final : IDSQLExpressionFieldDefinition,
                                                         CInterfacePart<RDSQLExpressionFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The report's connections opened, then the host's formula
        // workshop on the expression; S_OK in every case.
        HRESULT editSQLExpressionField(LONG hWnd) override;
        HRESULT renameSQLExpressionField(LONG hWnd) override;
        // With the designer's questions; the uses are dropped by a command
        // even when there are none.
        HRESULT deleteSQLExpressionField() override;
    };

    XSQLExpressionFieldDefinition m_xSQLExpressionFieldDefinition{this};
    XDesignerSQLExpressionFieldDefinition m_xDesignerSQLExpressionFieldDefinition{this};
    CSSupportErrorInfoPart<RDSQLExpressionFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
