#pragma once
// What the running-total dialog and the field-name dialog are opened with
// and give back. The designer's host runs them (RDDesignerHostInterface);
// a dialog edits its request in place and answers IDOK, or IDCANCEL to
// leave everything as it was. Without a host nothing can be asked and the
// answer is IDCANCEL.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDGroupAreaPair;

// One condition of a running total: its kind (0 none, 1 on change of a
// field, 2 on change of a group, 3 on a formula) and what that kind uses.
// A formula condition's text is edited in the formula field itself.
struct RunningTotalConditionChoice {
    uint32_t kind = 0;
    RDFieldDefinitionInterface* field = nullptr;
    RDGroupAreaPair* group = nullptr;
    RDFieldDefinitionInterface* formula = nullptr;
};

struct RunningTotalDialogRequest {
    RDFieldManagerInterface* fieldManager = nullptr;
    HWND parent = nullptr;
    // Editing an existing running total rather than making one.
    bool editMode = true;
    CString name;
    RDFieldDefinitionInterface* summarizedField = nullptr;
    int32_t operation = 0;
    RDFieldDefinitionInterface* secondField = nullptr;
    int32_t operationParameter = 0;
    int16_t percentageFlag = 0;
    RunningTotalConditionChoice resetCondition;
    RunningTotalConditionChoice evaluateCondition;
};

// A new name for a field of `fieldKind` (the field manager's kind numbers);
// the dialog checks it suits that kind.
struct FieldNameDialogRequest {
    RDFieldManagerInterface* fieldManager = nullptr;
    HWND parent = nullptr;
    int32_t fieldKind = 0;
    CString name;
};
