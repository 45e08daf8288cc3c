#pragma once
// A report object that shows a subreport: the number of the sub-document
// that holds the subreport's definition (among the main document's
// sub-documents), the caption's font and colour, the on-demand option and
// its two caption formulas (held), and the links that pass main-report
// field values to the subreport's parameters (owned).
//
// Two objects may show the same sub-document; it stays while either does:
// the sub-document is looked up by its number on every use (never kept as
// a pointer that could outlive it) and deleting external data discards it
// only when no other object of the definition shows it.
//
// Records: 163 (record 158, the id, a has-links word, the on-demand word,
// the two caption formulas by name, the second option), the placement, the
// caption's font and colour record, the links' records when there are
// links, and the empty closing record 164.
#include "report/objects/RDReportObject.h"

#include <memory>

class LogicalFont;
class RDFontColourInterface;
class RDReportDefinition;
class RDReportDocument;
class RDSubreportPromptingVarLinkObject;

class RDSubreportObject : public RDReportObject {
    DECLARE_SERIAL(RDSubreportObject)
public:
    static constexpr uint16_t RecordTag = 163;
    static constexpr uint16_t ClosingTag = 164;
    static constexpr int32_t OnDemandCaptionFormulaId = 70;
    static constexpr int32_t PreviewCaptionFormulaId = 86;
    static constexpr uint32_t SubreportTextId = 21464;
    static constexpr uint32_t OnDemandSubreportTextId = 18026;
    static constexpr int32_t VisibilityFormulaId = 52;
    static constexpr uint16_t NewestLegacyVersion = 0x601;

    // For reading: no caption format, id 0.
    RDSubreportObject();
    // In `section` with a caption of `font` and `colour`, growing and
    // aligned left; it joins its definition's list of subreport objects and
    // is named at once. Without installed font and colour formats the
    // caption stays missing and the object cannot be saved.
    RDSubreportObject(RDSection* section, uint32_t subreportId, LogicalFont* font = nullptr, uint32_t colour = 0);
    // Releases the caption formulas, deletes the links and leaves its
    // definition's list; the sub-document is left to its document.
    ~RDSubreportObject() override;
    RDSubreportObject(const RDSubreportObject&) = delete;
    RDSubreportObject& operator=(const RDSubreportObject&) = delete;

