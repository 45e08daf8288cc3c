// What a section tells about itself: its descriptions and abbreviations,
// its letter suffix, what it can hold, its width and its XML tag's name.
#include "report/sections/RDSection.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSectionKindTable.h"

#include <array>

namespace {

// The forms in which a group area pair describes its condition.
constexpr int32_t ShortConditionForm = 0;
constexpr int32_t LongConditionForm = 1;
constexpr int32_t TagConditionForm = 2;

} // namespace

CString RDSection::makeLetterSuffix(uint32_t index, bool lowerCase)
{
    // Kept exactly as reports have always numbered their sections: the
    // leading letter counts from 1, the others from 0, so 26 gives aa and
    // 702 gives aba, not aaa. Stored files (XML tag names made from the
    // descriptions) rely on it.
    const char16_t base = lowerCase ? u'a' : u'A';
    std::u16string letters;
    uint32_t n = index;
    // Letters are made from the last to the first, hence the inserts at the front; the body runs
    // at least once, so index 0 still gives a.
    do {
        letters.insert(letters.begin(), static_cast<char16_t>(base + n % 26));
        n /= 26;
    } while (n > 26);
    // Here n is 0 only for an index below 26, which needs no second letter. Otherwise it lies in 1
    // to 26 and names the leading letter from 1, which is why the loop stops at 26 itself: 701
    // gives z, leaves n at 26 and ends as zz.
    if (n > 0)
        letters.insert(letters.begin(), static_cast<char16_t>(base + n - 1));
    return CString(letters.c_str());
}

// Empty when the section has no area or is the only one in it, since a letter is needed only to
// tell siblings apart. The code's number counts from 0, so number 1 gives b.
CString RDSection::getLetterSuffix() const
{
    if (!m_area || m_area->getSectionCount() == 1)
        return CString();
    return makeLetterSuffix(m_code.getNumber(), true);
}

namespace {

// "Group Header #2a" and the group's condition in the form asked for.
CString describeGroupSection(const RDSection& section, const RDSectionKind& kind, const CString& suffix, int32_t form)
{
    CSString text;
    (void)text.formatResource(kind.longDescriptionId,
        {static_cast<int32_t>(section.getSectionCode().getGroupIndex() + 1), suffix});
    // The cast also yields null when the section has no pair at all; the description then stands
    // without a condition.
    auto* pair = dynamic_cast<RDGroupAreaPair*>(section.getAreaPair());
    return pair ? CString(text) + pair->describeCondition(form) : CString(text);
}

} // namespace

// A given subName replaces the letter suffix, even when it is empty. A tag that the kind table
// does not know gives an empty description.
CString RDSection::getLongDescription(const CString* subName) const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    if (!kind)
        return CString();
    CString suffix = subName ? *subName : getLetterSuffix();
    if (kind->pairKind == RDAreaPairCode::GroupKind)
        return describeGroupSection(*this, *kind, suffix, LongConditionForm);
    CSString text;
    (void)text.formatResource(kind->longDescriptionId, {suffix});
    return text;
}

// Only group sections have a short form of their own; the others, unknown tags included, fall back
// to the long description.
CString RDSection::getShortDescription() const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    if (kind && kind->pairKind == RDAreaPairCode::GroupKind)
        return describeGroupSection(*this, *kind, getLetterSuffix(), ShortConditionForm);
    return getLongDescription();
}

// assignXmlTagName builds tag names from this text, so a change in its wording changes the names
// given to newly named sections.
CString RDSection::getDescriptionForTag() const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    if (kind && kind->pairKind == RDAreaPairCode::GroupKind)
        return describeGroupSection(*this, *kind, getLetterSuffix(), TagConditionForm);
    return getLongDescription();
}

CString RDSection::getAbbreviation() const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    if (!kind)
        return CString();
    CSString text;
    // Group abbreviations take two arguments, the group number counted from 1 and then the suffix;
    // the other kinds take the suffix alone. The resource strings must match that order.
    if (kind->pairKind == RDAreaPairCode::GroupKind)
        (void)text.formatResource(kind->abbreviationId,
            {static_cast<int32_t>(m_code.getGroupIndex() + 1), getLetterSuffix()});
    else
        (void)text.formatResource(kind->abbreviationId, {getLetterSuffix()});
    return text;
}

