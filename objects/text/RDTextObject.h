#pragma once
// A report object that shows formatted text: paragraphs of runs, each run
// in its own font and colour, with embedded fields whose values page
// formatting fills in. The text lives in a shared RDTextDefinition held by
// use count; the object keeps a layout of it as a cache, dropped and made
// again with every change. While its section is in instance mode the
// option setters write instance values (bits of the instance flag word)
// that the getters prefer.
//
// Records: 165 (holding 158 and the text options), the placement records,
// the paragraphs' records, 166. Record 165 with the field-heading flag set
// is read back as a field heading (RDFieldHeadingObject).
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace exportlibs {
struct EpfLayoutLine;
}

class LogicalFont;
class RDFieldDefinition;
class RDFieldElement;
class RDFieldHeadingObject;
class RDFontColour;
class RDParagraph;
class RDParagraphElement;
struct RDParagraphFormat;
class RDTextDefinition;
class RDTextLayout;
class RDTextRenderer;
struct CSFontDescription;
struct FormatAttributeSet;

class RDTextObject : public RDReportObject {
    DECLARE_SERIAL(RDTextObject)
public:
    static constexpr uint16_t RecordTag = 165;
    static constexpr uint16_t EndRecordTag = 166;
    static constexpr uint16_t LegacyVersionWithOptions = 0x501;
    // Definition export records (version 0x550).
    static constexpr uint16_t ExportVersion = 0x550;
    static constexpr uint16_t ExportFieldTextTag = 27;
    static constexpr uint16_t ExportTextTag = 28;
    static constexpr uint16_t ExportEndTag = 29;
    // Bits of the instance flag word.
    static constexpr uint32_t InstanceText = 1;
    static constexpr uint32_t InstanceFont = 2;
    static constexpr uint32_t InstanceColour = 4;
    static constexpr uint32_t InstanceAlignment = 8;
    static constexpr uint32_t InstanceSuppress = 16;
    static constexpr uint32_t InstanceMaxLines = 32;
    // Hints: a paragraph element changed; the object's contents changed.
    static constexpr int32_t ElementChangedHint = 1081;
    static constexpr int32_t ContentsChangedHint = 1004;
    // Change codes an element passes on.
    static constexpr uint16_t DestroyedCode = 2;
    static constexpr uint16_t DeleteRequestCode = 15;
    static constexpr uint16_t DescriptionChangedCode = 1066;
    // Mixed values of getCommonFontAndColour.
    static constexpr uint32_t MixedColour = 0xFF000000;
    static constexpr int32_t MixedSpacing = static_cast<int32_t>(0x80000000);
    // Masks of the text format options.
    static constexpr uint16_t MaxLinesOption = 1;
    static constexpr uint16_t SuppressIfDuplicatedOption = 2;
    static constexpr uint16_t SuppressBlankLinesOption = 4;

    // The text options record: a mask and three words.
    struct TextFormatOptions {
        uint16_t mask = 0;
        uint16_t maxNumberOfLines = 0;
        uint16_t suppressIfDuplicated = 0;
        uint16_t suppressBlankLines = 0;

        // Clears the bit of each option this record holds that `other`
        // lacks or holds with another value; a record whose mask is 0 is
        // left alone.
        void intersect(const TextFormatOptions& other);
    };

    RDTextObject();
    explicit RDTextObject(RDSection* section);
    // Detaches the text definition.
    ~RDTextObject() override;

