/*
 * Works on the texts of report-part links without touching any report object. Data contexts are
 * cut at plus signs and the braced field names taken from the pieces; collecting the names and
 * rebuilding the formula share these two steps, so they agree on what counts as a field. Mapping
 * instead scans the whole text, including the part before the first plus sign.
 */
#include "report/definition/RDReportPartLinks.h"

#include "report/objects/RDReportPartBookmark.h"

#include <algorithm>

namespace {

bool startsWithNoCase(const CString& text, const char16_t* prefix)
{
    // The length test keeps a text shorter than the prefix from matching; the rest of the text is
    // not looked at.
    const CString head(prefix);
    return text.GetLength() >= head.GetLength() && text.Left(head.GetLength()).CompareNoCase(head) == 0;
}

// The pieces after the first "+"; none for a text without one.
std::vector<CString> piecesAfterFirstPlus(const CString& text)
{
    // "a+b+c" gives "b" and "c", and "a+" gives one empty piece. The split knows no quotes or
    // braces, so a plus sign inside a field name also cuts.
    std::vector<CString> pieces;
    int32_t start = text.Find(u'+');
    while (start >= 0) {
        const int32_t next = text.Find(u'+', start + 1);
        pieces.push_back(next < 0 ? text.Mid(start + 1) : text.Mid(start + 1, next - start - 1));
        start = next;
    }
    return pieces;
}

// The reference "{name}" of a piece and its name; false without "{".
bool fieldReferenceOf(const CString& piece, CString& reference, CString& name)
{
    const int32_t open = piece.Find(u'{');
    if (open < 0)
        return false;
    const int32_t close = piece.Find(u'}', open + 1);
    // Without a closing brace the name runs to the end of the piece, and the reference is still
    // built with both braces.
    name = close < 0 ? piece.Mid(open + 1) : piece.Mid(open + 1, close - open - 1);
    reference = u"{" + name + u"}";
    return true;
}

} // namespace

bool isReportServerURI(const CString& uri)
{
    return startsWithNoCase(uri, ReportPartCuidScheme) || startsWithNoCase(uri, ReportPartRuidScheme);
}

uint32_t classifyReportPartLink(const CString& uri, const CString& objectName, const CString& dataContext)
{
    // Tested first, so a link with only an object name or a data context still counts as a report
    // object link.
    if (uri.IsEmpty() && objectName.IsEmpty() && dataContext.IsEmpty())
        return RDHyperlinkUndefined;
    if (startsWithNoCase(uri, ReportPartCuidScheme))
        return RDHyperlinkReportObjectAbsolute;
    if (startsWithNoCase(uri, ReportPartRuidScheme))
        return RDHyperlinkReportObjectRelative;
    return RDHyperlinkReportObject;
}

CString generaliseDataContext(const CString& dataContext)
{
    const int32_t length = dataContext.GetLength();
    // Searching from the end means only the last instance is generalised: "/A[1]/B[2]" gives
    // "/A[1]/B[*]".
    const int32_t open = dataContext.ReverseFind(u'[');
    if (length == 0 || dataContext[length - 1] != u']' || open < 0)
        return dataContext;
    return dataContext.Left(open) + u"[*]";
}

std::vector<CString> collectDataContextFields(const CString& dataContext)
{
    std::vector<CString> names;
    for (const CString& piece : piecesAfterFirstPlus(dataContext)) {
        CString reference;
        CString name;
        // Names keep the order of their first appearance, compared exactly, so the same name in
        // another case is listed again.
        if (fieldReferenceOf(piece, reference, name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

bool dataContextNeedsMapping(const std::vector<CString>& contextFields, const std::vector<CString>& reportFields)
{
    // No context fields means no mapping; an empty report list means mapping as soon as the
    // context names one field.
    return std::any_of(contextFields.begin(), contextFields.end(), [&](const CString& name) {
        return std::find(reportFields.begin(), reportFields.end(), name) == reportFields.end();
    });
}

CString mapDataContextFields(const CString& dataContext, const std::vector<CString>& from,
    const std::vector<CString>& to)
{
    // Names beyond the shorter list have no partner and stay unmapped.
    const size_t pairs = std::min(from.size(), to.size());
    CString result;
    int32_t position = 0;
    while (position < dataContext.GetLength()) {
        bool replaced = false;
        if (dataContext[position] == u'{') {
            for (size_t i = 0; i < pairs && !replaced; ++i) {
                const CString reference = u"{" + from[i] + u"}";
                // The closing brace is part of the comparison, so "{Id}" does not match inside
                // "{Id2}". The first matching pair wins, and the position moves past the source
                // text only: mapping A to B and B to C turns "{A}+{B}" into "{B}+{C}".
                if (dataContext.Mid(position, reference.GetLength()) == reference) {
                    result += u"{" + to[i] + u"}";
                    position += reference.GetLength();
                    replaced = true;
                }
            }
        }
        if (!replaced)
            result += dataContext[position++];
    }
    return result;
}

CString rebuildDataContextFormula(const CString& text, const std::vector<ReportPartField>& fields)
{
    CString formula;
    for (const CString& piece : piecesAfterFirstPlus(text)) {
        CString reference;
        CString name;
        if (!fieldReferenceOf(piece, reference, name))
            continue;
        const auto field = std::find_if(
            fields.begin(), fields.end(), [&](const ReportPartField& candidate) { return candidate.name == name; });
        // A field missing from the list counts as no string and gets CStr.
        const bool isString = field != fields.end() && field->valueType == ReportPartStringValueType;
        if (!formula.IsEmpty())
            formula += u"+";
        // With T.Name a string and T.Id a number, "x+{T.Name}+{T.Id}" becomes
        // "/"+{T.Name}+"/"+CStr({T.Id}), where the quotes belong to the formula. Repeated fields
        // are kept.
        formula += u"\"/\"+";
        formula += isString ? reference : u"CStr(" + reference + u")";
    }
    return formula;
}

CString unquoteStringLiteral(const CString& text)
{
    const int32_t length = text.GetLength();
    // The second quote must be the last character, so "a"+"b" stays whole, as does the empty
    // literal of two quotes.
    if (length > 2 && text[0] == u'"' && text.Find(u'"', 1) == length - 1)
        return text.Mid(1, length - 2);
    return text;
}
