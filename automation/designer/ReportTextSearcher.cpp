/*
 * Finds text in the objects of a report and has hits selected through a document change. The
 * constructor flattens the sections into one list in reading order, and the searches walk that
 * list by index, asking isHit whether an object is searchable and holds the text. findNextObject
 * and findTextInDesignerInVS move m_current to their hit, so the next call continues from there;
 * findAll and MarkAll leave it alone. The list is built once, so objects added to the report later
 * are not seen.
 */
#include "automation/designer/ReportTextSearcher.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "automation/shared/ReportViewOptions.h"
#include "platform/nls/CaseMapping.h"
#include "platform/nls/CharacterTypes.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>

namespace {

// Grids hold grids no deeper than this; a damaged report may claim more.
constexpr int maxGridDepth = 8;

// `at` must be a valid index; textHolds checks both ends of the text before it calls this.
bool isWordCharacter(const std::u16string& text, size_t at)
{
    return IsCharAlphaNumericW(text[at]) != FALSE;
}

// Lower case in every script, as the user's locale maps it.
std::u16string lowered(const CString& text)
{
    std::u16string units = text.str();
    if (!units.empty())
        CharLowerBuffW(units.data(), static_cast<DWORD>(units.size()));
    return units;
}

// The search resumes one unit after a rejected occurrence. Looking for the whole word "cat" in
// "concat cat", the hit at 3 fails because "n" stands before it, and the one at 7 is accepted.
// Anything that is not alphanumeric bounds a word, so "total" is a whole word in "total_1".
bool textHolds(const CString& shown, const CString& wanted, bool matchCase, bool wholeWord)
{
    const std::u16string haystack = matchCase ? shown.str() : lowered(shown);
    const std::u16string needle = matchCase ? wanted.str() : lowered(wanted);
    for (size_t at = haystack.find(needle); at != std::u16string::npos; at = haystack.find(needle, at + 1)) {
        if (!wholeWord)
            return true;
        const size_t end = at + needle.size();
        const bool wordBefore = at > 0 && isWordCharacter(haystack, at - 1);
        const bool wordAfter = end < haystack.size() && isWordCharacter(haystack, end);
        if (!wordBefore && !wordAfter)
            return true;
    }
    return false;
}

// The kinds are tried in turn, and the first that applies decides. A grid calls this again for the
// headings and labels its rows hold, with `depth` one higher; a grid met at depth 8 is not opened,
// which bounds the recursion.
bool contentMatches(RDReportObject& object, const CString& text, bool matchCase, bool wholeWord, int depth)
{
    CString shown;
    if (object.getPlainText(shown))
        return textHolds(shown, text, matchCase, wholeWord);
    if (object.isFieldObject()) {
        const RDFieldDefinitionInterface* field = object.getFieldDefinition();
        if (!field)
            return false;
        return textHolds(field->isDatabaseField() ? field->getName() : field->getFormulaName(), text, matchCase,
            wholeWord);
    }
    if (object.isSubreportObject()) {
        const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object);
        return subreport && textHolds(subreport->getSubreportName(), text, matchCase, wholeWord);
    }
    auto* grid = object.isGridObject() ? dynamic_cast<RDGridObject*>(&object) : nullptr;
    if (!grid || depth >= maxGridDepth)
        return false;
    for (int32_t row = grid->getRowCount() - 1; row >= 0; --row) {
        const RDGridRow* grouping = grid->getRow(row);
        if (!grouping)
            continue;
        for (RDReportObject* held : {grouping->getHeading(), grouping->getTotalLabel()})
            if (held && contentMatches(*held, text, matchCase, wholeWord, depth + 1))
                return true;
    }
    return false;
}

// With equal top and left neither object comes before the other, as the sort requires; that is
// what lets stable_sort keep their order.
bool readsBefore(const RDReportObject* a, const RDReportObject* b)
{
    const RECT first = a->getBounds();
    const RECT second = b->getBounds();
    if (first.top != second.top)
        return first.top < second.top;
    return first.left < second.left;
}

} // namespace

