#pragma once
// The one entry to the formula workshop: the request prepared (a
// formatting formula made and bound to its owner, a new formula added to
// the report first), then the workshop run modally over the request's
// parent. Only one workshop is open at a time.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CSObject;
class DBDataInterface;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
struct FormulaWorkshopRequest;

// The editor a request opens with: 0 decide from the formula, 1 the
// formula editor, 2 the formula expert.
uint32_t initialEditorChoice(const FormulaWorkshopRequest& request);
// 3 (restricted to the target) for a restricted request without a
// debugger state, else 2.
uint32_t workshopModeOf(const FormulaWorkshopRequest& request);
// A formatting request gets its formula ("???", use kind 6, one more use,
// bound to its owner); an add-first request adds its target to the report
// through an undoable command. False, after the failure was shown, when the
// workshop is not to open.
bool prepareRequest(FormulaWorkshopRequest& request);
// True when the workshop ran; false when the request could not be
// prepared, and when a workshop is open already (the open one keeps its
// text and stays open).
bool RunFormulaWorkshop(FormulaWorkshopRequest& request);
// The workshop over a report whose database connections are opened first
// (an SQL expression needs the database's functions and fields): false,
// without opening, when they cannot be opened. The sixth argument is kept
// for callers that pass it and is not read.
bool RunFormulaWorkshopAfterConnecting(RDFieldDefinitionInterface* target, RDFieldManagerInterface* fieldManager,
    DBDataInterface* dataInterface, HWND parent, uint16_t addFirst, uint32_t unused, CSObject* debuggerState);
