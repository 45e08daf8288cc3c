#pragma once
// A parameter (prompting variable) field; its 16-bit number identifies it
// within its field manager.
#include "report/RDFieldDefinition.h"

class RDPromptingVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinition)
public:
    RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name, uint16_t number, int32_t valueType);

    bool isParameterField() const override { return true; }
    uint16_t getNumber() const { return m_number; }

protected:
    const char16_t* formulaNamePrefix() const override { return u"?"; }

private:
    uint16_t m_number;
};
