#pragma once
// The runners of the line and box Format Editors: one line or box (the
// object sheets Line and Box) and a selection of lines, of boxes, or of
// both (the format editors Line, Box and LineAndBox); and the cross-tab
// expert's Style tab (VCrossTabStyleExpert).
void RegisterLineBoxEditors();
