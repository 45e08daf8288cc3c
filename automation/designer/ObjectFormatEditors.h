#pragma once
// The general object editor and the line and box editor for a selection:
// the selection's common object format and border are gathered, the
// editor opens through the installed editor factory (DesignerEditorFactory.h)
// and, when the user confirms it, the one command it builds runs through
// the document's history. A status: the command's, 0 after a cancel or when
// nothing was changed. The list is not empty.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportDocument;
class RDReportObjectList;

// "Format Editor".
constexpr int32_t FormatEditorCaptionId = 17006;
// The line page's own template, and the caption it takes for lines and
// boxes together.
constexpr int32_t LineBoxPageTemplateId = 16543;
constexpr int32_t LineAndBoxCaptionId = 25925;

// `flag` 0 opens the sheet with its last flag set (the callers pass 0 for
// a selection of mixed kinds).
[[nodiscard]] uint32_t openObjectFormatEditor(RDReportDocument& document, const RDReportObjectList& list, uint16_t flag,
    HWND owner);
// The box sheet for boxes only, the line page for lines only, the line
// page captioned "Line and Box" for anything else.
[[nodiscard]] uint32_t openLineBoxEditor(RDReportDocument& document, const RDReportObjectList& list, HWND owner);