ReportTextSearcher::ReportTextSearcher(RDReportDocument& document, RDReportObject* current)
    : m_document(document), m_current(current)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        if (!section)
            continue;
        // The sort below starts here, so it orders this section's objects among themselves and
        // never mixes them with earlier sections.
        const size_t first = m_objects.size();
        for (int32_t i = 0; i < section->getObjectCount(); ++i)
            if (RDReportObject* object = section->getObject(i))
                m_objects.push_back(object);
        // Stable: objects at one place keep the section's order.
        std::stable_sort(m_objects.begin() + static_cast<std::ptrdiff_t>(first), m_objects.end(), readsBefore);
    }
    // A current object that is not in the list becomes null, so the walks can rely on a non-null
    // m_current having an index.
    if (m_current && std::find(m_objects.begin(), m_objects.end(), m_current) == m_objects.end())
        m_current = nullptr;
}

bool ReportTextSearcher::objectMatches(RDReportObject& object, const CString& text, bool matchCase, bool wholeWord)
{
    if (text.IsEmpty())
        return false;
    if (GetDesignerOptions().showObjectsNames)
        return textHolds(object.getName(), text, matchCase, wholeWord);
    return contentMatches(object, text, matchCase, wholeWord, 0);
}

bool ReportTextSearcher::isSearchable(const RDReportObject& object)
{
    const ReportViewOptions* view = ReportViewOptions::getInstance();
    if (!view || view->showHiddenSectionInEditWin)
        return true;
    // When hidden sections are left out, an object without a section is not searchable, while a
    // section without an area is judged by its own visibility alone.
    const RDSection* section = object.getSection();
    if (!section || section->getSectionOptions().visible == 0)
        return false;
    const RDArea* area = section->getArea();
    return !area || (area->getAreaOptions().visible != 0 && area->getAreaOptions().showArea != 0);
}

bool ReportTextSearcher::isHit(RDReportObject& object, const CString& text, uint32_t options) const
{
    return isSearchable(object) && objectMatches(object, text, (options & MatchCase) != 0, (options & WholeWord) != 0);
}

// The list must not be empty, since size() - 1 would wrap round. passedEnd is set but never
// cleared here, so callers initialise it. With one object, a step from 0 returns 0 and counts as
// passing the end.
size_t ReportTextSearcher::step(size_t index, bool backwards, bool& passedEnd) const
{
    if (backwards) {
        if (index == 0) {
            passedEnd = true;
            return m_objects.size() - 1;
        }
        return index - 1;
    }
    if (index + 1 >= m_objects.size()) {
        passedEnd = true;
        return 0;
    }
    return index + 1;
}

void ReportTextSearcher::selectObjects(const std::vector<RDReportObject*>& objects)
{
    RDChangeSelectionObjects record;
    record.setDocument(&m_document);
    for (RDReportObject* object : objects)
        (void)record.getObjects().add(object);
    m_document.fireChange(nullptr, SelectObjectsHint, &record);
}

RDReportObject* ReportTextSearcher::findNextObject(const CString& text, bool down, bool matchCase, bool wholeWord,
    bool& passedEnd)
{
    passedEnd = false;
    if (m_objects.empty())
        return nullptr;
    const uint32_t options = (matchCase ? MatchCase : 0) | (wholeWord ? WholeWord : 0);
    const auto held = std::find(m_objects.begin(), m_objects.end(), m_current);
    const bool hasCurrent = held != m_objects.end();
    const size_t currentIndex = static_cast<size_t>(held - m_objects.begin());
    // Of three objects with index 1 current, a downward search tests 2, 0 and 1 and passes the end
    // between 2 and 0.
    const size_t start = hasCurrent ? step(currentIndex, !down, passedEnd) : (down ? 0 : m_objects.size() - 1);
    size_t index = start;
    for (;;) {
        if (isHit(*m_objects[index], text, options)) {
            m_current = m_objects[index];
            return m_current;
        }
        if (hasCurrent && index == currentIndex)
            return nullptr;
        // The wrap is held apart from passedEnd so that, without a current object, the step which
        // merely closes the circle is not reported as passing the end.
        bool wrapped = false;
        index = step(index, !down, wrapped);
        // Without a current object the walk ends before it comes round again.
        if (!hasCurrent && index == start)
            return nullptr;
        passedEnd = passedEnd || wrapped;
    }
}

