#pragma once
// One horizontal band of a report: its height, the report objects placed
// in it (owned, in drawing order), its options, its vertical ruler with the
// horizontal guidelines and its XML tag. While a section instance is
// formatted the section is in instance mode: setters of height, options
// and object geometry write instance copies that the getters prefer.
//
// Records: record 140 holds the section's own fields; each kind wraps it in
// its opening record (141 to 153, odd) and follows it with the section
// code (157), the options (255), the objects, the ruler and its closing
// record (142 to 154, even).
#include "report/sections/RDAreaPairCode.h"
#include "report/objects/RDNamedObjectWithProxy.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSectionOptions.h"

#include <memory>

class CSArchive;
class RDArea;
class RDFieldReferenceVisitor;
struct RDSummaryKey;
class RDAreaPair;
class RDGuideline;
class RDHorizontalGuideline;
class RDReportDefinition;
class RDVerticalRulerDefinition;
class RDXmlTag;

class RDSection : public RDNamedObjectWithProxy {
    DECLARE_SERIAL(RDSection)
public:
    static constexpr uint16_t RecordTag = 140;
    static constexpr uint32_t DesignState = 1;
    static constexpr uint32_t FrozenState = 2;
    static constexpr uint32_t InstanceState = 4;
    static constexpr uint32_t NotSet = 0xFFFFFFFF;

    // For reading: no area, a code of kind 0.
    RDSection();
    // A section of `area` with its kind's default options and height; its
    // name is generated at once.
    RDSection(const RDSectionCode& code, RDArea* area);
    // Tells the dependants it goes (hint 2); deletes its ruler, its objects
    // (last to first) and its XML tag.
    ~RDSection() override;

    CSDoc* getDocument() const override;
    // Sections have no automation object of their own yet.
    CSProxy* createProxy() override;
    void getBaseName(CSString& baseName) const override;

    // ---- place ----
    RDArea* getArea() const { return m_area; }
    void setArea(RDArea* area) { m_area = area; }
    RDAreaPair* getAreaPair() const;
    RDReportDefinition* getReportDefinition() const;
    const RDSectionCode& getSectionCode() const { return m_code; }
    void setSectionCode(const RDSectionCode& code) { m_code = code; }
    uint16_t getNumber() const { return m_code.getNumber(); }
    void setNumber(uint16_t number) { m_code.setNumber(number); }
    void setGroupIndex(uint16_t index) { m_code.setGroupIndex(index); }
    // A new section of the same kind in the same area numbered `number`;
    // none in the base.
    virtual RDSection* createSibling(uint16_t number);

    // ---- height and options (instance-mode contract) ----
    int32_t getHeight() const;
    void setHeight(int32_t height);
    int32_t getDesignHeight() const { return m_height; }
    const RDSectionOptions& getSectionOptions() const;
    RDSectionOptions& getDesignOptions() { return m_options; }
    const RDSectionOptions& getDesignOptions() const { return m_options; }
    // Copies the options into the design options, or in instance mode into
    // the instance copy (made on first use; 14594 when it cannot be).
    [[nodiscard]] uint32_t setSectionOptions(const RDSectionOptions& options);
    uint32_t getState() const { return m_state; }
    bool isInInstanceMode() const { return (m_state & InstanceState) != 0; }
    void enterInstanceMode();
    void leaveInstanceMode();
    void freezeInstanceValues();

    // ---- objects ----
    int32_t getObjectCount() const { return m_objects.getSize(); }
    RDReportObject* getObject(int32_t index) const;
    // Hands the object the section and appends it (inserts it at `index`);
    // the section owns it from now on.
    int32_t addObject(RDReportObject* object);
    int32_t insertObjectAt(RDReportObject* object, int32_t index);
    // Takes the object out without deleting it; 0 when it is not here.
    int32_t removeObject(RDReportObject* object);
    // Takes the object out and deletes it.
    int32_t deleteObject(RDReportObject* object);
    int32_t getReportObjectIndex(const RDReportObject* object) const;
    // The section and each of its objects take their generated names when
    // they have none yet (objects read without names, or converted).
    void finishNaming();
    // The object an identity names from word 1 on; none when it names none.
    RDReportObject* resolveObject(const RDObjectIdentity& identity) const;
    // The first field object showing the field, or none.
    RDReportObject* findFieldObject(const RDFieldDefinitionInterface* field) const;
    // Appends the field definitions (the summary ones) of its field objects.
    bool collectFieldDefinitions(CSObArray& list) const;
    bool collectSummaryFields(CSObArray& list) const;
    // The first field object showing a summary with exactly that key.
    RDReportObject* findSummaryFieldObject(const RDSummaryKey& key) const;
    // The first text object whose plain text equals `text`.
    RDReportObject* findTextObject(const CString& text) const;
    // Whether a field object shows a field that passes `test`.
    bool hasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const;
    RDReportObject* findFirstSelectedObject() const;
    // The condition formulas of the section's options, then every object.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) const;

