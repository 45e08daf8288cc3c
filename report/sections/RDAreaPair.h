#pragma once
// A band kind of the report as a pair of areas: the header area above what
// it encloses and the footer area below. The kinds are the page pair, the
// report pair, one group pair per grouping level and the detail pair; the
// report definition keeps them in that order.
//
// Records: the opening record of the kind (130 report, 132 page, 134
// detail, 136 group) holding the kind's fields and the XML tag, the pair
// code (155), both areas, a group's options (229 and on), and the closing
// record (131, 133, 135, 137).
#include "foundation/containers/CSObjectWithDependencies.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDGroupOptions.h"
#include "platform/mfc/core/CString.h"

class CSArchive;
class CSMemFile;
class CSRecordArchive;
class RDArea;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
class RDFieldManagerInterface;
class RDReportDefinition;
class RDReportObject;
class RDSection;
class RDXmlTag;
struct RDSummaryKey;

class RDAreaPair : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDAreaPair)
public:
    // Hints to the dependants.
    static constexpr int32_t RenumberedHint = 11;

    // Deletes both areas and the XML tag.
    ~RDAreaPair() override;

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    void setReportDefinition(RDReportDefinition* definition) { m_definition = definition; }
    const RDAreaPairCode& getAreaPairCode() const { return m_code; }
    uint32_t getKind() const { return m_code.getKind(); }
    RDArea* getHeaderArea() const { return m_header; }
    RDArea* getFooterArea() const { return m_footer; }
    RDArea* getArea(bool header) const { return header ? m_header : m_footer; }
    RDXmlTag* getXmlTag() const { return m_xmlTag; }

    // Page and detail -1, report 0, a group its index + 1.
    virtual int32_t getLevel() const;
    virtual bool isHidden() const;
    virtual bool isHiddenOrDrillDownHidden() const;
    virtual bool isDrillDownVisible() const;
    virtual bool isDrillDownHidden() const;
    virtual bool hasAreaWords() const;
    int16_t getHeaderAreaWord() const;
    int16_t getFooterAreaWord() const;
    // A new section of the pair's kind for one of its areas, not yet in its
    // list; none in the base.
    virtual RDSection* createSection(bool header, uint16_t number);
    virtual CString getName() const { return CString(); }
    virtual CString getShortName() const { return CString(); }
    virtual CString getNameWithFormulaName() const { return CString(); }
    virtual CString getLongName() const { return getName(); }
    virtual bool checkHiddenDetailBelow() const { return false; }
    virtual bool isFormattedInColumns() const { return false; }
    virtual int16_t isHierarchicalSortOn() const { return 0; }
    // Names the XML tag (14596 without definition or tag).
    [[nodiscard]] uint32_t prepareXmlTag();

    // Forwarding to the areas: the header first, the footer only when that
    // finds nothing.
    RDReportObject* findFieldObject(const RDFieldDefinitionInterface* field) const;
    bool collectFieldDefinitions(CSObArray& list) const;
    bool collectSummaryFields(CSObArray& list) const;
    RDReportObject* findSummaryFieldObject(const RDSummaryKey& key) const;
    RDReportObject* findTextObject(const CString& text) const;
    RDReportObject* findFirstSelectedObject() const;
    // Whether a section of that area shows a field passing `test`; false
    // without the area.
    bool headerHasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const;
    bool footerHasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const;
    // Both areas' condition formulas (with `includeSections` their sections
    // too); a group pair hands its group options' fields first.
    virtual void visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const;

    // The kind's record form.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of the pair after readAreaPair read the opening header.
    [[nodiscard]] virtual uint32_t read(CSRecordArchive& archive, uint32_t length);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    RDAreaPair();
    RDAreaPair(RDReportDefinition* definition, const RDAreaPairCode& code);
    // Builds both areas and the first section of the header area and, when
    // asked, of the footer area.
    void buildAreas(bool withFooterSection);
    // The kind's own fields inside the opening record.
    [[nodiscard]] virtual uint32_t storeKindFields(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t readKindFields(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t storeTrailer(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t readTrailer(CSRecordArchive& archive);
    // The kind's legacy fields after the shared ones.
    [[nodiscard]] virtual uint32_t serializeKind(CSArchive& archive);
    virtual uint16_t openingTag() const = 0;
    void setCode(const RDAreaPairCode& code) { m_code = code; }
    void replaceArea(bool header, RDArea* area);

private:
    RDReportDefinition* m_definition = nullptr;
    RDAreaPairCode m_code;
    RDArea* m_header = nullptr;
    RDArea* m_footer = nullptr;
    RDXmlTag* m_xmlTag;
};

class RDPageAreaPair : public RDAreaPair {
    DECLARE_SERIAL(RDPageAreaPair)
public:
    static constexpr uint16_t OpeningTag = 132;

    RDPageAreaPair() = default;
    explicit RDPageAreaPair(RDReportDefinition* definition);
    RDSection* createSection(bool header, uint16_t number) override;
    CString getName() const override { return u"Page Area"; }
    CString getShortName() const override { return u"P"; }
    CString getNameWithFormulaName() const override { return getName(); }

protected:
    uint16_t openingTag() const override { return OpeningTag; }
};

class RDReportAreaPair : public RDAreaPair {
    DECLARE_SERIAL(RDReportAreaPair)
public:
    static constexpr uint16_t OpeningTag = 130;

    RDReportAreaPair() = default;
    explicit RDReportAreaPair(RDReportDefinition* definition);
    int32_t getLevel() const override { return 0; }
    RDSection* createSection(bool header, uint16_t number) override;
    CString getName() const override { return u"Report Area"; }
    CString getShortName() const override { return u"R"; }
    CString getNameWithFormulaName() const override { return getName(); }

protected:
    uint16_t openingTag() const override { return OpeningTag; }
};

class RDDetailArea : public RDAreaPair {
    DECLARE_SERIAL(RDDetailArea)
public:
    static constexpr uint16_t OpeningTag = 134;

    RDDetailArea() = default;
    explicit RDDetailArea(RDReportDefinition* definition);
    bool isHidden() const override;
    bool isHiddenOrDrillDownHidden() const override;
    bool isDrillDownVisible() const override;
    bool isDrillDownHidden() const override;
    bool hasAreaWords() const override;
    RDSection* createSection(bool header, uint16_t number) override;
    CString getName() const override { return u"Detail"; }
    CString getShortName() const override { return u"D"; }
    CString getNameWithFormulaName() const override { return getName(); }
    bool isFormattedInColumns() const override;

    uint16_t getCopiesToPrint() const { return m_copiesToPrint; }
    void setCopiesToPrint(uint16_t copies) { m_copiesToPrint = copies; }

protected:
    uint16_t openingTag() const override { return OpeningTag; }
    [[nodiscard]] uint32_t storeKindFields(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readKindFields(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serializeKind(CSArchive& archive) override;

private:
    uint16_t m_copiesToPrint = 1;
};

class RDGroupAreaPair : public RDAreaPair {
    DECLARE_SERIAL(RDGroupAreaPair)
public:
    static constexpr uint16_t OpeningTag = 136;

    RDGroupAreaPair() = default;
    RDGroupAreaPair(uint16_t groupIndex, RDReportDefinition* definition);

    int32_t getLevel() const override;
    RDSection* createSection(bool header, uint16_t number) override;
    // "Group #n" and the group's description.
    CString getName() const override;
    CString getShortName() const override;
    CString getNameWithFormulaName() const override;
    CString getLongName() const override;
    bool checkHiddenDetailBelow() const override;
    bool isFormattedInColumns() const override;
    int16_t isHierarchicalSortOn() const override;
    CString getGroupNumberName() const;
    // The group as a formula names it: the group field (its formula form,
    // or its short name without `formulaForm`) and, for a condition with a
    // name, that name quoted: {Orders.Date}, "monthly". Empty without a
    // group field.
    CString getConditionText(bool formulaForm) const;
    // The group's condition as a section's description continues it: form
    // 0 short, 1 long (the field's long name), 2 with the formula name.
    CString describeCondition(int32_t form) const;

    RDGroupOptions& getGroupOptions() { return m_options; }
    const RDGroupOptions& getGroupOptions() const { return m_options; }
    // Copies the options in, owns and attaches them, and tells the
    // dependants (hint 12).
    void setGroupOptions(const RDGroupOptions& options);
    // Renumbers the pair, its areas and sections, and its options.
    void setGroupIndex(uint16_t index);
    bool matchesGroup(const RDGroupOptions& options, bool ignoreSortDirection, bool fieldOnly) const;
    // From the field manager (every summary over this pair, true) or from
    // the field objects of both areas.
    bool collectGroupFields(CSObArray& list, bool fromSections) const;
    void visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const override;
    // The specified-order formula, when the options' others-group answer
    // equals `wantOthers`.
    void visitOrderFormula(RDFieldReferenceVisitor& visitor, bool wantOthers) const;

    int16_t getRepeatGroupHeader() const { return m_repeatGroupHeader; }
    void setRepeatGroupHeader(int16_t repeat) { m_repeatGroupHeader = repeat ? 1 : 0; }
    int16_t getKeepGroupTogether() const { return m_keepGroupTogether; }
    void setKeepGroupTogether(int16_t keep) { m_keepGroupTogether = keep ? 1 : 0; }
    int32_t getGroupIndent() const { return m_groupIndent; }
    void setGroupIndent(int32_t indent) { m_groupIndent = indent; }

    // The snapshot (legacy archive, preceded by the run-time class).
    [[nodiscard]] uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] uint32_t loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager);
    [[nodiscard]] uint32_t saveToMemory(CSMemFile& file);
    // None on failure.
    static RDGroupAreaPair* loadFromMemory(CSMemFile& file, RDFieldManagerInterface* manager,
        RDReportDefinition* definition);

protected:
    uint16_t openingTag() const override { return OpeningTag; }
    [[nodiscard]] uint32_t storeKindFields(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readKindFields(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeTrailer(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readTrailer(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serializeKind(CSArchive& archive) override;

private:
    CString describe(bool longForm, bool withFormulaName) const;

    RDGroupOptions m_options;
    int16_t m_repeatGroupHeader = 0;
    int16_t m_keepGroupTogether = 0;
    int32_t m_groupIndent = 0;
};

// Reads the next record header and makes the pair kind it opens, which
// reads the rest; 14596 for another tag.
[[nodiscard]] uint32_t readAreaPair(CSRecordArchive& archive, RDAreaPair*& pair);
