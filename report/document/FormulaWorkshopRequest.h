#pragma once
// What the formula workshop is opened with: the formula field it edits in
// place, the field manager whose fields it offers, the window it is modal
// over (none: no parent) and two words of the caller's that the workshop
// keeps as they come. The designer's host runs it (RDDesignerHostInterface::
// RunFormulaWorkshop); without a host nothing can be asked and the request
// answers "cancelled".
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

struct FormulaWorkshopRequest {
    RDFieldDefinitionInterface* field = nullptr;
    RDFieldManagerInterface* fieldManager = nullptr;
    HWND parent = nullptr;
    int32_t firstWord = 0;
    int32_t secondWord = 0;
};

// How the user left the workshop.
enum class FormulaWorkshopOutcome { Cancelled, Accepted };
