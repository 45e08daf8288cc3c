#pragma once
// The editors' fallback for `lumora design --dialog plain-editor`: the editor
// frame with a toolbar of Cut and Paste buttons docked at its top, their
// states following the selection and the clipboard at idle time, and the
// plain edit, behind the editor interface, as its pane. Escape or the close
// box ends it with IDCANCEL; the text typed is what it chose.
#include "platform/base/WinTypes.h"

#include <string>

struct PlainEditorOutcome {
    INT_PTR result = 0;
    // The edit's text, UTF-8.
    std::string text;
};

// Runs the frame modally on the installed event source.
PlainEditorOutcome RunPlainEditorDialog();
