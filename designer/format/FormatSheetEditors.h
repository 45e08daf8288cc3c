#pragma once
// The runners of the field format sheets (of objects, of a selection and of
// a text's field element), the general object sheet, the picture sheet and
// the CSS class dialog.
void RegisterFormatSheetEditors();
