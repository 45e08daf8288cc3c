#pragma once
// The shared instances of one encapsulated page: what the page's sections
// and objects register before anything is written (fonts and colours,
// object and field formats, borders, section options, CSS class names,
// grid line types, the report objects and sections of each report, the
// totaller node references), reduced to distinct entries so that each is
// written once and referred to by its index, and the page options with
// their defaults.
//
// An index always points at a registered instance: asking for the index of
// one that was never registered, or one that does not fit its packed word,
// leaves a failure that the page writer turns into 14596 with the record
// and field named (a page never points silently at instance 0).
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFEncapsulatedPageImages.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CSRecordArchive;
class PFFormattedPage;
class PFFormattedReportObjectBase;
class RDFieldFormatInstance;
class RDLineInGridObjectInfo;
class RDReportDefinition;
class RDSection;
class RDSectionOptionsInstance;
struct PFSectionWriteSettings;

constexpr uint16_t EPOptionImage = 1;
constexpr uint16_t EPOptionValueFormat = 2;
constexpr uint16_t EPOptionPlaceHolder = 3;
constexpr uint16_t EPOptionChartImageMode = 4;
constexpr uint16_t EPOptionMapImageMode = 5;
constexpr uint16_t EPOptionGraphicImageMode = 6;
constexpr uint16_t EPOptionBlobImageMode = 7;
constexpr uint16_t EPOptionCssClass = 1004;
// The kinds of image of option 1, in its low byte.
namespace EPImageType {
constexpr uint32_t lmImageUnknown = 0;
constexpr uint32_t lmDIBImageType = 1;
constexpr uint32_t lmJPEGImageType = 2;
} // namespace EPImageType
// The only value of option 1 the page's readers take, bitmaps of image
// format version 1; any other leaves the images out.
constexpr uint32_t EPOptionImageVersion = 0x100 | EPImageType::lmDIBImageType;

// Bits of option 1004.
namespace PFPageExtras {
// Field formats carry every sub-format, not only the string one.
constexpr uint32_t AllSubFormats = 0x01;
// CSS class names are collected in the page's string table.
constexpr uint32_t CssClasses = 0x02;
// Row and column numbers of grids and line numbers of texts are written
// as packed values, so that they may pass 32,767.
constexpr uint32_t WideNumbers = 0x04;
} // namespace PFPageExtras

// Bits of option 3.
namespace EPPlaceHolderType {
// The total page count may stay unknown while pages are written.
constexpr uint32_t lmDelayTotalPageCountCalc = 0x01;
// Placeholders are allowed, and the page is examined for report-part
// targets: one bit, both meanings, since a page that may carry
// placeholders is the one a report-part viewer asks for.
constexpr uint32_t lmAllowPlaceHolders = 0x02;
} // namespace EPPlaceHolderType

// A reference from the page to a group (or detail) node of the totaller:
// the path of group value indexes and its texts.
struct EPTotallerNodeID {
    const void* section = nullptr;
    std::vector<int32_t> path;
    CString firstText;
    CString secondText;
};

// The page generator's view description of the page (record 94), with
// what records 105/405 add.
struct PFPageOrigin {
    // 94, or 404 when the record is written under both tags.
    uint16_t kind = 94;
    std::vector<int32_t> groupPath;
    CString groupName;
    uint32_t drillDownLevel = 0;
    CString reportName;
    int32_t containingPageNumber = 0;
    std::vector<int32_t> containingGroupPath;
    CString containingGroupName;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    // Of record 105/405.
    uint32_t number = 0;
    CString text;
    // Viewers match pages to the process that wrote them; exports must be
    // reproducible, so the process id and time are written as 0 unless
    // this is set.
    bool keepProcessAndTime = false;
};

// An in-place subreport instance placed on the page: the formatted object
// (its record carries the instance's index), its report and the page it
// formatted.
struct PFSubreportPageInstance {
    const void* instance = nullptr;
    const RDReportDefinition* definition = nullptr;
    // None: the instance writes an empty page.
    PFFormattedPage* page = nullptr;
    uint16_t groupCount = 0;
};

