#pragma once
// The SQL expressions of a report as hosts reach them
// (ISQLExpressionFieldDefinitions, IReport's SQLExpressionFields), in the
// field manager's order. Add and Delete change the report at once and empty
// the command history, so that no undo step refers to an expression that was
// made or destroyed outside it. Add takes a text only when it is one scalar
// expression.
#include "automation/shared/CMFieldDefinitionCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinitions.h"

class CMSQLExpressionFieldDefinitions : public CMFieldDefinitionCollection {
    DECLARE_DYNAMIC(CMSQLExpressionFieldDefinitions)
public:
    // The hints the document's views hear when an expression is added or
    // deleted.
    static constexpr int32_t HintExpressionAdded = 1060;
    static constexpr int32_t HintExpressionDeleted = 1061;
    // "Invalid Name." and "Error in File %1s:\nField is in use.".
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t FieldInUseStatus = 30493;

    explicit CMSQLExpressionFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_ISQLExpressionFieldDefinitions; }
    ISQLExpressionFieldDefinitions* getSQLExpressionFieldDefinitions() { return &m_xSQLExpressionFieldDefinitions; }

    GUID getItemIID() const override;
    int32_t countFields(RDFieldManager& fields) const override;
    RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const override;
    CSCollection* createClone() override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    HRESULT addExpression(RDFieldManager& fields, const CString& name, const CString& text,
        ISQLExpressionFieldDefinition** field);
    HRESULT deleteExpression(RDFieldManager& fields, const VARIANT& index);

    struct XSQLExpressionFieldDefinitions final
        : CSDualPart<CMSQLExpressionFieldDefinitions, ISQLExpressionFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, ISQLExpressionFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // An expression of that name and text, unresolved. An empty name or
        // text is E_INVALIDARG, a name taken (without regard to case)
        // 31410, a text that is not one scalar expression 31492 (nothing
        // made).
        HRESULT Add(BSTR name, BSTR text, ISQLExpressionFieldDefinition** field) override;
        // By a 16- or 32-bit index from 1 (DISP_E_BADINDEX outside 1 to
        // Count) or by plain name; any other index, an empty name or one no
        // expression has is 31410, an expression in use 30493 (nothing
        // deleted).
        HRESULT Delete(VARIANT index) override;
        // By plain name without regard to case; 31410 for none.
        HRESULT GetItemByName(BSTR name, ISQLExpressionFieldDefinition** field) override;
    };

    XSQLExpressionFieldDefinitions m_xSQLExpressionFieldDefinitions{this};
    CSSupportErrorInfoPart<CMSQLExpressionFieldDefinitions> m_xSupportErrorInfo{this};
};
