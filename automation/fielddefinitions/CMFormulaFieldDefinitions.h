#pragma once
// The report formulas as hosts reach them (IFormulaFieldDefinitions, IReport's
// FormulaFields): the formulas of use kind 0 in the field manager's order,
// without the condition formulas. Add and Delete change the report at once
// and empty the command history, so that no undo step refers to a formula
// that was made or destroyed outside it; names are looked up among the
// report formulas only.
#include "automation/shared/CMFieldDefinitionCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IFormulaFieldDefinitions.h"

class CMFormulaFieldDefinitions : public CMFieldDefinitionCollection {
    DECLARE_DYNAMIC(CMFormulaFieldDefinitions)
public:
    // The hints the document's views hear when a formula is added or deleted.
    static constexpr int32_t HintFormulaAdded = 1010;
    static constexpr int32_t HintFormulaDeleted = 1011;
    // "Invalid Name." and "Error in File %1s:\nField is in use.".
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t FieldInUseStatus = 30493;

    explicit CMFormulaFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_IFormulaFieldDefinitions; }
    IFormulaFieldDefinitions* getFormulaFieldDefinitions() { return &m_xFormulaFieldDefinitions; }

    GUID getItemIID() const override;
    int32_t countFields(RDFieldManager& fields) const override;
    RDFieldDefinition* fieldAt(RDFieldManager& fields, int32_t index) const override;
    CSCollection* createClone() override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    HRESULT addFormula(RDFieldManager& fields, const CString& name, const CString& text,
        IFormulaFieldDefinition** field);
    HRESULT deleteFormula(RDFieldManager& fields, const VARIANT& index);

    struct XFormulaFieldDefinitions final : CSDualPart<CMFormulaFieldDefinitions, IFormulaFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IFormulaFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // A report formula of that name and text in the document's
        // FormulaSyntax, compiled (a compile error stays with it). An empty
        // name or text is E_INVALIDARG; a name any formula has (without
        // regard to case) 31410.
        HRESULT Add(BSTR name, BSTR text, IFormulaFieldDefinition** field) override;
        // By a 16- or 32-bit index from 1 (DISP_E_BADINDEX outside 1 to
        // Count) or by plain name among the report formulas; any other
        // index, an empty name or one no report formula has is 31410, a
        // formula in use 30493 (nothing deleted).
        HRESULT Delete(VARIANT index) override;
        // By plain name without regard to case; 31410 for none.
        HRESULT GetItemByName(BSTR name, IFormulaFieldDefinition** field) override;
    };

    XFormulaFieldDefinitions m_xFormulaFieldDefinitions{this};
    CSSupportErrorInfoPart<CMFormulaFieldDefinitions> m_xSupportErrorInfo{this};
};
