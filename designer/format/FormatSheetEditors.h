#pragma once
// The runners of the field format sheets, the general object sheet, the
// picture sheet and the CSS class dialog.
void RegisterFormatSheetEditors();
