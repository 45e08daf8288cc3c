#pragma once
// The connection text of an ADO command of a data environment that shapes
// its rows into a hierarchy ("SHAPE {...} APPEND ..."): such a command runs
// only through the data-shape provider, which reaches the database through
// the provider the text named, now given as its "Data Provider".
#include "platform/mfc/core/CString.h"

// Whether `commandText`, leading blanks removed, begins with "shape",
// ignoring case.
bool IsDataShapeCommand(const CString& commandText);

// `connectionText` for the data-shape provider. A text whose "Provider"
// value begins with "MSDataShape" (ignoring case) is returned as it is;
// otherwise "Provider=MSDataShape;" comes first, followed by the text with
// "Data " put before its "Provider" key, or by the whole text when it names
// no provider. Keys are matched ignoring case and surrounding blanks; a
// quoted value may hold ";".
CString DataShapeConnectionText(const CString& connectionText);