// The printer of record 81.
struct PFPagePrinter {
    CString driverName = u"DISPLAY";
    CString deviceName;
    CString portName;
    uint16_t orientation = 1;
    uint16_t paperSize = 1;
    uint16_t paperLength = 0;
    uint16_t paperWidth = 0;
};

class PFEncapsulatedPageLists : public PFObjectRecordIndexes, public RDGridLineTypeList {
public:
    // Options 1, 2 and 1004 at their defaults (0x101, 4, 2).
    PFEncapsulatedPageLists();
    ~PFEncapsulatedPageLists() override;
    PFEncapsulatedPageLists(const PFEncapsulatedPageLists&) = delete;
    PFEncapsulatedPageLists& operator=(const PFEncapsulatedPageLists&) = delete;

    // ---- options; an absent one reads as 0 ----
    void setOption(uint16_t key, uint32_t value) { m_options[key] = value; }
    uint32_t getOption(uint16_t key) const;
    bool hasOption(uint16_t key) const { return m_options.count(key) != 0; }
    // Every entry of the caller's options over the defaults.
    void copyOptions(const std::map<uint16_t, uint32_t>& options);
    // Only the low 16 bits of option 1 name the image format.
    bool imagesWritten() const { return (getOption(EPOptionImage) & 0xFFFF) == EPOptionImageVersion; }
    // Option 2's bit 0x20: the page's strings carry their byte count,
    // except inside field and text records.
    bool isValueFormatFlag20Set() const
    {
        return (getOption(EPOptionValueFormat) & EPValueFormatType::ArchiveCheckOff) != 0;
    }
    bool wideNumbers() const { return (getOption(EPOptionCssClass) & PFPageExtras::WideNumbers) != 0; }
    bool cssClassesCollected() const { return (getOption(EPOptionCssClass) & PFPageExtras::CssClasses) != 0; }

    // ---- registration; a null instance adds nothing ----
    void addFontColour(const RDFontColourInstance* fontColour) override;
    void addFieldFormat(const RDUseCountedFormat* format) override;
    void addObjectFormat(const RDReportObjectFormatInstance* format) override;
    void addAdornment(const RDAdornmentTypeInstance* adornment) override;
    void addSectionOptions(const RDSectionOptionsInstance* options);
    // A non-empty text once; only while CSS classes are collected.
    void addCssClass(const CString& text);
    // The report object in the holder of its report definition.
    void addDrawingObject(const RDReportObject* object) override;
    void addSection(const RDSection* section);
    void addGridLineType(const RDLineInGridObjectInfo& line) override;
    // Appended; equal paths are merged when the references are written.
    void addTotallerNode(EPTotallerNodeID node);
    // A graphic object written as images, in the holder of its report
    // (its position there is its image index).
    void addImageObject(const RDReportDefinition* definition, PFFormattedReportObjectBase* object);
    // The object's position in the holder of its report; -1 when absent.
    int32_t getImageObjectIndex(const RDReportDefinition* definition, const PFFormattedReportObjectBase* object) const;
    // Kept contiguous per report: after the last instance of the same
    // report, else at the end.
    void addSubreportInstance(const PFSubreportPageInstance& instance);

    // ---- reduction to distinct entries; again after later registrations ----
    void reduce();