uint32_t ReportTextSearcher::findNextInReport(const CString& text, bool down, bool matchCase, bool wholeWord)
{
    bool passed = false;
    RDReportObject* hit = findNextObject(text, down, matchCase, wholeWord, passed);
    if (hit)
        selectObjects({hit});
    // PassedEnd can come without Found: a full round from a current object passes the end even
    // when nothing matches.
    return (hit ? Found : 0) | (passed ? PassedEnd : 0);
}

uint32_t ReportTextSearcher::findTextInDesignerInVS(RDReportObject* start, bool skipEndOfDocument,
    const CString& text, uint32_t options)
{
    const auto count = m_objects.size();
    if (count == 0)
        return 0;
    const bool backwards = (options & Backwards) != 0;
    RDReportObject* current = m_current;
    // The index before the first visited one; without a current object the
    // walk starts at the first (backwards: the last) object, and the object
    // before it in the walk serves as the current one.
    const auto last = static_cast<int64_t>(count) - 1;
    int64_t position = 0;
    if (current) {
        position = std::find(m_objects.begin(), m_objects.end(), current) - m_objects.begin();
    } else {
        // One step outside the list, so the first turn lands on index 0, or on the last index when
        // going backwards. With a single object `current` stays null, since the object before it
        // would be itself.
        position = backwards ? last + 1 : -1;
        current = count > 1 ? m_objects[static_cast<size_t>(backwards ? 0 : last)] : nullptr;
    }
    if (!start)
        start = current;
    bool mayPassEnd = skipEndOfDocument;
    uint32_t results = 0;
    // Every object twice and the end once more is as far as any walk goes.
    for (size_t turn = 0; turn <= 2 * count + 1; ++turn) {
        int64_t next = position + (backwards ? -1 : 1);
        bool passed = false;
        if (next > last || next < 0) {
            next = next < 0 ? last : 0;
            passed = true;
        }
        bool stopsHere = false;
        // The object after the wrap is still tested when the end stops the walk, so the bits can
        // combine: from the last of three objects, with no `start`, no skip allowed and a hit in
        // the first, the result is Found | PassedEnd = 3.
        if (passed) {
            if (mayPassEnd) {
                mayPassEnd = false;
            } else {
                results |= PassedEnd;
                stopsHere = true;
            }
        }
        RDReportObject* object = m_objects[static_cast<size_t>(next)];
        if (isHit(*object, text, options)) {
            results |= Found;
            stopsHere = true;
            // The local `current` keeps the old object, so the CameBack test below compares with
            // where the walk began, not with the new hit.
            m_current = object;
            selectObjects({object});
        }
        if (object == start || object == current) {
            results |= CameBack;
            stopsHere = true;
        }
        if (stopsHere)
            break;
        position = next;
    }
    return results;
}

// Backwards in the options makes no difference here, as isHit reads just the case and word bits.
std::vector<RDReportObject*> ReportTextSearcher::findAll(const CString& text, uint32_t options) const
{
    std::vector<RDReportObject*> matching;
    for (RDReportObject* object : m_objects)
        if (isHit(*object, text, options))
            matching.push_back(object);
    return matching;
}

uint32_t ReportTextSearcher::MarkAll(const CString& text, uint32_t options)
{
    const std::vector<RDReportObject*> matching = findAll(text, options);
    if (matching.empty())
        return 0;
    selectObjects(matching);
    return 1;
}