    // ---- kind ----
    uint16_t getObjectTypeCode() const override { return 12; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool isTextObject() const override { return true; }
    bool hasEmbeddedFields() const override;
    // Its formatted object as the context makes it (none: the context
    // makes none, and the object shows nothing).
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    bool supportsCanGrow() const override { return true; }
    bool usesFormatPainter() const override { return true; }
    bool getPlainText(CString& text) const override;
    // The report structure's view of the font and colour of every run;
    // 14596 when a run does not take it.
    LogicalFont* getTextFont() const override { return getFont(); }
    [[nodiscard]] uint32_t changeTextFont(LogicalFont* font) override;
    [[nodiscard]] uint32_t changeTextColour(uint32_t colour) override;
    // The base's text, else string 17070 "Text Object".
    bool getToolTipText(CString& text) const override;
    void setSection(RDSection* section) override;
    void setSize(const SIZE& size) override;
    bool getNaturalSize(SIZE& size) const override;
    bool getBaseline(int32_t& offset) const override;
    void clearInstanceValues() override;
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) override;
    void update(CSObject* sender, int32_t hint, void* data) override;
    void firstRefresh() override;
    // The designer's default field formats changed: every embedded field
    // whose format uses the system defaults takes them again; when any did,
    // the text is laid out again and the contents change is told.
    void secondRefresh() override;
    void printerChanged() override;
    // The type library's TextObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a text object's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDTextObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // Lays the text out again when it holds a field element; 0.
    [[nodiscard]] virtual uint32_t refreshAfterFieldChange();

    // ---- text content ----
    RDTextDefinition* getTextDefinition() const { return m_textDefinition; }
    // Drops the layout, detaches the old definition (none only detaches),
    // attaches the new one and marks the document modified.
    void setTextDefinition(RDTextDefinition* definition);
    // Makes an empty definition when there is none; whether one exists.
    bool ensureTextDefinition();
    // The paragraph at `index`; none without a definition.
    RDParagraph* getParagraph(int32_t index) const;
    int32_t getParagraphCount() const;
    bool insertParagraph(RDParagraph* paragraph, int32_t index);
    // The instance text in instance mode when set, else the plain text;
    // empty without a section or a definition.
    void getText(CString& text, bool separateParagraphs) const;
    // Replaces the text by `text` cut into paragraphs in the font of the
    // last run; in instance mode it becomes the instance text. 14596
    // without a section, else the layout's status.
    [[nodiscard]] uint32_t setPlainText(const CString& text) override;
    // The same, but the new text is built apart and replaces the old one,
    // embedded fields and all, only once it is complete: a failure leaves
    // the old text. The first paragraph's attributes carry over; the runs
    // take the font, colour and spacing of the first text run (a new text
    // object's when there is none). Instance mode as setPlainText.
    [[nodiscard]] uint32_t replaceText(const CString& text);
    // The first run that is text, in reading order; none.
    const RDParagraphElement* getFirstTextElement() const;
    // A new paragraph with one text element; 14594 when either cannot be
    // made.
    [[nodiscard]] virtual uint32_t initialiseText(RDSection* section, const CString& text, LogicalFont* font,
        uint32_t colour);