    // ---- indexes (PFObjectRecordIndexes); a failure is left behind ----
    uint32_t getObjectFormatIndex(const RDReportObjectFormatInstance* format) override;
    uint32_t getAdornmentIndex(const RDAdornmentTypeInstance* border) override;
    uint32_t getDrawingObjectIndex(const RDReportObject* object) override;
    uint32_t getFieldFormatIndex(const RDUseCountedFormat* format) override;
    uint32_t getFontColourIndex(const RDFontColourInstance* fontColour) override;
    uint32_t getSectionIndex(const RDSection* section);
    uint32_t getSectionOptionsIndex(const RDSectionOptionsInstance* options);
    uint32_t getGridLineTypeIndex(const RDLineInGridObjectInfo& line);
    bool findGridLineType(const RDLineInGridObjectInfo& line, uint32_t& index) override;
    uint32_t getTotallerNodeIndex(const void* section);
    uint32_t subreportInstanceIndex(const void* instance);
    // -1 when absent (records 14 and 92 keep it).
    int32_t getCssClassIndex(const CString& text) const;

    // The first failure since the last take, as 14596 with its diagnostic
    // (0 when none); clears it.
    [[nodiscard]] uint32_t takeFailure();
    bool hasFailure() const { return !m_failure.IsEmpty(); }
    // Leaves a failure naming the record and field.
    void fail(uint16_t record, const char16_t* field, const CString& why);

    // A packed word index field: 14596 naming record and field when it
    // does not fit.
    [[nodiscard]] uint32_t writeIndex(CSRecordArchive& archive, uint32_t index, uint16_t record, const char16_t* field);
    // A row, column or line number: a packed value with the wide numbers
    // option, else a packed word that fails past 32,767.
    [[nodiscard]] uint32_t writeNumber(CSRecordArchive& archive, uint32_t value, uint16_t record,
        const char16_t* field) override;

    // ---- writers; each a status ----
    // A record of `tag` without content.
    [[nodiscard]] static uint32_t writeEmptyRecord(CSRecordArchive& archive, uint16_t tag);
    // Record 82: the group-tree flag and the view scale from the report's
    // zoom mode option (-1 to fit the page, -2 to fit the width, else 100).
    [[nodiscard]] uint32_t writeViewRecord(CSRecordArchive& archive, bool groupTree, int32_t zoomMode) const;
    [[nodiscard]] uint32_t writePrinterRecord(CSRecordArchive& archive, const PFPagePrinter& printer) const;
    // Records 93, 14, 13, 16..17, 15, 92, 87 (after the reduction) and 94
    // when an origin is given. 31556 with the failing step as cause.
    [[nodiscard]] uint32_t writeInstances(CSRecordArchive& archive, const PFPageOrigin* origin);
    // Records 404 (kind 404 only) and 105/405; 31555 when the last fails.
    [[nodiscard]] uint32_t writePageOrigin(CSRecordArchive& archive, const PFPageOrigin* origin) const;
    // Records 7 and 8 around the definition records of the report
    // objects of `definition`: each object's own, or what `writeDefinition`
    // writes when one is given.
    using DefinitionWriter = std::function<uint32_t(CSRecordArchive&, const RDReportObject&)>;
    [[nodiscard]] uint32_t writeDrawingObjects(CSRecordArchive& archive, const RDReportDefinition* definition,
        const DefinitionWriter& writeDefinition = nullptr);
    // Each run of instances of one report: record 5, its object
    // definitions, each instance's nested page (11 … 12) written with
    // `settings`, record 6.
    [[nodiscard]] uint32_t writeSubreportInstances(CSRecordArchive& archive, const PFSectionWriteSettings& settings,
        const DefinitionWriter& writeDefinition);
    // Records 89 and 90 around records 91 of the sections of `definition`.
    [[nodiscard]] uint32_t writeSections(CSRecordArchive& archive, const RDReportDefinition* definition) const;
    // Merges equal paths, then records 74, 76 each, 75.
    [[nodiscard]] uint32_t writeTotallerNodes(CSRecordArchive& archive);

