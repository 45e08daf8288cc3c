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
#include <vector>

class CSArchive;
class FormattingContext;
class RDArea;
class RDFieldReferenceVisitor;
struct RDSummaryKey;
class RDAreaPair;
class RDGuideline;
class RDHorizontalGuideline;
class RDReportDefinition;
class RDVerticalRulerDefinition;
class RDXmlTag;
class RDFieldManagerInterface;
struct RDSectionUndoObject;
using RDSectionUndoGeometry = std::vector<RDSectionUndoObject>;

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
    // A new proxy by the installed maker, the same for every kind of
    // section; none without one.
    CSProxy* createProxy() override;
    // The Section coclass.
    bool getCoClassID(CLSID& clsid) const override;
    // What makes a section's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDSection* section);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // The class id of the type library's Section coclass; always true.
    bool getClassId(CLSID& classId) const;
    // The Format event of one instance of the section, fired through the
    // installed event source (RDSectionEventSource.h) only when the
    // section already has an automation object: the section enters
    // instance mode, the event is fired, and its instance values are
    // frozen. 0 when nothing is fired, else the source's status.
    [[nodiscard]] uint32_t fireFormatEvent(FormattingContext* context);
    void getBaseName(CSString& baseName) const override;

    // ---- capabilities (the kinds answer) ----
    // Report and group sections hold summaries; a detail section that is
    // neither read-only nor in a read-only area is unlocked. A plain
    // section answers false.
    virtual bool canInsertSummaryField() const;
    virtual bool isUnlockedDetailSection() const;
    virtual bool isReportOrGroupSection() const;
    // Mode 0 any chart, 1 a chart of the group numbered `groupNumber` (any
    // chart but in the innermost group's sections), 2 and 3 only in the
    // sections of that group; page and detail sections never.
    virtual bool canInsertChart(int32_t mode, int32_t groupNumber) const;
    bool isReadOnly() const { return m_options.readOnly != 0; }
    bool isAreaReadOnly() const { return m_options.areaReadOnly != 0; }
    // Both the area's and the section's options are visible.
    bool isShown() const;
    bool isSuppressBlankSection() const { return m_options.suppressBlankSection != 0; }
    // A group's 1-based number, the group count + 1 for details, else 0.
    int32_t getGroupLevel() const;
    bool isInMultipleColumns() const;

    // ---- descriptions ----
    // "Details b", "Group Header #2a": the kind's text with the letter
    // suffix, or `subName` in its place when one is given; a group section
    // adds its group's condition. Empty in a plain section.
    virtual CString getLongDescription(const CString* subName = nullptr) const;
    virtual CString getShortDescription() const;
    virtual CString getDescriptionForTag() const;
    // "Db", "GH2a"; empty in a plain section.
    virtual CString getAbbreviation() const;
    // The suffix of section index `index`: a, b ... z, aa ... (lower or
    // upper case); empty when the area holds this one section only.
    CString getLetterSuffix() const;
    static CString makeLetterSuffix(uint32_t index, bool lowerCase);
    // Names the XML tag when it has no name yet and registers the name with
    // the definition; 14596 without a definition.
    [[nodiscard]] uint32_t assignXmlTagName();

    // ---- name ----
    // The name is free for this section: it is its own (in any case), or
    // neither another object of the document nor a member of the report's
    // namespace holds it (compared without case). True without a document.
    bool isNameFree(const CString& name);
    // True, keeping the stored spelling, when the name is the section's own
    // in another case; else the name must be valid and free, and it is
    // stored and registered. False, nothing changed, otherwise.
    bool rename(const CString& name);
    // The name, prefixed in a subreport by the name of the main report's
    // first subreport object that shows it and "_": Sub1_PageHeader.
    CString getFullName();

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
    // Set on every section of a group that is being deleted, so that the
    // delete of one of them does not end lines in another; kept in memory
    // only.
    bool isBeingDeleted() const { return m_beingDeleted != 0; }
    void setBeingDeleted(bool value) { m_beingDeleted = value ? 1 : 0; }

    // ---- height and options (instance-mode contract) ----
    int32_t getHeight() const;
    void setHeight(int32_t height);
    int32_t getDesignHeight() const { return m_height; }
    const RDSectionOptions& getSectionOptions() const;
    RDSectionOptions& getDesignOptions() { return m_options; }
    // The design options' placement flag, kept in memory only.
    int16_t getPlacementFlag() const { return m_options.placementFlag; }
    void setPlacementFlag(int16_t flag) { m_options.placementFlag = flag; }
    const RDSectionOptions& getDesignOptions() const { return m_options; }
    // Copies the options into the design options, or in instance mode into
    // the instance copy (made on first use; 14594 when it cannot be).
    [[nodiscard]] uint32_t setSectionOptions(const RDSectionOptions& options);
    // Section condition formulas (ids 59 to 68) of the options that
    // getSectionOptions answers; other ids are ignored (none).
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id);
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const;
    // The area's or the section's design options have a suppress formula.
    bool hasSuppressFormula() const;
    uint32_t getState() const { return m_state; }
    bool isInInstanceMode() const { return (m_state & InstanceState) != 0; }
    void enterInstanceMode();
    // Back to design: the instance values go.
    void leaveInstanceMode();
    // The instance values stay readable, puts are refused (state 2): after
    // a Format event and while a printing job runs.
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
    // Takes the object out, lets it discard the data it keeps outside
    // itself and deletes it; 0 (an object not held here is left alone).
    int32_t deleteObject(RDReportObject* object);
    int32_t getReportObjectIndex(const RDReportObject* object) const;
    // The i-th object by left edge (equal edges in insertion order); the
    // order is rebuilt first when it is empty, none past the end.
    RDReportObject* getObjectByLeftOrder(int32_t index);
    void rebuildLeftOrder();
    // Puts a moved object back in its left-edge place; objects inside a
    // cross-tab or a grid section heading, and the headings themselves,
    // stay where they are (non-zero answer, nothing changed).
    int32_t repositionObject(RDReportObject* object);
    // Moves the object in drawing order: mode 0 past the next object of its
    // type, 1 to the front, 2 behind the previous one of its type, 3 to the
    // back. The new index; -1 (nothing moved) when there is no such place.
    int32_t moveObjectInZOrder(RDReportObject* object, int32_t mode);
    // Lines, boxes and all other objects form three types; -1 when none.
    int32_t getNextIndexOfSameType(const RDReportObject* object) const;
    int32_t getPreviousIndexOfSameType(const RDReportObject* object) const;
    bool isLastOfItsType(const RDReportObject* object) const { return getNextIndexOfSameType(object) < 0; }
    bool isFirstOfItsType(const RDReportObject* object) const { return getPreviousIndexOfSameType(object) < 0; }
    // Deletes every chart, last to first; the first failing status.
    [[nodiscard]] uint32_t deleteChartObjects();
    // The object's place among the charts of the section; 0 when absent.
    int32_t getChartIndex(const RDReportObject* object) const;
    bool collectBoxObjects(CSObArray& list) const;
    bool collectLineObjects(CSObArray& list) const;
    // The lines and boxes that end in this section (not owned).
    int32_t addDrawingObjectRef(RDReportObject* object);
    int32_t removeDrawingObjectRef(RDReportObject* object);
    bool copyDrawingObjectRefs(CSObArray& list) const;
    const RDReportObjectList& getDrawingObjectRefs() const { return m_drawingObjectRefs; }
    // The section and each of its objects take their generated names when
    // they have none yet (objects read without names, or converted).
    void finishNaming();
    // The object an identity names from word 1 on: the section's object at
    // word 1, or the object that one holds at the path of words 2 to 6;
    // none when it names none.
    RDReportObject* resolveObject(const RDObjectIdentity& identity) const;
    // Writes words 1 to 6 of the identity: the object's index and no path
    // for one of the section's own, its container's index and the path the
    // container gives for one held inside another; 0 when the object is in
    // neither way the section's.
    int32_t findObjectPath(const RDReportObject* object, RDObjectIdentity& identity) const;
    // The first field object showing the field, or none.
    RDReportObject* findFieldObject(const RDFieldDefinitionInterface* field) const;
    // Appends the field definitions (the summary ones) of its field objects.
    bool collectFieldDefinitions(CSObArray& list) const;
    bool collectSummaryFields(CSObArray& list) const;
    // The first field object showing a summary with exactly that key.
    RDReportObject* findSummaryFieldObject(const RDSummaryKey& key) const;
    // The first text object whose plain text equals `text`.
    RDReportObject* findTextObject(const CString& text) const;
    // The first text object named `name` (names compare exactly).
    RDReportObject* findTextObjectByName(const CString& name) const;
    // Whether some object assigns a shared or global variable while
    // printing, respectively a shared variable; false for an empty section.
    bool anyObjectAssignsPrintTimeVariables() const;
    bool anyObjectAssignsSharedVariables() const;
    // The area's check of the section's grid objects; the check of a grid
    // object has nothing to find, so every section passes (0).
    [[nodiscard]] uint32_t checkGridObjects() const { return 0; }
    // Whether a field object shows a field that passes `test`.
    bool hasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const;
    RDReportObject* findFirstSelectedObject() const;
    // The condition formulas of the section's options, then every object.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) const;
    // The formula walk: every condition formula of the design options,
    // then every object's formula fields (collectFormulaFields), all with
    // the same flags.
    void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const;
    // Every object in drawing order takes its first (second) refresh.
    void broadcastFirstObjectRefresh();
    void broadcastSecondObjectRefresh();

    // ---- geometry ----
    // Where an object ends for shifting and trimming: a line or a box at its
    // top, any other object at the bottom of its outer bounds.
    static int32_t getObjectBottom(const RDReportObject& object);
    // The largest bottom of the objects' outer bounds; 0 when empty.
    int32_t getLowestObjectBottom() const;
    // Raises the height to the bottom of every object but lines and boxes.
    uint32_t growToFitObjects();
    // The printable page width, the column width for sections formatted in
    // columns; 0x80000000 for a detail section without a definition.
    int32_t getWidth() const;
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
    RDGuideline* getGuidelineAt(int32_t index) const;
    int32_t getGuidelineIndex(const RDGuideline* guideline) const;
    RDGuideline* getMinGuideline() const;
    RDGuideline* getMaxGuideline() const;
    RDGuideline* getGuidelineInOrder(int16_t k) const;
    // The guideline with the most connections (the first on a tie); none
    // when no guideline has one.
    RDGuideline* getMostConnectedGuideline() const;
    // A new horizontal guideline at `position`, its spacing fitted when
    // asked; none when it cannot be made.
    RDHorizontalGuideline* addGuideline(int32_t position, bool fit = false);
    // A new guideline after the (k - 1)-th in position order (after the
    // lowest for a negative k, at the top for 0); none without a document.
    RDGuideline* insertGuideline(int16_t k);
    // Sets the position and tells the views; 0 without a document.
    int32_t moveGuideline(RDGuideline* guideline, int32_t position);
    // Deletes a guideline of the section's ruler, and the ruler when it is
    // left empty; 0 when the guideline is not the section's.
    int32_t deleteGuideline(RDGuideline* guideline);
    // With `all` the ruler goes; otherwise the unconnected guidelines go,
    // and only while objects are placed freely.
    int32_t clearGuidelines(bool all);
    // clearGuidelines(all), then a section left without guidelines gets
    // the default ones, laid from the top down at the standard spacing;
    // 0 when they cannot be made.
    int32_t refreshGuidelines(bool all);
    // Moves the guidelines below `y` by `delta`, growing the section to the
    // lowest; 0 without a ruler.
    int32_t shiftGuidelinesBelow(int32_t y, int32_t delta);
    // Lays guidelines from `from` down to the bottom at the standard
    // spacing; 0 when the ruler cannot be made.
    int32_t fillGuidelines(int32_t from, bool fitNew);
    // Deletes (or, with `keep`, keeps and counts) the guidelines below the
    // lowest object and fits the height, never below 220. The deleted
    // guidelines' indexes and positions go to the undo lists when given.
    void trimGuidelines(bool keep, std::vector<int32_t>* undoIndexes, std::vector<int32_t>* undoPositions);
    // Builds the guidelines anew from the field and text objects and snaps
    // those objects to them.
    void initGuidelinesFromObjects(bool fillGaps, bool fitAll);
    // Fits the height around the lines: the lowest object (a line by its
    // top, a box by its top plus its height), every guideline, the lowest
    // guideline's descent below it, and never below 220. An unchanged
    // height is still announced (hint 1019, document modified).
    void fitHeightToLines();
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
    // Record 91 of the encapsulated page form: the name (generated first
    // when empty), version 0x550, a 4-byte length.
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive);
    static constexpr uint16_t PageRecordTag = 91;
    static constexpr uint16_t PageRecordVersion = 0x550;
    // The legacy form: the named base, version 0x500, the area, the code,
    // the height, the ruler, the options and the objects.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The undo form (RDSectionUndo.h): the section's values into the
    // archive, one rectangle and clipboard form per object into `geometry`
    // (14594 when it cannot grow).
    [[nodiscard]] uint32_t storeForUndo(CSArchive& archive, RDSectionUndoGeometry& geometry);
    // Reads it back after its class: option formulas are found in
    // `manager`; the objects are pasted from `geometry`, placed at their
    // rectangles and appended. The first failing paste's status ends the
    // read, the objects restored so far staying.
    [[nodiscard]] uint32_t loadForUndo(CSArchive& archive, RDFieldManagerInterface* manager,
        const RDSectionUndoGeometry& geometry);

    // The kind's opening tag (its closing tag is the next); 0 for a plain
    // section.
    virtual uint16_t getOpeningTag() const { return 0; }

