/*
 * Searches a flat list of object pointers that the constructor takes from the report definition
 * once, so later calls see the report as it stood then. Both searches put an object through the
 * same two tests, its text and the visibility of its section and area, and pass what they find to
 * one helper that fires the selection change. The stepping search does not move the current object
 * on, so finding the match after a found one takes an instance built with that object as current.
 */
#include "automation/designer/DesignerTextSearch.h"

#include "platform/nls/CharacterTypes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>

namespace {

// What the designer shows of the object that a search can find.
CString searchableText(const RDReportObject& object)
{
    CString text;
    if (object.getPlainText(text))
        return text;
    if (object.isFieldObject()) {
        if (const RDFieldDefinitionInterface* field = object.getFieldDefinition())
            return field->getFormulaForm();
    }
    // An empty text can never match, because objectMatches refuses an empty search string before
    // it compares.
    return CString();
}

// Looks at one UTF-16 unit, and `at` must lie inside the text. An underscore is not alphanumeric,
// so it ends a word.
bool isWordCharacter(const std::u16string& text, size_t at)
{
    return IsCharAlphaNumericW(text[at]) != FALSE;
}

} // namespace

DesignerTextSearch::DesignerTextSearch(RDReportDocument& document, RDReportObject* current)
    : m_document(document), m_current(current)
{
    RDReportDefinition* definition = document.getReportDefinition();
    // Without a definition the list stays empty, and both searches then return 0.
    if (!definition)
        return;
    (void)definition->forEveryObject([this](RDReportObject& object) {
        m_objects.push_back(&object);
        return true;
    });
}

bool DesignerTextSearch::objectMatches(const RDReportObject& object, const CString& text, bool matchCase,
    bool wholeWord)
{
    // An empty string would be found at position 0 of every text, even an empty one.
    if (text.IsEmpty())
        return false;
    CString shown = searchableText(object);
    CString wanted = text;
    if (!matchCase) {
        shown.MakeLower();
        wanted.MakeLower();
    }
    const std::u16string& haystack = shown.str();
    const std::u16string& needle = wanted.str();
    // A refused hit moves the search on by one character only. Whole word "art" in "part art" is
    // refused at 1 because of the "p" before it, then accepted at 5, after a space and at the
    // text's end.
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

bool DesignerTextSearch::isSearchable(const RDReportObject& object)
{
    const RDSection* section = object.getSection();
    if (!section || section->getSectionOptions().visible == 0)
        return false;
    const RDArea* area = section->getArea();
    // A section without an area is judged by its own visibility alone.
    return !area || (area->getAreaOptions().visible != 0 && area->getAreaOptions().showArea != 0);
}

void DesignerTextSearch::select(const std::vector<RDReportObject*>& objects)
{
    // The record lives on the stack, so its address must not be kept once fireChange has returned.
    RDChangeSelectionObjects record;
    record.setDocument(&m_document);
    for (RDReportObject* object : objects)
        (void)record.getObjects().add(object);
    m_document.fireChange(nullptr, SelectObjectsHint, &record);
}

uint32_t DesignerTextSearch::findNext(RDReportObject* start, bool skipEndOfDocument, const CString& text,
    uint32_t options)
{
    const auto count = static_cast<int32_t>(m_objects.size());
    if (count == 0)
        return 0;
    const bool backwards = (options & Backwards) != 0;
    const int32_t step = backwards ? -1 : 1;
    RDReportObject* current = m_current;
    const auto held = std::find(m_objects.begin(), m_objects.end(), current);
    // The object before the first visited one; without a current object the
    // walk starts at the first (backwards: the last) object, and the object
    // before it in the walk serves as the current one.
    int32_t position = 0;
    // A current object that is not in the list is treated like none at all.
    if (current && held != m_objects.end()) {
        position = static_cast<int32_t>(held - m_objects.begin());
    } else {
        position = backwards ? count : -1;
        current = count > 1 ? m_objects[backwards ? 0 : count - 1] : nullptr;
    }
    if (!start)
        start = current;
    bool mayPassEnd = skipEndOfDocument;
    uint32_t results = 0;
    // Every object twice and the end once more is as far as any walk goes.
    for (int32_t turn = 0; turn <= 2 * count + 1; ++turn) {
        int32_t next = position + step;
        bool passed = false;
        if (next >= count || next < 0) {
            next = next < 0 ? count - 1 : 0;
            passed = true;
        }
        bool stopsHere = false;
        // The object reached by a pass that is not allowed is still tested below, so PassedEnd can
        // come together with Found.
        if (passed) {
            if (mayPassEnd)
                mayPassEnd = false;
            else {
                results |= PassedEnd;
                stopsHere = true;
            }
        }
        RDReportObject* object = m_objects[next];
        if (objectMatches(*object, text, (options & MatchCase) != 0, (options & WholeWord) != 0)
            && isSearchable(*object)) {
            results |= Found;
            stopsHere = true;
            select({object});
        }
        // This stands outside the match test so that a hidden or non-matching object ends the walk
        // too. With five objects, the current one at 3 and one pass allowed, the walk visits 4, 0,
        // 1, 2, 3; a match only at 3 gives Found and CameBack, 5.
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

uint32_t DesignerTextSearch::markAll(const CString& text, uint32_t options)
{
    std::vector<RDReportObject*> matching;
    // Direction and the current object play no part here.
    for (RDReportObject* object : m_objects) {
        if (objectMatches(*object, text, (options & MatchCase) != 0, (options & WholeWord) != 0)
            && isSearchable(*object))
            matching.push_back(object);
    }
    if (matching.empty())
        return 0;
    select(matching);
    return 1;
}
