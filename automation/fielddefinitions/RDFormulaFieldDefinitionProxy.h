#pragma once
// The automation object of a formula (IFormulaFieldDefinition, also
// IFieldDefinition, and IDFormulaFieldDefinition for the designer): its
// name, its text in the syntax it was written in, the check of that text,
// and the designer's edit, rename and delete. Every formula hands out this
// one, condition formulas included; once the formula is gone every member
// answers E_POINTER.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "typelib/Lumora/IDFormulaFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinition.h"

class RDFormulaFieldDefinition;

class RDFormulaFieldDefinitionProxy : public RDFieldDefinitionProxy {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionProxy)
public:
    explicit RDFormulaFieldDefinitionProxy(RDFormulaFieldDefinition* field);

    // Makes every formula hand out this proxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IFormulaFieldDefinition; }
    RDFormulaFieldDefinition* getFormula() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFormulaFieldDefinition final : CSDualPart<RDFormulaFieldDefinitionProxy, IFormulaFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        // "{@" + name + "}".
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        // The plain name, without "@" and braces.
        HRESULT get_FormulaFieldName(BSTR* name) override;
        // The text as written; the document's LastGetFormulaSyntax becomes
        // the formula's syntax.
        HRESULT get_Text(BSTR* text) override;
        // Stored in the document's FormulaSyntax and compiled, even when it
        // does not compile (Check tells); the views hear hint 1012.
        HRESULT put_Text(BSTR text) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        // Compiles the text: VARIANT_TRUE without a message, or FALSE with
        // the formula language's message. A formula error is no failure.
        HRESULT Check(VARIANT_BOOL* ok, BSTR* message) override;
    };
    struct XDesignerFormulaFieldDefinition final : IDFormulaFieldDefinition,
                                                   CInterfacePart<RDFormulaFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The host's formula workshop; what it changes is made again by an
        // undoable command. S_OK once it closes.
        HRESULT editFormula(LONG hWnd) override;
        // With the designer's questions; a formula nothing uses goes
        // without one.
        HRESULT deleteFormula() override;
        // Through the host's field-name dialog and an undoable command.
        HRESULT renameFormula(LONG hWnd) override;
    };

    XFormulaFieldDefinition m_xFormulaFieldDefinition{this};
    XDesignerFormulaFieldDefinition m_xDesignerFormulaFieldDefinition{this};
    CSSupportErrorInfoPart<RDFormulaFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
