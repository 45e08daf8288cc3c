#pragma once
// The parameter fields of a report as hosts reach them
// (IParameterFieldDefinitions): every parameter of the report's field
// manager in its order, read at each call, so every collection and
// enumerator sees a field added or deleted by any road. Add and Delete mark
// the document modified and tell its views, and leave the command history
// alone; GetItemByName may search one of the report's subreports. Made per
// request for a document; owns nothing of the model.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"

class RDFieldManager;
class RDPromptingVarFieldDefinition;
class RDReportDocument;

class CMParameterFieldDefinitions : public CSCollection {
    DECLARE_DYNAMIC(CMParameterFieldDefinitions)
public:
    // The hints the document's views hear when a parameter is added or
    // deleted.
    static constexpr int32_t HintParameterFieldAdded = 1015;
    static constexpr int32_t HintParameterFieldDeleted = 1016;
    // "Invalid Name." for a name taken or not found, "Error in File
    // %1s:\nField is in use." for a parameter that something uses.
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t FieldInUseStatus = 30493;

    explicit CMParameterFieldDefinitions(CSDoc* document);

    GUID getDualIID() const override { return IID_IParameterFieldDefinitions; }
    IParameterFieldDefinitions* getParameterFieldDefinitions() { return &m_xParameterFieldDefinitions; }

    CSCollection* createClone() override;
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The field manager of `document`'s report definition; E_POINTER
    // without one.
    static HRESULT reachFields(CSDoc* document, RDFieldManager*& fields);
    // As reachFields, then E_ACCESSDENIED while the report prints.
    HRESULT reachFieldsForChange(RDFieldManager*& fields) const;
    // The bodies of Add and Delete once the report may change.
    HRESULT addField(RDFieldManager& fields, BSTR parameterName, LMFieldValueType valueType,
        IParameterFieldDefinition** field);
    HRESULT deleteField(RDFieldManager& fields, const VARIANT& index);

    // Each member clears its out value first (E_POINTER without one).
    struct XParameterFieldDefinitions final
        : CSDualPart<CMParameterFieldDefinitions, IParameterFieldDefinitions> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // DISP_E_BADINDEX outside 1 to Count.
        HRESULT get_Item(LONG index, IParameterFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReport** report) override;
        // A report parameter of that name and value type with an empty
        // prompt. An empty name or a value type a parameter cannot have
        // (memo, blob, picture-like, unknown, any other number) is
        // E_INVALIDARG; a name taken (without regard to case) 31410.
        HRESULT Add(BSTR parameterName, LMFieldValueType valueType, IParameterFieldDefinition** field) override;
        // By a 16- or 32-bit index from 1 (DISP_E_BADINDEX outside 1 to
        // Count) or by name; any other index or a name no parameter has is
        // 31410, a parameter in use 30493 (nothing deleted).
        HRESULT Delete(VARIANT index) override;
        // By plain name without regard to case, in the report or, when
        // `subreportName` names one of its subreports (without regard to
        // case), in that subreport; a name no parameter has is 31410.
        HRESULT GetItemByName(BSTR name, VARIANT subreportName, IParameterFieldDefinition** field) override;
    };

    XParameterFieldDefinitions m_xParameterFieldDefinitions{this};
    CSSupportErrorInfoPart<CMParameterFieldDefinitions> m_xSupportErrorInfo{this};
};