    // ---- images (PFEncapsulatedPageImages.cpp) ----
    // How bitmaps are made, and the cache of pictures they are kept in.
    void setImageSettings(const PFPageImageSettings& settings) { m_imageSettings = settings; }
    // Set once any object got a bitmap or a metafile, for the caller.
    bool bitmapWritten() const { return m_bitmapWritten; }
    bool metafileWritten() const { return m_metafileWritten; }
    // The group of the main report (ordinal 0), then one per report of the
    // subreport instances, in their order.
    [[nodiscard]] uint32_t writeImages(CSRecordArchive& archive, const RDReportDefinition* mainDefinition);
    // Record 70, the records of each image object of `definition`, record
    // 71; only in the format version 0x101, else the group is left out (0).
    // An object's failure is 31557 over its cause.
    [[nodiscard]] uint32_t writeImagesOf(CSRecordArchive& archive, const RDReportDefinition* definition,
        uint32_t ordinal);
    // Record 106: the object's drawing as an enhanced metafile, its frame
    // the object's size.
    [[nodiscard]] uint32_t writeMetafileRecord(CSRecordArchive& archive, PFFormattedReportObjectBase& object,
        uint32_t index);
    // The object drawn into a new 24-bit bitmap at the settings'
    // magnification, white where it draws nothing.
    [[nodiscard]] uint32_t renderToBitmap(PFFormattedReportObjectBase& object, HBITMAP& bitmap) const;
    // An 8-bit copy of `source` with at most 236 colours.
    [[nodiscard]] static uint32_t reduceColours(HBITMAP source, HBITMAP& reduced);
    // Reduces `bitmap` when asked, then writes it packed; `bitmap` is the
    // caller's still.
    [[nodiscard]] uint32_t writeObjectBitmap(CSRecordArchive& archive, uint32_t cacheKey, HBITMAP bitmap,
        uint32_t index, bool reduce);
    // Record 72 of a packed bitmap, which then goes to the image cache
    // under a non-zero key.
    [[nodiscard]] uint32_t writeOwnBitmap(CSRecordArchive& archive, uint32_t cacheKey, std::vector<uint8_t> bitmap,
        uint32_t index);
    // Record 72: the image index and the packed bitmap.
    [[nodiscard]] uint32_t writeBitmapRecord(CSRecordArchive& archive, uint32_t index,
        const std::vector<uint8_t>& bitmap);

    // The distinct entries (reduced first when something was registered
    // since).
    int32_t fontColourCount() { return distinctCount(m_distinctFontColours); }
    int32_t objectFormatCount() { return distinctCount(m_distinctObjectFormats); }
    int32_t adornmentCount() { return distinctCount(m_distinctAdornments); }
    int32_t sectionOptionsCount() { return distinctCount(m_distinctSectionOptions); }
    int32_t fieldFormatCount() const { return static_cast<int32_t>(m_fieldFormats.size()); }
    int32_t cssClassCount() const { return static_cast<int32_t>(m_cssClasses.size()); }
    int32_t getTotallerNodeCount() const { return static_cast<int32_t>(m_totallerNodes.size()); }
    const EPTotallerNodeID& getTotallerNodeAt(int32_t index) const
    {
        return m_totallerNodes[static_cast<size_t>(index)];
    }
    int32_t reportObjectCount(const RDReportDefinition* definition) const;
    int32_t getImageObjectCount(const RDReportDefinition* definition) const;
    // The image objects of a report; empty for none.
    const std::vector<PFFormattedReportObjectBase*>& imageObjects(const RDReportDefinition* definition) const;
    int32_t getSubreportInstanceCount() const { return static_cast<int32_t>(m_subreportInstances.size()); }
    const PFSubreportPageInstance& subreportInstanceAt(int32_t index) const
    {
        return m_subreportInstances[static_cast<size_t>(index)];
    }

private:
    // Record 94 or 404 of the origin.
    [[nodiscard]] uint32_t writeOriginRecord(CSRecordArchive& archive, uint16_t tag, const PFPageOrigin& origin) const;
    template <class T>
    int32_t distinctCount(const std::vector<const T*>& distinct)
    {
        if (!m_reduced)
            reduce();
        return static_cast<int32_t>(distinct.size());
    }
    uint32_t lookUp(const std::unordered_map<const void*, uint32_t>& map, const void* key, uint16_t record,
        const char16_t* field, const char16_t* what);