    // ---- layout ----
    // Lays the text out for the report's printer in the design width; with
    // `fitHeight` cut to the lines that fit the design height. 0 also when
    // the printer has no device (the layout stays); 14596 without a report
    // definition, 14594 without a formatter, else the formatter's failure
    // (the old layout stays).
    [[nodiscard]] uint32_t updateLayout(bool fitHeight);
    // The layout, made when absent; none when laying out fails.
    RDTextLayout* getLayout();
    RDTextLayout* getCachedLayout() const { return m_layout; }
    // Draws the laid-out text into the bounds moved by the offsets.
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t option);
    // The laid-out text in design view, every run in `colour` unless that
    // is OwnColours.
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;

    // ---- options ----
    uint16_t getSuppressIfDuplicated() const;
    void setSuppressIfDuplicated(bool on);
    uint16_t getMaxNumberOfLines() const;
    void setMaxNumberOfLines(uint16_t lines);
    uint16_t getSuppressBlankEmbeddedFieldLines() const { return m_suppressBlankLines; }
    void setSuppressBlankEmbeddedFieldLines(bool on) { m_suppressBlankLines = on ? 1 : 0; }
    void getTextFormatOptions(TextFormatOptions& options) const;
    void setTextFormatOptions(const TextFormatOptions& options);
    int32_t getHorAlignment() const;
    void setHorAlignment(int32_t alignment);
    uint32_t getTextColour() const;
    bool setTextColour(uint32_t colour);
    LogicalFont* getFont() const;
    bool setFont(LogicalFont* font);
    // The text's format was replaced underneath the automation object: the
    // font object it handed out is dropped, then its clients hear
    // HorAlignment, Font, TextColor, CharacterSpacing, TextRotationAngle and
    // the three indents change. Nothing without an automation object.
    void resetProxyTextFormat();
    bool getFontDescription(CSFontDescription& description) const;
    bool setFontFromDescription(const CSFontDescription& description);
    int32_t getCharacterSpacing() const;
    void setCharacterSpacing(int32_t spacing);
    bool getReadingOrder(int32_t& order) const;
    void setReadingOrder(int32_t order);
    void getLineSpacing(uint32_t& spacing, int32_t& kind) const;
    void setLineSpacing(uint32_t spacing, int32_t kind);
    // `which`: 0 first line, 1 left, 2 right.
    int32_t getIndent(int32_t which) const;
    void setIndent(int32_t which, int32_t value);
    // The font description, colour and spacing every element shares; a
    // differing colour is 0xFF000000, a differing spacing 0x80000000.
    bool getCommonFontAndColour(CSFontDescription& description, uint32_t& colour, int32_t& spacing) const;
    // Every element's font becomes the manager's font of its present
    // description with the attributes `description` sets; the colour
    // unless it is 0xFF000000, the spacing unless it is 0x80000000.
    // Nothing without a report definition.
    void setFontColour(const CSFontDescription& description, uint32_t colour, int32_t spacing, bool relayout);
    // A partial description over getFontDescription: the face when not
    // empty (the flag bytes or-ed into its pitch and family), the size when
    // not 0, strike-out when `strikeOut` is not 0, and bold, italic and
    // underline each when not -1 (set when above 0); applied through
    // setFontFromDescription. True.
    bool setFontAttributes(const CString& faceName, uint8_t firstFlags, uint8_t secondFlags, int32_t size,
        int32_t bold, int32_t italic, int32_t underline, int32_t strikeOut);
    // The paragraph formats (RDParagraphFormat.h). The getter writes every
    // part; the common format keeps the parts all paragraphs share and is
    // false without a paragraph. The setters apply the masked parts where
    // they change something and say whether they did; the one for all
    // paragraphs lays out once at the end when asked.
    bool getParagraphFormat(RDParagraphFormat& format, int32_t index) const;
    bool getCommonParagraphFormat(RDParagraphFormat& format) const;
    bool setParagraphFormat(const RDParagraphFormat& format, int32_t index, bool relayout);
    bool setParagraphFormatAll(const RDParagraphFormat& format, bool relayout);
    // Every paragraph whose attributes differ from `set` in a group the
    // set has takes the set's groups; with `relayout` the text is laid out
    // again when one did. Whether one did.
    bool applyParagraphFormat(const FormatAttributeSet& set, bool relayout);
    uint32_t getReserved() const { return m_reserved; }
    uint32_t getInstanceFlags() const { return m_instanceFlags; }

    // ---- embedded fields ----
    int32_t countFieldElements() const;
    RDFieldElement* getFieldElement(int32_t n) const;
    bool removeFieldElement(RDFieldElement* element);
    bool removeFieldElementAt(int32_t n);
    // A new field element (one reference) at the character position; 0
    // without a definition.
    [[nodiscard]] uint32_t insertFieldElement(RDFieldDefinition* field, LogicalFont* font, uint32_t colour,
        int32_t position);
    bool getFieldElementRange(const RDFieldElement* element, int32_t& start, int32_t& end) const;
    bool getFieldElementRangeAt(int32_t n, int32_t& start, int32_t& end) const;

    // ---- records ----
    // Records 165, placement, paragraphs, the kind's trailing records, 166.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Record 158, then the fields of record 165 (the last two only while
    // bytes remain).
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    // Finds record 165 (stop tag 101) and reads it.
    [[nodiscard]] uint32_t loadTextRecord(CSRecordArchive& archive);
    // The whole object after the header of record 165: the record, the
    // placement for `section`, the paragraphs, and record 166. A record
    // with the field-heading flag hands back a new heading that has read
    // its own record (the caller owns it).
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, RDSection* section, RDFieldHeadingObject*& heading);
    // Legacy form: the base's, a version word 0x500 or 0x501, the
    // paragraphs, a reserved word, suppress if duplicated, and with 0x501
    // the blank-line option and the line limit.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The text object's own part of the legacy form, after the base's.
    [[nodiscard]] uint32_t loadLegacyText(CSArchive& archive);
    // The clipboard form: the base's, the options, the paragraphs' copy
    // forms, the reserved word.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The definition export: record 27 (with field elements) or 28 with
    // the base's layout, the tool tip and the name; a plain text adds its
    // rendered lines and record 29. 31570 when the text cannot be laid
    // out.
    [[nodiscard]] uint32_t writeLayout(CSRecordArchive& archive) const override;
    // The same record for a page, whose lines take their font-and-colour
    // indexes from `fonts` (none: in the order they are met).
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive,
        RDFontColourIndexer* fonts) const override;
    // A plain text's lines as that record gives them to its reader, as a
    // page model's layout lines with the indexes `fonts` gives; 31570 when
    // the text cannot be laid out.
    [[nodiscard]] uint32_t addPageModelLines(
        std::vector<exportlibs::EpfLayoutLine>& lines, RDFontColourIndexer& fonts) const;

