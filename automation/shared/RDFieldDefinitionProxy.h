#pragma once
// The automation object of a field definition (IFieldDefinition, also
// IDispatch, and IDFieldDefinition for the designer), and the frame every
// kind's automation object is built on. Made by the definition on the first
// request and kept; once the definition is gone it is an orphan and every
// member that needs the definition answers E_POINTER.
//
// Field-definition objects have no connection points and no fonts: a put
// never asks a property-notify sink and nothing fires OnChanged. A put or a
// changing method is refused with E_ACCESSDENIED (after the orphan check)
// while the document does not take automation edits.
//
// Writing a kind's automation object (RDThingFieldDefinitionProxy for the
// model class RDThingFieldDefinition, dual interface IThingFieldDefinition):
//   - derive from RDFieldDefinitionProxy; the constructor takes the model
//     and passes it on;
//   - give the model class its own maker slot (setProxyMaker) and createProxy
//     override, and a static install() here that sets the slot once;
//     whatever hands out the kind (its collection, the report) calls it;
//   - override getDualIID with IID_IThingFieldDefinition, so that
//     ISupportErrorInfo answers S_OK for it alone;
//   - GetInterfaceHook answers IID_IThingFieldDefinition and IID_IDispatch
//     with the kind's dual part, the kind's designer interface (if any) with
//     its designer part, ISupportErrorInfo with its own
//     CSSupportErrorInfoPart, and chains to RDFieldDefinitionProxy's, which
//     answers IFieldDefinition and IDFieldDefinition;
//   - the dual part, a CSDualPart, repeats the common members in one line
//     each: `return outer()->getValueType(type);` (Kind answers the kind's
//     constant through answerKind), the value members with the kind's IID:
//     `return outer()->getFieldValue(value, IID_IThingFieldDefinition, CurrentRecord);`;
//   - its own members clear their out value (E_POINTER without one), then
//     run their body through readMember (gets) or changeMember (puts and
//     changing methods), which take the automation lock, answer E_POINTER
//     for an orphan (and E_ACCESSDENIED for a change the document refuses),
//     hand the body the live definition and turn its running out of memory
//     into E_OUTOFMEMORY;
//   - a collection of the kind derives from CMFieldDefinitionCollection
//     (CMFieldDefinitionCollection.h says how).
#include "automation/shared/WithoutExceptions.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "foundation/automation/AutomationMutex.h"
#include "typelib/Lumora/IDFieldDefinition.h"
#include "typelib/Lumora/IFieldDefinition.h"

#include <cstdint>

class RDFieldDefinition;
class RDReportDocument;

class RDFieldDefinitionProxy : public CSProxy {
    DECLARE_DYNAMIC(RDFieldDefinitionProxy)
public:
    // Which record getFieldValue reads.
    static constexpr int32_t CurrentRecord = 0;
    static constexpr int32_t PreviousRecord = 1;
    static constexpr int32_t NextRecord = 2;

    explicit RDFieldDefinitionProxy(RDFieldDefinition* field);

    // Makes every field definition without an automation object of its own
    // kind hand out an RDFieldDefinitionProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IFieldDefinition; }
    // The definition; none for an orphan.
    RDFieldDefinition* getFieldDefinition() const;
    // The report document the proxy was made in; none when it is no
    // report document.
    RDReportDocument* getReportDocument() const;

    // Whether `document` takes automation edits (bit 0 of its flag word);
    // false for none.
    static bool acceptsAutomationEdits(const CSDoc* document);
    // The automation kind of `field` by its kind tests, in the order
    // database, formula, special variable, group name, parameter, summary,
    // running total, SQL expression; false (kind untouched) for none of
    // them (the OLAP definitions).
    static bool kindOf(const RDFieldDefinition& field, LMFieldKind& kind);

    // The parent window a designer method's handle names; none for 0.
    static HWND parentWindowOf(LONG handle) { return reinterpret_cast<HWND>(static_cast<intptr_t>(handle)); }

    // The shared implementations of the common members. Each takes the
    // automation lock, clears its out value (E_POINTER without one) and
    // answers E_POINTER for an orphan; none changes anything.
    // Kind by kindOf; S_OK with nothing written for a definition of no kind.
    HRESULT getKind(LMFieldKind* kind) const;
    // A kind's own Kind: its constant once the orphan check passes.
    HRESULT answerKind(LMFieldKind constant, LMFieldKind* kind) const;
    HRESULT getValueType(LMFieldValueType* type) const;
    // The stored value length in bytes, as the definition's 16-bit field.
    HRESULT getNumberOfBytes(SHORT* bytes) const;
    // The formula form ("{@Profit}"), or what the kind gives instead.
    HRESULT getName(BSTR* name) const;
    // The document's IReport, activated.
    HRESULT getParent(IReport** report) const;
    HRESULT getUseCount(LONG* count) const;
    // The value in the record `which` names (CurrentRecord, PreviousRecord,
    // NextRecord) while the document fires a formatting event: empty with
    // S_OK outside one, for a field nothing uses and for memo, blob and
    // picture-like fields; a failing read is its status's error with `iid`.
    HRESULT getFieldValue(VARIANT* value, REFIID iid, int32_t which) const;

    // The frame of a member that reads: the automation lock, then E_POINTER
    // for an orphan, then `body(definition)`'s answer; memory that runs out
    // in the body is E_OUTOFMEMORY, never an exception out of the member.
    template <class Body> HRESULT readMember(Body body) const
    {
        const AutomationLock lock;
        RDFieldDefinition* field = getFieldDefinition();
        return field ? WithoutExceptions([&] { return body(*field); }) : E_POINTER;
    }
    // The frame of a put or changing method: as readMember, with
    // E_ACCESSDENIED before the body while the document takes no
    // automation edits.
    template <class Body> HRESULT changeMember(Body body) const
    {
        const AutomationLock lock;
        RDFieldDefinition* field = getFieldDefinition();
        if (!field)
            return E_POINTER;
        return acceptsAutomationEdits(m_document) ? WithoutExceptions([&] { return body(*field); }) : E_ACCESSDENIED;
    }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldDefinition final : CSDualPart<RDFieldDefinitionProxy, IFieldDefinition> {
        using CSDualPart::CSDualPart;
        HRESULT get_Kind(LMFieldKind* kind) override;
        HRESULT get_ValueType(LMFieldValueType* type) override;
        HRESULT get_NumberOfBytes(SHORT* bytes) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Value(VARIANT* value) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        HRESULT get_UseCount(LONG* count) override;
    };
    struct XDesignerFieldDefinition final : IDFieldDefinition, CInterfacePart<RDFieldDefinitionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The formula name without braces ("@Profit").
        HRESULT getFormulaName(BSTR* name) override;
    };

    XFieldDefinition m_xFieldDefinition{this};
    XDesignerFieldDefinition m_xDesignerFieldDefinition{this};
    CSSupportErrorInfoPart<RDFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
