#pragma once
// What the formula workshop is opened with: the field it shows first (in
// and out: a formatting formula made for the request is left here), the
// field manager whose report it edits, the window it is modal over (none:
// no parent) and how it opens. The designer's host runs it
// (RDDesignerHostInterface::RunFormulaWorkshop); without a host nothing can
// be asked and the request answers "cancelled".
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSObject;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

struct FormulaWorkshopRequest {
    FormulaWorkshopRequest() = default;
    FormulaWorkshopRequest(RDFieldDefinitionInterface* target, RDFieldManagerInterface* manager, HWND parentWindow,
        uint16_t restrictedFlag, uint16_t preferExpertFlag)
        : field(target), fieldManager(manager), parent(parentWindow), preferExpert(preferExpertFlag),
          restricted(restrictedFlag)
    {
    }

    // The target: a formula field, SQL expression field, custom function
    // or formatting formula.
    RDFieldDefinitionInterface* field = nullptr;
    RDFieldManagerInterface* fieldManager = nullptr;
    HWND parent = nullptr;
    // The first editor is the formula expert rather than the formula editor.
    uint16_t preferExpert = 0;
    // Without a debugger state the workshop opens restricted to the target.
    uint16_t restricted = 0;
    CString alertText;
    CSObject* alert = nullptr;
    uint16_t unread = 1;
    // Nonzero for a formatting formula: the value-choice kind of the format
    // attribute, with the attribute id (1 to 90) and the owner's context
    // given to a formula made for the request.
    uint32_t valueChoice = 0;
    uint32_t attribute = 0;
    uint32_t ownerContext = 0;
    // The report object whose formatting formula the target is.
    CSObject* owner = nullptr;
    // A formatting-formula target is shown under "Current Formula".
    uint16_t currentFormula = 0;
    CSObject* formattedObject = nullptr;
    CSObject* formattedArea = nullptr;
    // The target is a new formula or SQL expression field not yet in the report.
    uint16_t addFirst = 0;
    // The error chain of a formula that failed while the report ran; opens
    // the workshop on the error.
    CSObject* debuggerState = nullptr;
};

// How the user left the workshop.
enum class FormulaWorkshopOutcome { Cancelled, Accepted };