    uint16_t getObjectTypeCode() const override { return 2; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool isSubreportObject() const override { return true; }
    // The type library's SubreportObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a subreport object's automation object: the automation
    // layer installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDSubreportObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool isOnDemand() const override { return m_onDemand != 0; }
    uint32_t getSubreportOption2() const override { return m_option2; }
    bool supportsCanGrow() const override { return true; }
    bool isFreeStanding() const override { return false; }
    RDConditionFormulaHolder* getFontColourConditionFormulas() const override;
    // The format's tool-tip text, else "Subreport:" (or "On-Demand
    // Subreport:") and the subreport's name; always true.
    bool getToolTipText(CString& text) const override;

    // ---- the sub-document ----
    uint32_t getSubreportId() const override { return m_subreportId; }
    // The object shows the sub-document numbered `subreportId` from now on.
    void setSubreportId(uint32_t subreportId) { m_subreportId = subreportId; }
    // The sub-document with the object's id among the main document's;
    // none when the object is in no definition or no sub-document has it.
    RDReportDocument* getSubreportDocument() const;
    RDReportDefinition* getSubreportDefinition() const;
    // The subreport's name (its sub-document's); empty without one.
    CString getSubreportName() const;
    // Closes the sub-document's views and, when they all closed and no
    // other object of the definition shows it, discards it. False when a
    // view refused.
    bool deleteExternalData() override;

    // Draws the subreport's name at the top of its bounds moved by (dx,
    // dy): from the left edge when aligned left or justified, against the
    // right edge when aligned right, centred otherwise; in `colour`, or the
    // caption's colour for NoColour. Nothing when the font cannot be
    // selected.
    static constexpr uint32_t NoColour = 0xFFFFFFFF;
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const;
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override
    {
        drawContent(port, dx, dy, colour);
    }

    // ---- options ----
    RDFontColourInterface* getCaptionFontColour() const { return m_captionFontColour; }
    // Takes ownership of the caption's new font and colour (none leaves the
    // caption without); the old one is deleted.
    void setCaptionFontColour(RDFontColourInterface* format);
    void setOnDemand(bool onDemand) { m_onDemand = onDemand ? 1 : 0; }
    void setSubreportOption2(uint16_t value) { m_option2 = value; }
    // An in-place subreport without data for its record prints nothing.
    // The option is the second option word, so that it is saved with the
    // object.
    bool suppressesBlankSubreport() const { return m_option2 != 0; }
    void setSuppressBlankSubreport(bool suppress) { m_option2 = suppress ? 1 : 0; }
    RDFieldDefinitionInterface* getOnDemandCaptionFormula() const { return m_onDemandCaption; }
    RDFieldDefinitionInterface* getPreviewCaptionFormula() const { return m_previewCaption; }
    // Holds the new formula, releasing the old one.
    void setOnDemandCaptionFormula(RDFieldDefinitionInterface* formula);
    void setPreviewCaptionFormula(RDFieldDefinitionInterface* formula);

    // ---- links ----
    RDSubreportPromptingVarLinkObject* getLinkObject() const { return m_linkObject.get(); }
    // Takes ownership, deleting the previous list.
    void setLinkObject(RDSubreportPromptingVarLinkObject* linkObject);
    void setLinks(RDSubreportPromptingVarLinkObject* linkObject) { setLinkObject(linkObject); }
    int32_t getLinkCount() const;
    // Some link has a main-report field; some link's main-report field is
    // not evaluated before the records are read.
    bool hasLinkedFields() const;
    bool hasRecordLevelLink() const;
    // Takes out and deletes the link at `index`. When its parameter was
    // made for the link, the subreport's record and group selection
    // formulas lose the terms that compare the two (through the formula
    // services), and the parameter is told it goes and is deleted. 14596
    // for an index outside the list.
    [[nodiscard]] uint32_t removeLink(int32_t index);
    // Keeps, last to first, only the links that have both fields with the
    // same value type or two numeric ones (value types below 8).
    [[nodiscard]] uint32_t removeInvalidLinks();

    // ---- reading records depends on it ----
    // In a section with an object format, and the section's suppression or
    // the object's visibility has a formula with a text.
    bool isConditionallySuppressed() const;
    // The subreport holds OLAP grids, or has linked fields, or is
    // conditionally suppressed, or one of its formulas in use reads or
    // writes a shared variable.
    bool isDataDependent() const override;
    // Both true when some object of the subreport assigns a shared
    // variable while printing.
    bool assignsPrintTimeVariables() const override;
    bool assignsSharedVariables() const override;
    // The first refresh goes to every object of the subreport, the second
    // to the subreport's definition, which hands it to its objects.
    void firstRefresh() override;
    void secondRefresh() override;
    // Whether the records that the subreport's data needs can be left
    // unread: false without a section or object format; true when the
    // section or the object is hidden and no formula can show it; else
    // the on-demand option when set or without a context (none given);
    // else a record-level link where the context answers its subreport
    // test.
    bool isHiddenForData(const PFFormattingContext* context) const;

    // ---- formatting ----
    // The context's formatted subreport object, whose first flag is
    // cleared when the context asks for record-level links and one is
    // there; 14594 when it cannot be made.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;

    // ---- records ----
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    // The caption's record, the links' records and record 164.
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadAfterPlacement(CSRecordArchive& archive) override;
    // The clipboard form: the base's items, the id, the has-links and
    // on-demand words, the two caption formulas as references (kind and
    // index, a word 1 for none), the caption's clipboard form, the links'
    // when there are any, and the second option. Pasting reads it into the
    // report of `section` and joins its list of subreport objects.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The archive form of older files (versions 0x500 to 0x601): the base's
    // legacy form, the version word, the id, the caption's font and colour
    // and the links as archived objects, and from 0x501 on the on-demand
    // word and the two caption formulas as archived references.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base's fields, the caption's condition formulas, each link's
    // main-report field and the two caption formulas.
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override;
    // Record 42: the base's layout values, the subreport's name, the tool
    // tip and the object's name.
    [[nodiscard]] uint32_t writeLayout(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override
    {
        return writeLayout(archive);
    }

    static RDReportObject* make();

private:
    void joinDefinitionList();
    // The caption formulas read take the names of their ids (70 and 86),
    // through the field manager of `definition` (none: left as they are).
    void nameCaptionFormulas(RDReportDefinition* definition);
    template <typename Kind> static uint32_t readArchivedObject(CSArchive& archive, Kind*& read);

    RDFontColourInterface* m_captionFontColour = nullptr;
    uint32_t m_subreportId = 0;
    std::unique_ptr<RDSubreportPromptingVarLinkObject> m_linkObject;
    int16_t m_onDemand = 0;
    uint16_t m_option2 = 0;
    RDFieldDefinitionInterface* m_onDemandCaption = nullptr;
    RDFieldDefinitionInterface* m_previewCaption = nullptr;
    // The links' presence as record 163 said, for the closing records.
    int16_t m_hasLinksRead = 0;
};

// Installs the subreport kind (record 163).
void installSubreportObjectKind();