protected:
    [[nodiscard]] uint32_t storeRecord140(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);

private:
    void deleteRuler();
    void clearInstanceValues();
    void insertByLeft(RDReportObject* object);
    int32_t findIndexOfSameType(const RDReportObject* object, int32_t step) const;
    // Views hear hint 1019 and the document is marked modified; false
    // without a document.
    bool announceGuidelineChange() const;
    // A guideline appended at p + 1, then at p plus its standard spacing
    // (at most `limit`); none when it cannot be made.
    RDHorizontalGuideline* appendSpacedGuideline(int32_t p, int32_t limit);

    RDSectionCode m_code;
    RDArea* m_area = nullptr;
    RDVerticalRulerDefinition* m_ruler = nullptr;
    RDReportObjectList m_objects;
    RDReportObjectList m_drawingObjectRefs;
    RDReportObjectList m_objectsByLeft;
    int32_t m_height = 0;
    RDSectionOptions m_options;
    int32_t m_rulerPresent = 0;
    uint16_t m_guidelinesNeedInit = 0;
    uint16_t m_beingDeleted = 0;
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

// Reads one legacy reference to a section (none allowed), for the legacy
// readers of other classes; the archive refuses an object of another class
// before making it, and its exception becomes the status.
[[nodiscard]] uint32_t readSectionReferenceLegacy(CSArchive& archive, RDSection*& section);
// A new section of the kind of `code` for `area`; none when it cannot be made.
RDSection* CreateSectionOfKind(const RDSectionCode& code, RDArea* area);
// Reads the next record header and makes the section kind it opens, which
// reads the rest; 14596 for another tag.
[[nodiscard]] uint32_t createSectionFromRecord(CSRecordArchive& archive, RDArea* area, RDSection*& section);
