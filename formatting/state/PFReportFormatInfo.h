#pragma once
// What formatting works out once per report instance about its sections
// and objects: per area pair its sections, per section its objects in
// object order and sorted for splitting (objects whose size can change
// first, then from the lowest bottom up), per object its geometry and
// whether its size can change per record; and the report's lines and boxes
// that pages draw across sections. Built the first time an area pair is
// formatted, thrown away by reset and built again on demand.
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDAreaPair;
class RDReportDefinition;
class RDReportObject;
class RDReportObjectFormat;
class RDReportObjectFormatInstance;
class RDSection;

class PFReportObjectInfo {
public:
    explicit PFReportObjectInfo(RDReportObject& object);

    RDReportObject* object;
    // Geometry condition formulas can move or size it per record.
    uint16_t formatVaries = 0;
    uint16_t canGrow = 0;
    uint16_t keepObjectTogether = 0;
    uint16_t printTimeFormulas = 0;
    // Any condition formula of its object format; without one the design
    // format is in effect for every record.
    uint16_t hasConditionFormulas = 0;
    // The object's format as designed (none when it has none of that
    // class), looked up once.
    RDReportObjectFormat* designFormat = nullptr;
    RECT bounds{};
    RECT outerBounds{};
    // The outer top and bottom of the object in its section.
    int32_t spanTop = 0;
    int32_t spanBottom = 0;
    int32_t outerHeight = 0;

    bool sizeCanVary() const { return formatVaries || canGrow; }
};

// An object of a section in one of its two orders, with the object format
// in effect for the record being formatted and the split mark the section
// formatter writes.
class PFReportObjectAndFormat : public CSSortableObject {
public:
    explicit PFReportObjectAndFormat(PFReportObjectInfo& objectInfo) : info(&objectInfo), object(objectInfo.object) {}
    // Lets go of the format.
    ~PFReportObjectAndFormat() override;
    PFReportObjectAndFormat(const PFReportObjectAndFormat&) = delete;
    PFReportObjectAndFormat& operator=(const PFReportObjectAndFormat&) = delete;
    // Never less: inserting keeps the order of insertion.
    bool isLessThan(const CSSortableObject* other) const override;

    // Holds a use of the new format, then lets go of the old one.
    void setFormat(RDReportObjectFormatInstance* effective);
    RDReportObjectFormatInstance* getFormat() const { return m_format; }

    PFReportObjectInfo* info;
    RDReportObject* object;
    uint16_t splitMark = 0;

private:
    RDReportObjectFormatInstance* m_format = nullptr;
};

// The order in which a section is split: objects whose size can vary come
// before fixed ones, and among each the lower outer bottom first.
class PFSortedReportObjectAndFormat : public PFReportObjectAndFormat {
public:
    using PFReportObjectAndFormat::PFReportObjectAndFormat;
    bool isLessThan(const CSSortableObject* other) const override;
};

// The items of a section in one order, owned.
class PFReportObjectAndFormatListBase {
public:
    int32_t getSize() const { return static_cast<int32_t>(m_items.size()); }
    PFReportObjectAndFormat* getAt(int32_t index) const { return m_items[static_cast<size_t>(index)].get(); }
    // Inserts before the item at `index` (at the end for the size); 14594
    // when the list cannot grow.
    [[nodiscard]] uint32_t insertAt(std::unique_ptr<PFReportObjectAndFormat> item, int32_t index);

protected:
    std::vector<std::unique_ptr<PFReportObjectAndFormat>> m_items;
};

// Items inserted in their order: each goes after every item it is not
// less than.
class PFReportObjectAndFormatList : public PFReportObjectAndFormatListBase {
public:
    // 14594 when the list cannot grow.
    [[nodiscard]] uint32_t insertSorted(std::unique_ptr<PFReportObjectAndFormat> item);
};

// Owning.
using PFReportObjectInfoList = std::vector<std::unique_ptr<PFReportObjectInfo>>;

class PFSectionInfo {
public:
    // A subreport of the section and the shared variables its formulas
    // exchange with the main report.
    struct PFSubreportVariableList {
        RDReportObject* subreport = nullptr;
        std::unique_ptr<FLFormulaVariableSet> variables;
    };
    using PFSubreportVariableListSet = std::vector<PFSubreportVariableList>;

    explicit PFSectionInfo(RDSection& section) : section(&section) {}
    // Every object of the section but lines and boxes, in the section's
    // order: its info and its place in both lists; a variable list per
    // subreport that shares variables; the section's options. 14594
    // without memory.
    [[nodiscard]] uint32_t build();

    bool isFor(const RDSection* other) const { return other == section; }
    const PFReportObjectAndFormatList& getObjects(bool sorted) const { return sorted ? m_sorted : m_inOrder; }
    int32_t getObjectInfoCount() const { return static_cast<int32_t>(m_objectInfos.size()); }
    const std::vector<RDReportObject*>& getSubreportObjects() const { return m_subreports; }
    // The shared variables of a subreport object of the section; none when
    // it shares none (or is not one of its subreports).
    const FLFormulaVariableSet* getSubreportVariables(const RDReportObject* subreportObject) const;

