#pragma once
// The field value browser: the distinct values of one database field or
// SQL expression, read straight from the report's database, shown in the
// field value list (ListDialog) to look at or to pick one to paste. It is
// what the format pages' and experts' "Browse" buttons reach through
// BrowseFieldValuesFor once the experts are installed.
#include <cstddef>
#include <cstdint>

class CSObArray;
class DBDataInterface;
class RDFieldDefinition;
struct FieldValueBrowseRequest;

// The most values listed; the rest are not read.
constexpr size_t MaxBrowsedFieldValues = 1000;

// Appends a DataValueItem per distinct value of `field` to `items` (which
// then owns them), in the order the database gives them, without asking
// the user to log on; nulls are left out, and reading stops after
// `maxValues` values. A value's text is the value itself for a string and
// its default text (FormatValueText) otherwise. The browser's failure, or
// 14594 when an item cannot be made; what was added stays.
[[nodiscard]] uint32_t CollectFieldValues(DBDataInterface& data, const RDFieldDefinition& field, CSObArray& items,
    size_t maxValues = MaxBrowsedFieldValues);

// Whether the values of `field` can be browsed: a database field, a
// formula or an SQL expression, neither memo, blob nor picture.
bool CanBrowseFieldValues(const RDFieldDefinition& field);

// Reads the request's field's values; for a request of the values only
// they go into its list of values, their texts cut as the list cuts them,
// and nothing is shown (0). Otherwise the
// list runs modally: layout
// 16691 ("&Paste Data", "&Close") when the request wants a value, else
// 16690 ("&Close"). Nonzero, with the chosen value, its type and text in
// the request, when a value was picked to paste; 0 otherwise, with the
// reading's failure in the request's status.
int BrowseFieldValues(FieldValueBrowseRequest& request);