    // ---- geometry ----
    // The largest of the objects' bottoms and the positions of the
    // guidelines that hold connections (of all guidelines when asked).
    int32_t getMinimumHeight(bool allGuidelines) const;
    // Moves the objects below `y` by `delta` and fits the section's height.
    int32_t shiftObjectsBelow(int32_t y, int32_t delta, bool adjustByHeight, bool baselineAttachedOnly,
        const RDReportObject* referenceObject, int32_t referenceHeight);

    // ---- guidelines ----
    RDVerticalRulerDefinition* getVerticalRuler() const { return m_ruler; }
    // The ruler, made on first use; none when it cannot be made.
    RDVerticalRulerDefinition* ensureVerticalRuler();
    int32_t getGuidelineCount() const;
    // A new horizontal guideline at `position`; none when it cannot be made.
    RDHorizontalGuideline* addGuideline(int32_t position);
    // Deletes a guideline of the section's ruler, and the ruler when it is
    // left empty.
    void deleteGuideline(RDGuideline* guideline);
    // Asks for the guidelines to be built again from the objects.
    bool getGuidelinesNeedInit() const { return m_guidelinesNeedInit != 0; }
    void setGuidelinesNeedInit(bool value) { m_guidelinesNeedInit = value ? 1 : 0; }

    // ---- XML ----
    RDXmlTag* getXmlTag() const { return m_xmlTag; }
    int16_t getObjectXmlFlag() const { return m_objectXmlFlag; }

    // ---- records ----
    // A plain section writes record 140 alone; a kind its opening record
    // (holding 140), the code, the options, the objects, the ruler and its
    // closing record.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 140.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The rest of a kind's form, its opening header read.
    [[nodiscard]] uint32_t readKindRecord(CSRecordArchive& archive, RDArea* area);
    // The legacy form: the named base, version 0x500, the area, the code,
    // the height, the ruler, the options and the objects.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The kind's opening tag (its closing tag is the next); 0 for a plain
    // section.
    virtual uint16_t getOpeningTag() const { return 0; }

protected:
    [[nodiscard]] uint32_t storeRecord140(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);

private:
    void deleteRuler();
    void clearInstanceValues();

    RDSectionCode m_code;
    RDArea* m_area = nullptr;
    RDVerticalRulerDefinition* m_ruler = nullptr;
    RDReportObjectList m_objects;
    int32_t m_height = 0;
    RDSectionOptions m_options;
    int32_t m_rulerPresent = 0;
    uint16_t m_guidelinesNeedInit = 0;
    uint32_t m_state = DesignState;
    std::unique_ptr<RDSectionOptions> m_instanceOptions;
    uint32_t m_instanceHeight = NotSet;
    RDXmlTag* m_xmlTag;
    int16_t m_objectXmlFlag = 0;
    // The object count of the record 140 being read.
    uint16_t m_pendingObjectCount = 0;
};

// The seven kinds; each builds its code from its area-pair kind and header
// flag and has its own pair of records.
class RDReportHeaderSection : public RDSection {
    DECLARE_SERIAL(RDReportHeaderSection)
public:
    static constexpr uint16_t OpeningTag = 141;

    RDReportHeaderSection();
    RDReportHeaderSection(RDArea* area, uint16_t number);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDReportFooterSection : public RDSection {
    DECLARE_SERIAL(RDReportFooterSection)
public:
    static constexpr uint16_t OpeningTag = 143;

    RDReportFooterSection();
    RDReportFooterSection(RDArea* area, uint16_t number);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDPageHeaderSection : public RDSection {
    DECLARE_SERIAL(RDPageHeaderSection)
public:
    static constexpr uint16_t OpeningTag = 145;

    RDPageHeaderSection();
    RDPageHeaderSection(RDArea* area, uint16_t number);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDPageFooterSection : public RDSection {
    DECLARE_SERIAL(RDPageFooterSection)
public:
    static constexpr uint16_t OpeningTag = 147;

    RDPageFooterSection();
    RDPageFooterSection(RDArea* area, uint16_t number);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDDetailSection : public RDSection {
    DECLARE_SERIAL(RDDetailSection)
public:
    static constexpr uint16_t OpeningTag = 149;

    RDDetailSection();
    RDDetailSection(RDArea* area, uint16_t number);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDGroupHeaderSection : public RDSection {
    DECLARE_SERIAL(RDGroupHeaderSection)
public:
    static constexpr uint16_t OpeningTag = 151;

    RDGroupHeaderSection();
    RDGroupHeaderSection(RDArea* area, uint16_t number, uint16_t groupIndex);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class RDGroupFooterSection : public RDSection {
    DECLARE_SERIAL(RDGroupFooterSection)
public:
    static constexpr uint16_t OpeningTag = 153;

    RDGroupFooterSection();
    RDGroupFooterSection(RDArea* area, uint16_t number, uint16_t groupIndex);
    RDSection* createSibling(uint16_t number) override;
    uint16_t getOpeningTag() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

// A new section of the kind of `code` for `area`; none when it cannot be made.
RDSection* CreateSectionOfKind(const RDSectionCode& code, RDArea* area);
// Reads the next record header and makes the section kind it opens, which
// reads the rest; 14596 for another tag.
[[nodiscard]] uint32_t createSectionFromRecord(CSRecordArchive& archive, RDArea* area, RDSection*& section);
