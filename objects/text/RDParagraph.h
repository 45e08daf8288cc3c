#pragma once
// One paragraph of a text: its paragraph format (indents, alignment, line
// spacing, reading order, tab stops) and its elements. The paragraph owns
// its text and tag elements and holds its field elements by their own
// reference count. It hears every element's changes and passes them on to
// its dependants (the text definition) as hint 1081 with an
// RDParagraphElementChangedData.
//
// Records: 192 (the format and the counts), one 202 per tab stop, the
// elements' records (194 or 196 with their companions), 193.
#include "foundation/automation/CSChangeData.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTabStop.h"

class RDFieldElement;
class RDReportDefinition;

// What a paragraph tells its dependants when one of its elements changed.
class RDParagraphElementChangedData : public CSChangeData {
    DECLARE_DYNAMIC(RDParagraphElementChangedData)
public:
    RDParagraphElementChangedData(RDParagraphElement* element, uint16_t code, void* data)
        : m_element(element), m_code(code), m_data(data)
    {
    }
    RDParagraphElement* getElement() const { return m_element; }
    // The hint the element received, and its data as received (valid only
    // while the change is told).
    uint16_t getCode() const { return m_code; }
    void* getData() const { return m_data; }

private:
    RDParagraphElement* m_element;
    uint16_t m_code;
    void* m_data;
};

class RDParagraph : public CSObjectWithDependencies {
    DECLARE_SERIAL(RDParagraph)
public:
    static constexpr uint16_t RecordTag = 192;
    static constexpr uint16_t EndRecordTag = 193;
    static constexpr int32_t ElementChangedHint = 1081;
    // Alignments.
    static constexpr int32_t AlignLeft = 1;
    static constexpr int32_t AlignCentre = 2;
    static constexpr int32_t AlignRight = 3;
    static constexpr int32_t AlignJustified = 4;
    // Line spacing kinds; single spacing is the multiple 1.0 in 16.16.
    static constexpr int32_t MultipleSpacing = 0;
    static constexpr int32_t ExactSpacing = 1;
    static constexpr uint32_t SingleSpacing = 0x10000;
    // The default tab grid, in twips.
    static constexpr int32_t DefaultTabInterval = 360;

    RDParagraph() = default;
    explicit RDParagraph(RDReportDefinition* definition) : m_definition(definition) {}
    // Leaves every element, deletes the text and tag elements, releases
    // the field elements, deletes the tab stops.
    ~RDParagraph() override;
    RDParagraph(const RDParagraph&) = delete;
    RDParagraph& operator=(const RDParagraph&) = delete;

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    void setReportDefinition(RDReportDefinition* definition) { m_definition = definition; }

    // ---- elements ----
    int32_t getElementCount() const { return m_elements.getSize(); }
    RDParagraphElement* getElement(int32_t index) const { return m_elements.element(index); }
    // Takes `element` whatever it answers: the last element absorbs it when
    // it can (then it is disposed of), otherwise it is appended; when the
    // list cannot grow it is disposed of and 14594 reported and answered.
    [[nodiscard]] uint32_t appendElement(RDOwnedParagraphElement<> element);
    // Inserts at `index`; false when the list cannot grow.
    bool insertElementAt(RDParagraphElement* element, int32_t index);
    // With fewer than two elements the element stays and a text element's
    // text becomes empty; otherwise it leaves and is deleted.
    void removeElementAt(int32_t index);
    // Takes the field element out (an emptied paragraph gets an empty text
    // element with its font and colour) and releases it.
    void removeFieldElement(RDFieldElement* element, int32_t index);
    bool hasFieldElements() const;
    // The elements' lengths summed (an embedded field counts two).
    int32_t getLength() const;
    // Puts the field element at the character position: before the element
    // holding position 0, between the halves of a text element split
    // strictly inside, else after the element. Other kinds are ignored
    // (1); 14594 when the list cannot grow.
    [[nodiscard]] uint32_t insertFieldElementAt(RDParagraphElement* element, int32_t position);
    // Hands the section to every element until one fails.
    [[nodiscard]] uint32_t setSection(RDSection* section);
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);

    // ---- format ----
    int32_t getLeftIndent() const { return m_leftIndent; }
    int32_t getRightIndent() const { return m_rightIndent; }
    int32_t getFirstLineIndent() const { return m_firstLineIndent; }
    void setLeftIndent(int32_t value) { m_leftIndent = value; }
    void setRightIndent(int32_t value) { m_rightIndent = value; }
    void setFirstLineIndent(int32_t value) { m_firstLineIndent = value; }
    int32_t getHorAlignment() const { return m_horAlignment; }
    void setHorAlignment(int32_t alignment) { m_horAlignment = alignment; }
    uint32_t getLineSpacing() const { return m_lineSpacing; }
    int32_t getLineSpacingKind() const { return m_lineSpacingKind; }
    void setLineSpacing(uint32_t spacing, int32_t kind)
    {
        m_lineSpacing = spacing;
        m_lineSpacingKind = kind;
    }
    int32_t getReadingOrder() const { return m_readingOrder; }
    void setReadingOrder(int32_t order) { m_readingOrder = order; }
    // Indents, alignment, line spacing and its kind, reading order, and a
    // copy of each tab stop; 14594 when a stop cannot be made.
    [[nodiscard]] uint32_t copyFormatFrom(const RDParagraph& other);

    // ---- tab stops ----
    int32_t getTabStopCount() const { return m_tabStops.getSize(); }
    const RDTabStop* getTabStop(int32_t index) const { return m_tabStops.stop(index); }
    // Before the first stop at an equal or greater position, else at the
    // end; false when memory runs short.
    bool insertTabStop(int32_t alignment, int32_t position);
    void removeAllTabStops();
    // The first stop after `position` that is not beyond `limit`; else the
    // next multiple of 360 (left aligned) when it is not beyond the limit.
    // False when there is none.
    bool getNextTabStop(int32_t position, int32_t limit, int32_t& nextPosition, int32_t& alignment) const;

    void update(CSObject* sender, int32_t hint, void* data) override;

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 192 and reads the paragraph to its record 193; elements
    // are appended (so like runs merge). The report definition is the
    // archive's.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // Legacy form (read only): the object's part, a version word 0x500,
    // the owning object (dropped), the element array, the indents, the tab
    // stops, the alignment.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The copy form: the elements (each with its class), the format, the
    // tab stops.
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive);
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, RDSection* section);

private:
    // Takes the element into the list at `index` (-1: the end) and hears
    // it; false when the list cannot grow.
    bool takeElement(RDParagraphElement* element, int32_t index);
    // Stops hearing the element and takes it out of the list.
    void dropElementAt(int32_t index);
    // Reads the element whose header is next; 14596 for a record that is
    // no element.
    [[nodiscard]] uint32_t readElement(CSRecordArchive& archive);

    RDReportDefinition* m_definition = nullptr;
    RDParagraphElementList m_elements;
    int32_t m_leftIndent = 0;
    int32_t m_rightIndent = 0;
    int32_t m_firstLineIndent = 0;
    RDTabStopList m_tabStops;
    int32_t m_horAlignment = AlignLeft;
    uint32_t m_lineSpacing = SingleSpacing;
    int32_t m_lineSpacingKind = MultipleSpacing;
    int32_t m_readingOrder = 0;
};
