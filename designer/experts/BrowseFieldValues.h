#pragma once
// The field value browser: the distinct values of one database field or
// SQL expression, read straight from the report's database, shown in the
// field value list (ListDialog) to look at or to pick one to paste. It is
// what the format pages' and experts' "Browse" buttons reach through
// BrowseFieldValuesFor once the experts are installed.

class CSObArray;
class CWnd;
class RDFieldDefinition;
class RDFieldManager;
struct FieldValueBrowseRequest;

// Empties `values` and fills them with the field's values as a
// FieldValueCollector collects them under the process's browse limits,
// Escape looked for in `window`; `forListDialog` gives the texts of the
// value list. 1 when the values were read, 0 when the field cannot be
// browsed or the reading failed.
int CollectFieldValues(CWnd* window, RDFieldManager& manager, RDFieldDefinition& field, bool forListDialog,
    CSObArray& values, bool includeParameters, bool allParameterKinds);

// Whether the values of `field` can be browsed: a database field, a
// formula or an SQL expression, neither memo, blob nor picture.
bool CanBrowseFieldValues(const RDFieldDefinition& field);

// The field whose values stand for `field`'s in a value browser: the field
// itself, or for a summary the field it summarizes (none for the counts,
// whose values are numbers of records).
RDFieldDefinition* BrowsedFieldOf(RDFieldDefinition& field);

// Reads the request's field's values, in order (CollectFieldValues, the
// wait cursor shown); for a request of the values only they go into its
// list of values, their texts cut as the list cuts them, and nothing is
// shown (0). Otherwise the list runs modally: layout
// 16691 ("&Paste Data", "&Close") when the request wants a value, else
// 16690 ("&Close"). Nonzero, with the chosen value, its type and text in
// the request, when a value was picked to paste; 0 otherwise, with the
// reading's failure in the request's status.
int BrowseFieldValues(FieldValueBrowseRequest& request);
