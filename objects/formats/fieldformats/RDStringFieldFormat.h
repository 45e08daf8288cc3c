#pragma once
// How a string or memo value is shown: whether its text is plain, RTF or
// HTML, and the paragraph options of a field that shows text: word wrap,
// indents, line and character spacing, the most lines shown and the
// reading order. `RDStringFieldFormat` adds seven condition formulas; only
// the text interpretation (id 77) and reading order (id 90) ones have a
// set-mask bit and are reached by id, the word-wrap, indent and line-count
// ones (ids 36 to 40) are read, stored, copied, bound and evaluated but
// take no part in comparing, intersecting and merging.
//
// Line spacing: with multiple spacing (type 0) a multiple of the normal
// line height with 16 fraction bits (0x10000 single spacing), with exact
// spacing (type 1) an absolute amount.
//
// Records: 250 the values (1-byte length), 251 record 250 and the seven
// formulas by name (2-byte length); page record 21 the indents.
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"

class CSRecordArchive;
class FormulaDataSource;

class RDStringFieldFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDStringFieldFormatInstance)
public:
    static constexpr uint16_t RecordTag = 250;
    static constexpr uint16_t PageRecordTag = 21;

    static constexpr uint32_t WordWrapBit = 0x1;
    static constexpr uint32_t IndentsBit = 0x2;
    static constexpr uint32_t LineSpacingBit = 0x4;
    static constexpr uint32_t CharacterSpacingBit = 0x8;
    static constexpr uint32_t MaxNumberOfLinesBit = 0x10;
    static constexpr uint32_t TextInterpretationBit = 0x20;
    static constexpr uint32_t ReadingOrderBit = 0x40;
    static constexpr uint32_t OptionMasks[7] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40};

    static constexpr uint32_t SingleSpacing = 0x10000;
    static constexpr int32_t MultipleSpacing = 0;
    static constexpr int32_t ExactSpacing = 1;
    // Text interpretations: standard text, RTF, HTML.
    static constexpr int32_t StandardText = 0;
    static constexpr int32_t RtfText = 1;
    static constexpr int32_t HtmlText = 2;

    // Word wrap on, no indents, single multiple spacing, no extra character
    // spacing, no line limit, standard text; set mask 0x7F.
    RDStringFieldFormatInstance();
    RDStringFieldFormatInstance(const RDStringFieldFormatInstance& other);
    RDStringFieldFormatInstance& operator=(const RDStringFieldFormatInstance& other);

    int32_t getWordWrap() const { return m_wordWrap; }
    int32_t getFirstLineIndent() const { return m_firstLineIndent; }
    int32_t getLeftIndent() const { return m_leftIndent; }
    int32_t getRightIndent() const { return m_rightIndent; }
    uint32_t getLineSpacing() const { return m_lineSpacing; }
    int32_t getLineSpacingType() const { return m_lineSpacingType; }
    int32_t getCharacterSpacing() const { return m_characterSpacing; }
    uint16_t getMaxNumberOfLines() const { return m_maxNumberOfLines; }
    int32_t getTextInterpretation() const { return m_textInterpretation; }
    int32_t getReadingOrder() const { return m_readingOrder; }

    virtual void setWordWrap(int32_t value);
    virtual void setFirstLineIndent(int32_t value);
    virtual void setLeftIndent(int32_t value);
    virtual void setRightIndent(int32_t value);
    virtual void setLineSpacing(uint32_t value, int32_t type);
    virtual void setCharacterSpacing(int32_t value);
    virtual void setMaxNumberOfLines(uint16_t value);
    virtual void setTextInterpretation(int32_t value);
    virtual void setReadingOrder(int32_t value);

    // 0x2 covers the three indents, 0x4 the spacing and its type.
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDStringFieldFormatInstance& other);
    bool wouldChange(const RDStringFieldFormatInstance& other) const;
    void mergeFrom(const RDStringFieldFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    // An older record may end after the line limit, after the text
    // interpretation or after the spacing; what it lacks keeps its default.
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 21: a packed 0, the left and right indents packed, the
    // first-line indent as a 32-bit value.
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form: the base's, a version word 0x500, word wrap as a
    // 16-bit word, the indents, the line limit.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

protected:
    enum class ValuesForm : uint8_t { Record, OptionCopy, Legacy };
    template <typename Io> uint32_t walkValues(Io& io, ValuesForm form);

    int32_t m_wordWrap = 1;
    int32_t m_firstLineIndent = 0;
    int32_t m_leftIndent = 0;
    int32_t m_rightIndent = 0;
    uint32_t m_lineSpacing = SingleSpacing;
    int32_t m_lineSpacingType = MultipleSpacing;
    int32_t m_characterSpacing = 0;
    uint16_t m_maxNumberOfLines = 0;
    int32_t m_textInterpretation = StandardText;
    int32_t m_readingOrder = 0;
};

// The string format's seven formulas in storage order; only the text
// interpretation and reading-order ones have a formula bit and a category.
struct RDStringFormulaList {
    static constexpr int32_t Count = 7;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0, 36}, {0, 37}, {0, 38}, {0, 39}, {0, 40}, {0x10000, 77},
        {0x20000, 90}};
    static constexpr int32_t Category = ConditionFormulaCategory::StringField;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 5, 6};
    static constexpr const int32_t (&BindOrder)[Count] = StorageOrder;
};

class RDStringFieldFormat : public RDFormulaListFormat<RDStringFieldFormatInstance, RDStringFormulaList> {
    DECLARE_DYNCREATE(RDStringFieldFormat)
public:
    static constexpr uint16_t RecordTag = 251;
    static constexpr uint16_t InstanceRecordTag = RDStringFieldFormatInstance::RecordTag;
    static constexpr uint32_t FormulaBits = 0x30000;
    // The formulas in storage order.
    enum Formula : int32_t {
        WordWrapFormula,
        FirstLineIndentFormula,
        LeftIndentFormula,
        RightIndentFormula,
        MaxNumberOfLinesFormula,
        TextInterpretationFormula,
        ReadingOrderFormula,
    };

    // Set mask 0x3007F; owned by its holder.
    RDStringFieldFormat() = default;
    // The values, duplicates of other's formulas, other's set mask.
    RDStringFieldFormat(const RDStringFieldFormat& other);
    RDStringFieldFormat& operator=(const RDStringFieldFormat& other) = default;

    // The setters keep the default values bound by number current.
    void setWordWrap(int32_t value) override;
    void setFirstLineIndent(int32_t value) override;
    void setLeftIndent(int32_t value) override;
    void setRightIndent(int32_t value) override;
    void setMaxNumberOfLines(uint16_t value) override;
    void setTextInterpretation(int32_t value) override;
    void setReadingOrder(int32_t value) override;

    // Any of the seven formulas, by its place in storage order.
    RDFormulaFieldDefinition* getFormula(Formula which) const { return m_formulas[which].formula; }
    void setFormula(Formula which, RDFormulaFieldDefinition* formula);

    // This format without a context or formulas; otherwise a new instance
    // with every present formula's result, spacing as designed.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDStringFieldFormatInstance*& out, uint32_t a,
        uint32_t b);

    // Record 251: record 250 and the seven formulas. Reading takes the
    // text-interpretation formula only when it names a number formula, and
    // it and the reading-order one only while the record holds more.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 and the first five
    // formulas.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;
};
