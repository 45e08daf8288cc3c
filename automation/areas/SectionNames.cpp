#include "automation/areas/SectionNames.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <limits>

namespace {

// The area letters of full names, in the order they are tried ("D" alone
// before the two-letter forms, which never start with "D").
struct SectionAreaPrefix {
    std::u16string_view text;
    uint32_t pairKind;
    bool header;
    bool grouped;
    bool mainReportOnly;
};

constexpr SectionAreaPrefix kSectionAreaPrefixes[] = {
    {u"D", RDAreaPairCode::DetailKind, true, false, false},
    {u"RH", RDAreaPairCode::ReportKind, true, false, false},
    {u"PH", RDAreaPairCode::PageKind, true, false, true},
    {u"PF", RDAreaPairCode::PageKind, false, false, true},
    {u"RF", RDAreaPairCode::ReportKind, false, false, false},
    {u"GH", RDAreaPairCode::GroupKind, true, true, false},
    {u"GF", RDAreaPairCode::GroupKind, false, true, false},
};

constexpr int32_t largestNumber = std::numeric_limits<int32_t>::max();

// The decimal digits at the front of `text`, taken off it; `number` is
// none (-1) without digits, the largest int32_t past it.
int32_t takeGroupNumber(std::u16string_view& text)
{
    size_t digits = 0;
    int64_t number = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') {
        number = std::min<int64_t>(number * 10 + (text[digits] - u'0'), largestNumber);
        ++digits;
    }
    text.remove_prefix(digits);
    return digits == 0 ? -1 : static_cast<int32_t>(number);
}

RDArea* areaOfPair(const RDAreaPair* pair, bool header)
{
    if (!pair)
        return nullptr;
    return header ? pair->getHeaderArea() : pair->getFooterArea();
}

RDArea* findPrefixArea(const RDReportDefinition& definition, const SectionAreaPrefix& prefix, int32_t group)
{
    switch (prefix.pairKind) {
    case RDAreaPairCode::DetailKind:
        return areaOfPair(definition.getDetailArea(), prefix.header);
    case RDAreaPairCode::ReportKind:
        return areaOfPair(definition.getReportAreaPair(), prefix.header);
    case RDAreaPairCode::PageKind:
        return areaOfPair(definition.getPageAreaPair(), prefix.header);
    default:
        if (group < 1 || group > definition.getNGroups())
            return nullptr;
        return areaOfPair(definition.getGroupAreaPair(group - 1), prefix.header);
    }
}

} // namespace

int32_t ReadSectionLetters(std::u16string_view letters)
{
    if (letters.empty())
        return 1;
    int64_t number = 0;
    for (char16_t letter : letters) {
        if (letter < u'a' || letter > u'z')
            return 0;
        number = std::min<int64_t>(number * 26 + (letter - u'a' + 1), largestNumber);
    }
    return static_cast<int32_t>(number);
}

std::u16string MakeSectionLetters(int32_t number)
{
    std::u16string letters;
    for (int64_t n = number; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char16_t>(u'a' + (n - 1) % 26));
    return letters;
}

int32_t FindSectionByFullName(const RDReportDefinition& definition, std::u16string_view name)
{
    const CSDoc* document = definition.getDocument();
    const bool mainReport = !document || document->isTopLevel();
    for (const SectionAreaPrefix& prefix : kSectionAreaPrefixes) {
        if (!name.starts_with(prefix.text))
            continue;
        if (prefix.mainReportOnly && !mainReport)
            return 0;
        std::u16string_view rest = name.substr(prefix.text.size());
        int32_t group = 1;
        if (prefix.grouped) {
            const int32_t digits = takeGroupNumber(rest);
            group = digits < 0 ? 1 : digits;
        }
        const int32_t number = ReadSectionLetters(rest);
        RDArea* area = findPrefixArea(definition, prefix, group);
        if (number < 1 || !area || number > area->getSectionCount())
            return 0;
        return definition.getSectionIndex(area->getSection(number - 1)) + 1;
    }
    return 0;
}
