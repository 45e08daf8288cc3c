#pragma once
// One area of an area pair (the header or the footer of a band kind): its
// ordered sections, the options that apply to the whole area, and its XML
// tag. The area keeps every section's number equal to its position.
//
// Records: 138 (the area's own fields), the area code (156), the area
// options (255), each section's records and 139.
#include "report/sections/RDAreaPairCode.h"
#include "report/objects/RDNamedObjectWithProxy.h"
#include "report/sections/RDSectionOptions.h"

class CSArchive;
class RDAreaPair;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
struct RDSummaryKey;
class RDFieldManagerInterface;
class RDReportDefinition;
class RDReportObject;
class RDSection;
class RDXmlTag;

// The sections of an area, top to bottom; owns them.
class RDSectionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSectionList)
public:
    explicit RDSectionList(bool owning = true) : CSObjectArray(0, 4), m_owning(owning) {}
    ~RDSectionList() override;
    RDSection* section(int32_t index) const;
    // Deletes every section when owning, then empties the list.
    void clear();

private:
    bool m_owning;
};

class RDArea : public RDNamedObjectWithProxy {
    DECLARE_SERIAL(RDArea)
public:
    static constexpr uint16_t RecordTag = 138;
    static constexpr uint16_t EndTag = 139;

    // Empty, for the readers.
    RDArea();
    // The area of `owner` with the options of its kind; named at once.
    RDArea(RDAreaPair* owner, int16_t header);
    // Deletes its sections and its XML tag.
    ~RDArea() override;

    CSDoc* getDocument() const override;
    // A new proxy by the installed maker; none without one.
    CSProxy* createProxy() override;
    // What makes an area's automation object: the automation layer installs
    // it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDArea* area);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    void getBaseName(CSString& baseName) const override;

    const RDAreaCode& getAreaCode() const { return m_code; }
    void setAreaCode(const RDAreaCode& code) { m_code = code; }
    bool isHeader() const { return m_code.isHeader(); }
    RDAreaPair* getOwner() const { return m_owner; }
    void setOwner(RDAreaPair* owner) { m_owner = owner; }
    RDReportDefinition* getReportDefinition() const;
    RDSectionOptions& getAreaOptions() { return m_options; }
    const RDSectionOptions& getAreaOptions() const { return m_options; }
    // Copies the options in.
    void setAreaOptions(const RDSectionOptions& options) { m_options = options; }
    int32_t getAreaValue() const { return m_areaValue; }
    void setAreaValue(int32_t value) { m_areaValue = value; }
    int16_t getAreaWord() const { return m_areaWord; }
    void setAreaWord(int16_t word) { m_areaWord = word; }
    RDXmlTag* getXmlTag() const { return m_xmlTag; }

    // ---- sections ----
    int32_t getSectionCount() const { return m_sections.getSize(); }
    RDSection* getSection(int32_t index) const;
    int32_t findSectionIndex(const RDSection* section) const;
    // Appends; false when the list cannot grow.
    bool addSection(RDSection* section);
    // Inserts at the section's number, renumbering the sections from there;
    // when the report holds the area's pair, the section joins the
    // report's section list (RDReportDefinition::placeSectionInList).
    bool insertSection(RDSection* section);
    // Takes the section out (not deleted) of the area and of the report's
    // section list, renumbering the ones after it; with one section left,
    // its page-control options move to the area.
    bool removeSection(RDSection* section);
    // The n-th section whose effective options have underlay off.
    RDSection* getNonUnderlaySection(int32_t n) const;
    void setGroupIndex(uint16_t index);

    // ---- what the pair asks ----
    bool isHidden() const;
    bool isHiddenOrDrillDownHidden() const;
    bool isDrillDownVisible() const;
    bool isDrillDownOnly() const;
    // The printed height in twips, the smallest or the largest it can be.
    int32_t getMinimumPrintedHeight() const;
    int32_t getMaximumPrintedHeight() const;
    // "Page Header", "Details", ... or the name of the only section.
    CString getDisplayName();
    // Names the XML tag (14596 without definition or tag).
    [[nodiscard]] uint32_t prepareXmlTag();
    // Only the ids 59 to 68 reach the area options.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id);
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const;

    RDReportObject* findFieldObject(const RDFieldDefinitionInterface* field) const;
    bool collectFieldDefinitions(CSObArray& list) const;
    bool collectSummaryFields(CSObArray& list) const;
    RDReportObject* findSummaryFieldObject(const RDSummaryKey& key) const;
    RDReportObject* findTextObject(const CString& text) const;
    bool hasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const;
    RDReportObject* findFirstSelectedObject() const;
    // The condition formulas of the area options; with `includeSections`
    // also every section's formulas and objects.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const;

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the area's records with `owner` as owner.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive, RDAreaPair* owner);
    // The legacy form: the named base, version 0x500, options, owner, code,
    // sections, area value.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Area value, options' values, XML tag, area word; no sections.
    [[nodiscard]] uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] uint32_t loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager);

private:
    int32_t printedHeight(bool maximum) const;

    RDAreaCode m_code;
    RDSectionOptions m_options;
    RDAreaPair* m_owner = nullptr;
    RDSectionList m_sections;
    int32_t m_areaValue = 0;
    RDXmlTag* m_xmlTag;
    int16_t m_areaWord = 0;
};