protected:
    // What a kind writes after the paragraphs and before record 166.
    [[nodiscard]] virtual uint32_t storeTrailingRecords(CSRecordArchive&) { return 0; }
    virtual bool isFieldHeadingRecord() const { return false; }
    // The placement records, the paragraphs and the trailing records.
    [[nodiscard]] uint32_t storeContent(CSRecordArchive& archive);
    // The placement records for `section` and as many paragraphs as the
    // text record said.
    [[nodiscard]] uint32_t loadContent(CSRecordArchive& archive, RDSection* section);

private:
    // The document marked modified and told that the contents changed.
    void contentsChanged(bool modified);
    void releaseLayout();
    void replaceLayout(RDTextLayout* layout);
    // Hands `use` the text laid out for the export (the object's own
    // layout is put back afterwards).
    [[nodiscard]] uint32_t useExportLayout(const std::function<uint32_t(RDTextRenderer&)>& use) const;
    // Every element, in order; stops when `visit` answers false.
    template <typename Visit> void forEachElement(Visit&& visit) const;
    [[nodiscard]] uint32_t readParagraphs(CSRecordArchive& archive, uint16_t count);
    static bool holdsTotalPageCount(const RDParagraph& paragraph);
    // A growable object whose paragraph shows the total page count stops
    // growing (read from files of version 8.0 or older).
    void stopGrowingForTotalPageCount(const RDParagraph& paragraph);

    uint16_t m_suppressIfDuplicated = 0;
    uint16_t m_suppressBlankLines = 0;
    uint16_t m_maxNumberOfLines = 0;
    RDTextDefinition* m_textDefinition = nullptr;
    RDTextLayout* m_layout = nullptr;
    uint32_t m_reserved = 0;
    uint32_t m_instanceFlags = 0;
    CString m_instanceText;
    LogicalFont* m_instanceFont = nullptr;
    uint32_t m_instanceColour = 0;
    int32_t m_instanceAlignment = 0;
    uint16_t m_instanceSuppress = 0;
    uint16_t m_instanceMaxLines = 0;
    // Read from record 165 until the object is converted.
    uint16_t m_pendingParagraphs = 0;
    int16_t m_headingFlag = 0;
};

// A new text object for the section with `text` in the font and colour;
// 14594 when it cannot be made, else initialiseText's failure.
[[nodiscard]] uint32_t CreateTextObject(RDTextObject*& out, RDSection* section, const CString& text, LogicalFont* font,
    uint32_t colour);
// CreateTextObject with an empty text in the designer's font and colour
// for new text objects.
[[nodiscard]] uint32_t CreateDefaultTextObject(RDTextObject*& out, RDSection* section);
// The section's object reader for record 165, whose header it has read: a
// text object, or a field heading when the record says so.
[[nodiscard]] uint32_t CreateTextObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& out);
