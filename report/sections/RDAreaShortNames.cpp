/*
 * Translates between an area and its short name in both directions, over the pairs the report
 * definition holds. Areas are recognised by address, so an equal-looking area of another
 * definition gets no name. Both directions must agree on the names and on the rule that a
 * subreport has no page areas, or a name given out would not lead back to its area.
 */
#include "report/sections/RDAreaShortNames.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"

#include <limits>
#include <string>

namespace {

// A definition without a document counts as a main report, so its page areas keep their names.
bool isSubreport(const RDReportDefinition& definition)
{
    const RDReportDocument* document = definition.getDocument();
    return document && !document->isTopLevel();
}

RDArea* areaOf(const RDAreaPair* pair, bool header)
{
    return pair ? pair->getArea(header) : nullptr;
}

// The group number after "GH" or "GF": 1 when nothing follows, else the
// decimal number up to the first non-digit (a sign allowed before it); -1
// when no digit follows.
int64_t groupNumberOf(const CString& name)
{
    const int length = name.GetLength();
    if (length == 2)
        return 1;
    // Needs a name of at least two characters, which the caller has checked; here there is at
    // least a third one to look at.
    int at = 2;
    bool negative = false;
    if (name[at] == u'+' || name[at] == u'-')
        negative = name[at++] == u'-';
    int64_t number = 0;
    const int firstDigit = at;
    for (; at < length && name[at] >= u'0' && name[at] <= u'9'; ++at) {
        // Past any group count: kept from overflowing, still out of range.
        if (number <= std::numeric_limits<int32_t>::max())
            number = number * 10 + (name[at] - u'0');
    }
    if (at == firstDigit)
        return -1;
    return negative ? -number : number;
}

} // namespace

CString GetAreaShortName(const RDReportDefinition& definition, const RDArea& area)
{
    if (areaOf(definition.getReportAreaPair(), true) == &area)
        return u"RH";
    if (areaOf(definition.getReportAreaPair(), false) == &area)
        return u"RF";
    if (areaOf(definition.getDetailArea(), true) == &area)
        return u"D";
    // In a subreport a page area falls through to the group loop, matches nothing there and ends
    // with the empty name.
    if (!isSubreport(definition)) {
        if (areaOf(definition.getPageAreaPair(), true) == &area)
            return u"PH";
        if (areaOf(definition.getPageAreaPair(), false) == &area)
            return u"PF";
    }
    const int32_t groups = definition.getNGroups();
    for (int32_t i = 0; i < groups; ++i) {
        const RDAreaPair* pair = definition.getGroupAreaPair(i);
        // Indexes start at 0 and names at 1: the header of the group at index 0 is "GH1".
        const CString number = CString::FromUtf8(std::to_string(i + 1));
        if (areaOf(pair, true) == &area)
            return u"GH" + number;
        if (areaOf(pair, false) == &area)
            return u"GF" + number;
    }
    return CString();
}

RDArea* FindAreaByShortName(const RDReportDefinition& definition, const CString& name)
{
    if (name == u"RH")
        return areaOf(definition.getReportAreaPair(), true);
    if (name == u"RF")
        return areaOf(definition.getReportAreaPair(), false);
    if (name == u"D")
        return areaOf(definition.getDetailArea(), true);
    if (name == u"PH" || name == u"PF")
        return isSubreport(definition) ? nullptr : areaOf(definition.getPageAreaPair(), name == u"PH");
    // The length is tested first, which keeps both index accesses within the name.
    if (name.GetLength() < 2 || name[0] != u'G' || (name[1] != u'H' && name[1] != u'F'))
        return nullptr;
    const int64_t number = groupNumberOf(name);
    // "GH2x" gives 2 and may pass; "GH0", "GH-1" and "GHx" fall below 1 and name nothing.
    if (number < 1 || number > definition.getNGroups())
        return nullptr;
    // The range check makes the narrowing cast lossless: "GF3" gives 3, hence index 2 and the
    // footer.
    return areaOf(definition.getGroupAreaPair(static_cast<int32_t>(number - 1)), name[1] == u'H');
}
