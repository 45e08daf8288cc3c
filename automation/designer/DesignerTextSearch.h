#pragma once
// The designer's text search over one report for one call: finding the next
// object whose text holds a string, or marking every such object. A found
// object is selected by telling the designer (change kind 2005 with the
// objects to select). Objects are visited in report order: the report's
// sections in order, the objects of each section in the section's order.
// An object's text is a text object's plain text, or a field object's
// field as a formula names it; other objects have none.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDReportDocument;
class RDReportObject;

class DesignerTextSearch {
public:
    // Options bits.
    static constexpr uint32_t MatchCase = 1;
    static constexpr uint32_t WholeWord = 2;
    static constexpr uint32_t Backwards = 4;
    // Results bits.
    static constexpr uint32_t Found = 1;
    static constexpr uint32_t PassedEnd = 2;
    static constexpr uint32_t CameBack = 4;
    // The change kind that selects objects.
    static constexpr int32_t SelectObjectsHint = 2005;

    // `current` may be null; both must stay alive for the search's life.
    DesignerTextSearch(RDReportDocument& document, RDReportObject* current);

    // Whether the object's text holds `text` under the options (bits 0 and 1).
    static bool objectMatches(const RDReportObject& object, const CString& text, bool matchCase, bool wholeWord);
    // False for an object of a hidden section or of a hidden or
    // drill-down-hidden area.
    static bool isSearchable(const RDReportObject& object);
    // Walks from after (backwards: before) the current object, or from the
    // first (last) object without one, and stops at the first match, at the
    // start object (the current one when none is given) after testing it,
    // or after a step past the end of the report unless `skipEndOfDocument`
    // allows one such step. The found object is selected. The results bits.
    uint32_t findNext(RDReportObject* start, bool skipEndOfDocument, const CString& text, uint32_t options);
    // Selects every matching object at once; 1 when there was one (and the
    // selection was told), else 0 and nothing is told.
    uint32_t markAll(const CString& text, uint32_t options);

private:
    void select(const std::vector<RDReportObject*>& objects);

    RDReportDocument& m_document;
    RDReportObject* m_current;
    std::vector<RDReportObject*> m_objects;
};
