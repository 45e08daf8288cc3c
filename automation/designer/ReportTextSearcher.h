#pragma once
// The designer's search for a text in the objects of one report, for one
// request: the find dialog's steps, one step without a dialog for hosts with
// their own find window, and marking every hit. A hit is not edited: it is
// selected on the host's design surface by telling the document (change
// 2005 with the objects to select).
//
// Objects are visited in reading order: the sections in the order of the
// report's section list, within a section by their top, then their left,
// then their place in the section's list; after the last object comes the
// first again, and that step passes the end of the report.
//
// An object's text is its name while the design view shows objects' names;
// otherwise a text object's plain text, a database field object's field
// name, another field object's formula name (with its prefix), a
// subreport's name, a grid's row headings and total labels (the last row
// first), and nothing for other objects.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDReportDefinition;
class RDReportDocument;
class RDReportObject;

class ReportTextSearcher {
public:
    // Options bits.
    static constexpr uint32_t MatchCase = 1;
    static constexpr uint32_t WholeWord = 2;
    static constexpr uint32_t Backwards = 4;
    // Results bits of a step.
    static constexpr uint32_t Found = 1;
    static constexpr uint32_t PassedEnd = 2;
    static constexpr uint32_t CameBack = 4;
    // The change kind that selects objects.
    static constexpr int32_t SelectObjectsHint = 2005;

    // `current` (the last hit or the host's object) may be null; the
    // document and its objects must outlive the searcher.
    ReportTextSearcher(RDReportDocument& document, RDReportObject* current);

    RDReportDocument& getDocument() const { return m_document; }
    RDReportObject* getCurrentObject() const { return m_current; }
    // The report's objects in reading order.
    const std::vector<RDReportObject*>& getObjectsInReadingOrder() const { return m_objects; }

    // Whether the object's text holds `text`: without `matchCase` both
    // lower-cased; with `wholeWord` an occurrence with no letter or digit
    // (of any script) on either side. An empty text matches nothing.
    static bool objectMatches(RDReportObject& object, const CString& text, bool matchCase, bool wholeWord);
    // False for an object of a suppressed section, or of a suppressed or
    // drill-down-hidden area, unless the design view shows hidden sections.
    static bool isSearchable(const RDReportObject& object);

    // The find dialog's step from after (up: before) the current object,
    // or from the first (up: the last) without one, round to the current
    // object, which is tested too. A hit becomes the current object and is
    // selected. Found and PassedEnd bits.
    uint32_t findNextInReport(const CString& text, bool down, bool matchCase, bool wholeWord);
    // The same step selecting nothing: the hit (none without one), which
    // becomes the current object, and whether the step passed the end.
    RDReportObject* findNextObject(const CString& text, bool down, bool matchCase, bool wholeWord,
        bool& passedEnd);
    // Tells the document to select the objects (change 2005).
    void selectObjects(const std::vector<RDReportObject*>& objects);
    // A step for hosts with their own find window (options bits): from the
    // object after the current one, stopping at a hit, on coming back to
    // `start` (the current object when none) or to the current object after
    // testing it, or on passing the end unless `skipEndOfDocument` lets the
    // search pass it once. The results bits.
    uint32_t findTextInDesignerInVS(RDReportObject* start, bool skipEndOfDocument, const CString& text,
        uint32_t options);
    // Selects every searchable matching object in one change; 1 when there
    // was one, else 0 and nothing is told.
    uint32_t MarkAll(const CString& text, uint32_t options);
    // The searchable matching objects in reading order, selecting nothing.
    std::vector<RDReportObject*> findAll(const CString& text, uint32_t options) const;

private:
    bool isHit(RDReportObject& object, const CString& text, uint32_t options) const;
    // The index after (before) `index`, wrapping at the ends.
    size_t step(size_t index, bool backwards, bool& passedEnd) const;
    RDReportDocument& m_document;
    RDReportObject* m_current;
    std::vector<RDReportObject*> m_objects;
};
