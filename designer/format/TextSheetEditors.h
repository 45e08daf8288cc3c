#pragma once
// The runners of the text sheets: the Format Editor of one text object and
// of a selection of text objects, that of a selection mixing text and
// field objects, and the text format sheet of the in-place editor.
void RegisterTextSheetEditors();