    RDSection* section;
    uint16_t keepTogether = 0;
    uint16_t suppressIfBlank = 0;
    uint16_t hasOptionFormulas = 0;
    uint16_t hasGrowableObjects = 0;
    // A subreport of the section shares variables with the main report
    // (it has a variable list).
    uint16_t hasSubreportSharedVariables = 0;
    // The section's width (RDSection::getWidth), which the page's layout
    // fixes.
    int32_t width = 0;

private:
    PFReportObjectInfoList m_objectInfos;
    PFReportObjectAndFormatList m_inOrder;
    PFReportObjectAndFormatList m_sorted;
    std::vector<RDReportObject*> m_subreports;
    PFSubreportVariableListSet m_subreportVariables;
};

// Section infos in the order they were added: the report's, which it
// owns, or an area pair's, which it does not.
class PFSectionInfoListBase {
public:
    explicit PFSectionInfoListBase(bool owning) : m_owning(owning) {}
    ~PFSectionInfoListBase() { removeAll(); }
    PFSectionInfoListBase(const PFSectionInfoListBase&) = delete;
    PFSectionInfoListBase& operator=(const PFSectionInfoListBase&) = delete;

    int32_t getSize() const { return static_cast<int32_t>(m_items.size()); }
    PFSectionInfo* getAt(int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    // Appends; an owning list takes `info` even when it cannot grow (it is
    // then deleted). False without memory.
    [[nodiscard]] bool add(PFSectionInfo* info);
    // Drops the infos from `size` on, deleting them when owning.
    void setSize(int32_t size);
    void removeAll() { setSize(0); }

private:
    std::vector<PFSectionInfo*> m_items;
    bool m_owning;
};

class PFSectionInfoList : public PFSectionInfoListBase {
public:
    using PFSectionInfoListBase::PFSectionInfoListBase;
    // The info of `section` by a linear search; none (and -1) when absent.
    PFSectionInfo* find(const RDSection* section, int32_t& index) const;
    PFSectionInfo* find(const RDSection* section) const;
};
// Objects of the definition, not owned.
using RDAnalysisObjectList = std::vector<RDReportObject*>;
using RDCrossTabObjectList = std::vector<RDReportObject*>;

class PFAreaFormatInfo {
public:
    explicit PFAreaFormatInfo(RDAreaPair& pair) : areaPair(&pair) {}

    // Gathers the analysis objects and the cross-tabs of the area pair's
    // sections, and whether a field they show is a formula with evaluation
    // flags that carries its summary flag. 14594 without memory.
    [[nodiscard]] uint32_t collectObjects();
    // Whether no instance of the area pair can ever show: its header or
    // footer is hidden for good (its own option off without a condition
    // formula, or every section of it so). Worked out once.
    bool isNeverShown();
    // The charts and maps of the area pair's sections, in section and
    // object order (not owned).
    const RDAnalysisObjectList& getAnalysisObjects() const { return m_analysisObjects; }
    // Its cross-tabs whose definition can be computed (not owned).
    const RDCrossTabObjectList& getCrossTabs() const { return m_crossTabs; }

    RDAreaPair* areaPair;
    // Not owned: the report format info owns every section info.
    PFSectionInfoList sections{false};
    // A field shown in the area pair is a formula with evaluation flags
    // that carries its summary flag.
    uint16_t hasFormulaSummaryFields = 0;

private:
    uint16_t m_neverShown = 0;
    uint16_t m_neverShownValid = 0;
    RDAnalysisObjectList m_analysisObjects;
    RDCrossTabObjectList m_crossTabs;
};

using PFAreaFormatInfoList = std::vector<std::unique_ptr<PFAreaFormatInfo>>;

class PFReportFormatInfo {
public:
    // The area pair's info, made with the infos of its sections when
    // missing; none (14594 in `status`) without memory.
    PFAreaFormatInfo* findOrCreateAreaInfo(RDAreaPair& areaPair, uint32_t& status);
    // The section's info, its area pair's made when missing.
    PFSectionInfo* findOrCreateSectionInfo(RDSection& section, uint32_t& status);
    PFSectionInfo* findSectionInfo(const RDSection* section) const;
    // The report's lines and boxes, gathered from every area pair on first
    // use.
    const std::vector<RDReportObject*>& getLineObjects(const RDReportDefinition& definition);
    const std::vector<RDReportObject*>& getBoxObjects(const RDReportDefinition& definition);
    // False when a group area pair whose header is shown in drill-down is
    // never shown; the infos of the group area pairs are made on the way
    // (none made without memory: that pair counts as shown).
    bool allGroupAreasShown(const RDReportDefinition& definition);
    // Everything thrown away, to be built again on demand.
    void reset();

    int32_t getAreaInfoCount() const { return static_cast<int32_t>(m_areas.size()); }
    int32_t getSectionInfoCount() const { return m_sections.getSize(); }

private:
    // The area pair's info with the infos of its sections, added to both
    // lists; none (14594 in `status`) without memory, the lists as before.
    PFAreaFormatInfo* createAreaInfo(RDAreaPair& areaPair, uint32_t& status);
    void buildDrawingLists(const RDReportDefinition& definition);

    uint16_t m_drawingListsBuilt = 0;
    std::vector<RDReportObject*> m_lines;
    std::vector<RDReportObject*> m_boxes;
    PFAreaFormatInfoList m_areas;
    PFSectionInfoList m_sections{true};
};
