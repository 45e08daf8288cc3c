#pragma once
// The texts of report-part links: which hyperlink kind a link's three texts
// make, the fields a pasted data context names, the mapping of those fields
// onto the report's own and the data context formula rebuilt from them.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The schemes of a report kept on a report server, compared ignoring case.
constexpr const char16_t* ReportPartCuidScheme = u"lxcuid:///";
constexpr const char16_t* ReportPartRuidScheme = u"lxruid:///";

// A report field a data context may name: the field list item's text and
// the field's value type.
struct ReportPartField {
    CString name;
    int32_t valueType = 0;
};

// The value type of a string field.
constexpr int32_t ReportPartStringValueType = 11;

// 6 (undefined) when all three texts are empty, 11 or 12 for a URI in the
// "lxcuid:///" or "lxruid:///" scheme, else 8 (a report object of the
// current report or of a report file).
uint32_t classifyReportPartLink(const CString& uri, const CString& objectName, const CString& dataContext);
// The URI names a report on a report server.
bool isReportServerURI(const CString& uri);

// A data context generalised over the instance it selects: "/Sales[2004]"
// gives "/Sales[*]"; a context not ending in "[...]" stays as it is.
CString generaliseDataContext(const CString& dataContext);

// The field names of a data context: the text is split at "+", the part
// before the first "+" skipped; each piece holding "{" gives the name up to
// the following "}", once. A text without "+" names none.
std::vector<CString> collectDataContextFields(const CString& dataContext);

// Some context field is not among the report's (exact comparison).
bool dataContextNeedsMapping(const std::vector<CString>& contextFields, const std::vector<CString>& reportFields);

// Every "{" + from[i] + "}" replaced by "{" + to[i] + "}"; the pairs are
// applied at once, so a name mapped onto another context name is not
// rewritten twice.
CString mapDataContextFields(const CString& dataContext, const std::vector<CString>& from,
    const std::vector<CString>& to);

// The data context formula of a text: for each field reference after the
// first "+", "/" and the reference, converted with CStr unless the field
// (found by name among `fields`) is a string field; joined with "+". A text
// without "+" gives an empty formula.
CString rebuildDataContextFormula(const CString& text, const std::vector<ReportPartField>& fields);

// A formula text that is a single string literal (longer than 2 characters,
// its first double quote's match the last character) without its quotes;
// any other text as it is.
CString unquoteStringLiteral(const CString& text);