    // The registered instances, not owned.
    using EPFontColourInstanceList = std::vector<const RDFontColourInstance*>;
    using EPObjectFormatInstanceList = std::vector<const RDReportObjectFormatInstance*>;
    using EPAdornmentInstanceList = std::vector<const RDAdornmentTypeInstance*>;
    using EPSectionOptionsInstanceList = std::vector<const RDSectionOptionsInstance*>;
    using EPFieldFormatInstanceList = std::vector<const RDUseCountedFormat*>;

    std::map<uint16_t, uint32_t> m_options;
    EPFontColourInstanceList m_fontColours;
    EPObjectFormatInstanceList m_objectFormats;
    EPAdornmentInstanceList m_adornments;
    EPSectionOptionsInstanceList m_sectionOptions;
    // The registered entries above, reduced.
    EPFontColourInstanceList m_distinctFontColours;
    EPObjectFormatInstanceList m_distinctObjectFormats;
    EPAdornmentInstanceList m_distinctAdornments;
    EPSectionOptionsInstanceList m_distinctSectionOptions;
    EPFieldFormatInstanceList m_fieldFormats;
    // The entries of the five lists above, for registering each once.
    std::unordered_set<const void*> m_fontColoursSeen;
    std::unordered_set<const void*> m_objectFormatsSeen;
    std::unordered_set<const void*> m_adornmentsSeen;
    std::unordered_set<const void*> m_sectionOptionsSeen;
    std::unordered_set<const void*> m_fieldFormatsSeen;
    std::unordered_map<const void*, uint32_t> m_fontColourIndex;
    std::unordered_map<const void*, uint32_t> m_objectFormatIndex;
    std::unordered_map<const void*, uint32_t> m_adornmentIndex;
    std::unordered_map<const void*, uint32_t> m_sectionOptionsIndex;
    std::unordered_map<const void*, uint32_t> m_fieldFormatIndex;
    std::vector<CString> m_cssClasses;
    // What each report definition of the page holds.
    using EPReportObjectList = std::vector<const RDReportObject*>;
    using EPSectionList = std::vector<const RDSection*>;
    using EPGraphicObjectInstanceList = std::vector<PFFormattedReportObjectBase*>;
    struct EPReportObjectHolder {
        const RDReportDefinition* definition;
        EPReportObjectList objects;
    };
    struct EPSectionFolder {
        const RDReportDefinition* definition;
        EPSectionList sections;
    };
    struct EPImageObjectHolder {
        const RDReportDefinition* definition;
        EPGraphicObjectInstanceList objects;
    };
    using EPReportObjectHolderList = std::vector<EPReportObjectHolder>;
    using EPSectionHolderList = std::vector<EPSectionFolder>;
    using EPImageObjectHolderList = std::vector<EPImageObjectHolder>;
    // Owned copies of the grid line types.
    using EPGridLineTypeList = std::vector<RDLineInGridObjectInfo*>;
    using EPTotallerNodeIDList = std::vector<EPTotallerNodeID>;
    using EPSubreportInstanceList = std::vector<PFSubreportPageInstance>;

    EPReportObjectHolderList m_drawingObjectHolders;
    EPSectionHolderList m_sectionHolders;
    EPGridLineTypeList m_gridLineTypes;
    EPTotallerNodeIDList m_totallerNodes;
    EPSubreportInstanceList m_subreportInstances;
    EPImageObjectHolderList m_imageObjectHolders;
    std::unordered_map<const void*, uint32_t> m_totallerNodeIndex;
    bool m_nodesReduced = false;
    bool m_reduced = false;
    CString m_failure;
    PFPageImageSettings m_imageSettings;
    bool m_bitmapWritten = false;
    bool m_metafileWritten = false;
};

// A group path as its numbers in decimal joined by "-" (empty for none).
CString PFGroupPathText(const std::vector<int32_t>& path);
