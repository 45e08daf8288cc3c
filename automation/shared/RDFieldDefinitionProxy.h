#pragma once
// The automation object of a field definition (IFieldDefinition, also
// IDispatch), in its least form: what hosts hand back to name the field,
// as sort fields and group options take it. Made by the definition on the
// first request and kept; once the definition is gone it is an orphan.
// Kinds with an automation object of their own make that instead.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IFieldDefinition.h"

class RDFieldDefinition;

class RDFieldDefinitionProxy : public CSProxy {
    DECLARE_DYNAMIC(RDFieldDefinitionProxy)
public:
    explicit RDFieldDefinitionProxy(RDFieldDefinition* field);

    // Makes every field definition without an automation object of its own
    // kind hand out an RDFieldDefinitionProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IFieldDefinition; }
    // The definition; none for an orphan.
    RDFieldDefinition* getFieldDefinition() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldDefinition final : CSDualPart<RDFieldDefinitionProxy, IFieldDefinition> {
        using CSDualPart::CSDualPart;
    };

    XFieldDefinition m_xFieldDefinition{this};
    CSSupportErrorInfoPart<RDFieldDefinitionProxy> m_xSupportErrorInfo{this};
};
