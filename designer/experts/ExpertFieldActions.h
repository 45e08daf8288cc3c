#pragma once
// The "Browse Data..." and "Find Field..." buttons of the pages that offer
// an ExpertFieldList: the values of a field listed for the user, and the
// search for the next field whose name holds a typed text.
#include "platform/base/WinTypes.h"

#include <cstdint>

class CWnd;
class ExpertFieldList;
class RDFieldDefinition;
class RDReportDefinition;

// The list box `list` showing the fields by their list texts, the first selected.
void FillExpertFieldListBox(HWND list, const ExpertFieldList& fields);
// The field when its values can be browsed; none otherwise.
RDFieldDefinition* BrowsableExpertField(const ExpertFieldList& fields, int32_t index);
// Lists the field's values in a window owned by `owner`.
void BrowseExpertFieldValues(CWnd& owner, RDReportDefinition& definition, RDFieldDefinition& field);
// Asks for a text (starting with the selected field's name) and answers the
// index of the field found from `selected` on, else from the top; -1 when
// cancelled or, after "The search string could not be found. ", when none
// holds it.
int32_t FindExpertField(CWnd& owner, const ExpertFieldList& fields, int32_t selected);