bool RDSection::canInsertSummaryField() const
{
    return isReportOrGroupSection();
}

bool RDSection::isReportOrGroupSection() const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    return kind && kind->reportOrGroup;
}

bool RDSection::isUnlockedDetailSection() const
{
    return getOpeningTag() == RDDetailSection::OpeningTag && !isReadOnly() && !isAreaReadOnly();
}

// Refuses sections that are not report or group sections, and any section without a definition,
// before looking at the mode. A section without an area pair counts as level 0 when compared with
// groupNumber.
bool RDSection::canInsertChart(int32_t mode, int32_t groupNumber) const
{
    const RDSectionKind* kind = FindSectionKindByTag(getOpeningTag());
    RDReportDefinition* definition = getReportDefinition();
    if (!kind || !kind->reportOrGroup || !definition)
        return false;
    RDAreaPair* pair = getAreaPair();
    int32_t pairGroup = pair ? pair->getLevel() : 0;
    switch (mode) {
    case 0:
        return true;
    case 1:
        // Any section whose group index is not the last one passes outright. With 3 groups,
        // indexes 0 and 1 pass, while index 2 must have a pair whose level equals groupNumber.
        if (m_code.getGroupIndex() != definition->getNGroups() - 1)
            return true;
        return pairGroup == groupNumber;
    case 2:
    case 3:
        return pairGroup == groupNumber;
    default:
        return false;
    }
}

// Both the area and the section must be visible; a section outside any area counts as hidden.
bool RDSection::isShown() const
{
    return m_area && m_area->getAreaOptions().visible != 0 && m_options.visible != 0;
}

// Groups count from 1 and the detail lies one level deeper than the last group: with 3 groups they
// are levels 1 to 3 and the detail is 4. Other kinds are level 0.
int32_t RDSection::getGroupLevel() const
{
    switch (m_code.getKind()) {
    case RDAreaPairCode::GroupKind:
        return m_code.getGroupIndex() + 1;
    case RDAreaPairCode::DetailKind: {
        RDReportDefinition* definition = getReportDefinition();
        return definition ? definition->getNGroups() + 1 : 1;
    }
    default:
        return 0;
    }
}

bool RDSection::isInMultipleColumns() const
{
    RDAreaPair* pair = getAreaPair();
    return pair && pair->isFormattedInColumns();
}

int32_t RDSection::getWidth() const
{
    RDReportDefinition* definition = getReportDefinition();
    // Without a definition there is no page to measure, so a detail section answers the smallest
    // int32_t and any other section 0. Callers doing arithmetic on the width must expect that
    // negative value.
    if (!definition)
        return getOpeningTag() == RDDetailSection::OpeningTag ? static_cast<int32_t>(0x80000000) : 0;
    SIZE page{0, 0};
    definition->getPrintablePageWidth(page);
    std::array<int32_t, 4> margins{};
    (void)definition->getPageMargins(margins);
    int32_t width = page.cx - margins[0] - margins[1];
    int32_t columnWidth = definition->getMultiColumnInfo().detailWidth;
    // The column width replaces the page width rather than limiting it, and a detailWidth of 0
    // leaves the page width in force. A page of 12000 with margins 700 and 800 gives 10500, or
    // 5000 in columns of 5000.
    if (isInMultipleColumns() && columnWidth != 0)
        width = columnWidth;
    return width;
}

uint32_t RDSection::assignXmlTagName()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // A tag that already has a name keeps it; the name is only entered in the definition, so that
    // later unique names can take it into account.
    if (!m_xmlTag->getName().IsEmpty()) {
        definition->addXmlName(m_xmlTag->getName());
        return 0;
    }
    // This name stays as it is, shared by the sections named this way, unless the definition asks
    // for object names.
    CString name = u"FormattedSection";
    if (definition->getXmlUseObjectNames())
        definition->makeUniqueXmlName(name, getDescriptionForTag(), true);
    m_xmlTag->setName(name);
    definition->addXmlName(name);
    if (m_area && m_area->getAreaCode().getKind() == RDAreaPairCode::PageKind)
        m_xmlTag->setFlag(1);
    return 0;
}
