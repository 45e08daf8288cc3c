#pragma once
// The text form of dialog templates kept under resources/dialogs, compiled
// at build time into the binary layout (DialogTemplateLayout.h). One
// directive a line; blank lines and lines starting with # are skipped:
//   dialog NAME            starts a template named NAME (a number is an id)
//   extended               writes the extended layout
//   style NAME ...         style names (WS_POPUP ...) or numbers, or-ed
//   exstyle NAME ...
//   place X Y CX CY        in dialog units
//   title "TEXT"
//   font SIZE "FACE"       also sets DS_SETFONT
//   control CLASS ID "TITLE" X Y CX CY [NAME ...]
//                          CLASS Button, Edit, Static, ListBox, ScrollBar
//                          or ComboBox, or a registered class's name; every
//                          control is WS_CHILD and WS_VISIBLE
//   end                    ends the template
// Texts are UTF-8 in double quotes, with \" \\ and \t for a quote, a backslash
// and a tab (TemplateTextTokens.h).
#include "platform/user/DialogTemplateLayout.h"

#include <string>
#include <string_view>
#include <vector>

struct NamedDialogTemplate {
    // The resource name: an id when `isId`, else `name`.
    bool isId = false;
    WORD id = 0;
    std::u16string name;
    DialogTemplateDescription description;
};

// Reads every template of the text. False, with "line N: what is wrong" in
// `error`, for a line it does not understand, a template left open or a
// name used twice.
bool ParseDialogTemplateText(std::string_view text, std::vector<NamedDialogTemplate>& templates, std::string& error);
