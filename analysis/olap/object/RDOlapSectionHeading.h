#pragma once
// The section heading of an OLAP grid ("OLAP Labels", type 15): one text
// label per dimension the grid is sliced by (a dimension on neither axis),
// showing the member of the slice. The labels are laid out in rows that
// wrap at a width, framed by a gap around and between them, and the
// heading stands above the grid body or to its left. The grid owns it.
//
// Its records: 326 (the heading), the placement records, per row 328, the
// row's labels and 329, per remembered label format 333 with its formats,
// per element 334 (the fields giving the label its text), then 327.
#include "analysis/olap/object/RDOlapGridHeading.h"
#include "fields/definitions/RDUseFieldDefinitionList.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class RDOlapGridObject;
class RDOlapGridQualifyDimCondition;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridSectionHeadingObject;

// One slicing dimension the heading shows.
class RDSectHeadElement {
public:
    RDSectHeadElement() = default;
    ~RDSectHeadElement();
    RDSectHeadElement(const RDSectHeadElement&) = delete;
    RDSectHeadElement& operator=(const RDSectHeadElement&) = delete;

    // The element's own copy of the grid's condition (owned).
    RDOlapGridQualifyDimCondition* condition = nullptr;
    // The fields whose values give the label its text, one use each.
    RDUseFieldDefinitionList fields;
    // The text object showing the element (owned).
    RDReportObject* label = nullptr;
    // The label's own text while a caption is shown in its place.
    CString shownText;
    // The server dimension's text last obtained.
    CString memberCaption;

    // The condition's member fields, each held once.
    [[nodiscard]] uint32_t collectFields();
    // Replaces the condition (taken) and deletes the old one.
    void setCondition(RDOlapGridQualifyDimCondition* made);
};

// One row of labels made by the layout; its labels belong to the elements.
struct RDSectHeadRow {
    std::vector<RDReportObject*> objects;
    // The tallest label's outer height.
    int32_t height = 0;
    // The gap plus, per label, the gap and the label's outer width.
    int32_t usedWidth = 0;
    int32_t left = 0;
    int32_t top = 0;
};

// The remembered look of one dimension's label.
class RDSectHeadDimFmtInfo {
public:
    RDSectHeadDimFmtInfo() = default;
    ~RDSectHeadDimFmtInfo();
    RDSectHeadDimFmtInfo(const RDSectHeadDimFmtInfo&) = delete;
    RDSectHeadDimFmtInfo& operator=(const RDSectHeadDimFmtInfo&) = delete;

    CString dimensionName;
    RDReportObjectFormatInterface* objectFormat = nullptr;
    RDAdornmentTypeInterface* adornment = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    // Takes copies of the label's formats and size; 14594 when a copy
    // cannot be made.
    [[nodiscard]] uint32_t takeFrom(const RDReportObject& label);
    // Record 333 with the object format's and the border's records.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
};

// What the designer reads from and writes into a heading.
struct RDOlapSectHeadLayout {
    uint32_t placement = 1;
    uint32_t rowSpacing = 100;
    uint32_t labelGap = 100;
    uint32_t extraOption = 0;
    // The dimension field definitions to show, in order (one use each).
    RDUseFieldDefinitionList dimensions;
};

class RDOlapGridSectionHeadingObject : public RDReportObject, public RDOlapGridHeading {
    DECLARE_SERIAL(RDOlapGridSectionHeadingObject)
public:
    static constexpr uint16_t TypeCode = 15;
    static constexpr uint16_t RecordTag = 326;
    static constexpr uint16_t EndRecordTag = 327;
    static constexpr uint16_t RowRecordTag = 328;
    static constexpr uint16_t RowEndRecordTag = 329;
    static constexpr uint16_t FormatRecordTag = 333;
    static constexpr uint16_t FieldsRecordTag = 334;
    static constexpr uint16_t EncapsulatedRecordTag = 84;
    static constexpr uint16_t GridStopTag = 188;
    static constexpr int32_t DefaultGap = 100;
    // The size a heading takes when placed anew: above, or beside.
    static constexpr SIZE NewAboveSize{8640, 1440};
    static constexpr SIZE NewBesideSize{1640, 1440};
    static constexpr int32_t NewLabelWidth = 1440;

    RDOlapGridSectionHeadingObject() = default;
    explicit RDOlapGridSectionHeadingObject(RDOlapGridObject* grid);
    RDOlapGridSectionHeadingObject(RDSection* section, RDOlapGridObject* grid);
    // Elements, rows and remembered formats go, in this order.
    ~RDOlapGridSectionHeadingObject() override;

    // A heading in the grid's section, held by the grid at (0, 0); 14594
    // when it cannot be made.
    [[nodiscard]] static uint32_t createForGrid(RDOlapGridObject* grid,
        std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);
    // Reads the heading's records; without a heading record before the
    // grid's end (14565) an empty heading of placement 0 is made and the
    // grid's present size becomes its body's.
    [[nodiscard]] static uint32_t loadForGrid(CSRecordArchive& archive, RDOlapGridObject* grid,
        std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);

    // ---- the kind ----
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    bool isOlapGridSectionHeadingObject() const override { return true; }
    bool isFreeStanding() const override { return false; }
    bool canMove() const override { return false; }
    // Not when its own format or its section or report locks it; else as
    // the grid's format allows.
    bool canResize() const override;
    RDReportObject* getContainingGrid() const override;
    // The heading and then every label move to `section`.
    void setSection(RDSection* section) override;
    // With the grid's fetch option set, the values go to every field of
    // every element.
    void applyToAllFormats(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    // With a placement: each label drawn, a label whose condition names
    // its member showing its dimension's text meanwhile.
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // The formatting context's formatted heading; 14594 when it makes none.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    RDOlapGridObject* getGrid() const { return m_grid; }
    void setGrid(RDOlapGridObject* grid) { m_grid = grid; }
    // The object format's tool-tip text, else "OLAP Labels".
    CString getObjectLabel() const;
    void refreshTexts();

    // ---- RDOlapGridHeading ----
    int32_t getPlacement() const override { return m_placement; }
    void rebuildRows() override { arrangeRows(); }
    [[nodiscard]] uint32_t followRelocatedGrid() override { return validateAgainstGrid(); }
    int32_t getOuterWidth() const override;
    int32_t getOuterHeight() const override;
    RECT placeAt(int32_t x, int32_t y) override;
    bool hitTest(int32_t x, int32_t y, uint32_t& element) const override;
    bool locateObject(const RDReportObject* object, RDGridObjectLocator& locator) const override;
    RDReportObject* objectAtLocator(const RDGridObjectLocator& locator) const override;

    // ---- settings ----
    void setPlacement(uint16_t placement) { m_placement = placement; }
    int32_t getLabelGap() const { return m_labelGap; }
    int32_t getRowSpacing() const { return m_rowSpacing; }
    int32_t getWrapWidth() const { return m_wrapWidth; }
    void setWrapWidth(int32_t width) { m_wrapWidth = width; }
    uint16_t getExtraOption() const { return m_extraOption; }

    // ---- layout ----
    // The rows made again from the labels; the height follows them (and,
    // with one row, the width and the wrap width).
    void arrangeRows();
    // Every row and label moved to its place inside the grid's area.
    void positionRows();
    // A user's drag of one label, or of the heading (`object` this): the
    // label's growth is cut to what the heading allows (`dx` answers the
    // cut amount); answers the heading's outer bounds.
    RECT resizeObject(RDReportObject* object, int32_t& dx, int32_t dy);
    void resizeBy(int32_t dx, int32_t dy);
    void fitWidthToLabels();
    // The element whose label holds the point (-1 on the heading itself);
    // false outside the heading.
    bool hitTestElement(int32_t x, int32_t y, int32_t& element, RDReportObject*& object) const;
    [[nodiscard]] uint32_t getLayout(RDOlapSectHeadLayout& layout) const;
    [[nodiscard]] uint32_t applyLayout(const RDOlapSectHeadLayout& layout, bool force);

    // ---- elements ----
    // One element per dimension (copying the grid's condition for it) with
    // new labels, the present labels' looks remembered first.
    [[nodiscard]] uint32_t rebuildElements(const RDUseFieldDefinitionList& dimensions);
    // Drops remembered formats of dimensions the grid no longer qualifies,
    // then, from the last element to the first, gives each element a new
    // copy of the grid's condition for its dimension or removes it (with
    // `deleteRemoved` its label goes too, else the label is kept among the
    // replaced labels for the grid to discard). The first failure ends it.
    [[nodiscard]] uint32_t updateFromGrid(bool deleteRemoved);
    // When an element's dimension has left the grid: the rows and replaced
    // labels go, the elements follow the grid and the remembered formats
    // are dropped.
    [[nodiscard]] uint32_t validateAgainstGrid();
    // From the last element to the first: each element's parameter value
    // goes to the condition of `conditions` on the same dimension.
    void copyParameterValuesToGrid(RDOlapGridQualifyDimConditionList& conditions) const;
    // The last element whose condition has the parameter takes the value.
    void setParameterValue(const CString& name, const CString& value);
    int32_t getElementCount() const { return static_cast<int32_t>(m_elements.size()); }
    RDSectHeadElement* getElement(int32_t index) const;
    int32_t findElementOfLabel(const RDReportObject* label) const;
    int32_t getRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    const RDSectHeadRow* getRow(int32_t index) const;
    int32_t getLabelFormatCount() const { return static_cast<int32_t>(m_labelFormats.size()); }
    const RDSectHeadDimFmtInfo* getLabelFormat(int32_t index) const;
    // An element for the grid condition at `conditionIndex` (copied),
    // without a label yet; 14596 for an index outside the conditions.
    [[nodiscard]] uint32_t addElement(int32_t conditionIndex);
    int32_t getReplacedLabelCount() const { return static_cast<int32_t>(m_replacedLabels.size()); }
    void clearReplacedLabels();

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The base's placement records, then the rows with their labels, then
    // the remembered formats.
    [[nodiscard]] uint32_t storeSubRecords(CSRecordArchive& archive);
    // Record 84 of a page: the object's page fields, its label text and
    // its name.
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive,
        RDFontColourIndexer* fonts) const override;

    // The copy form of undo and the clipboard (its run-time class first);
    // the heading reads it for its grid, which must be set before.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

private:
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive);
    // Each element's record 334 when `stored`, else its condition's fields.
    [[nodiscard]] uint32_t loadElementFields(CSRecordArchive& archive, bool stored);
    [[nodiscard]] uint32_t loadRow(CSRecordArchive& archive, int32_t& nextElement);
    // A label that loaded as an older field object becomes a text object.
    [[nodiscard]] uint32_t takeLoadedLabel(RDReportObject* loaded, int32_t element);
    // A label text object showing `text`, held by the heading at (0, 0).
    [[nodiscard]] uint32_t makeLabel(const CString& text, RDReportObject*& label);
    // The index of the element's dimension among the grid's conditions; -1.
    int32_t conditionIndexOf(const RDSectHeadElement& element) const;
    RDSectHeadDimFmtInfo* findLabelFormat(const CString& dimensionName) const;
    [[nodiscard]] uint32_t rememberLabelFormats();
    [[nodiscard]] uint32_t createLabels();
    CString captionOf(RDSectHeadElement& element) const;
    void clearElements();
    void clearRows() { m_rows.clear(); }
    int32_t outerWidthOf(const RDReportObject& object) const;

    std::vector<std::unique_ptr<RDSectHeadRow>> m_rows;
    RDOlapGridObject* m_grid = nullptr;
    std::vector<std::unique_ptr<RDSectHeadElement>> m_elements;
    std::vector<std::unique_ptr<RDSectHeadDimFmtInfo>> m_labelFormats;
    uint16_t m_placement = Above;
    int32_t m_labelGap = DefaultGap;
    int32_t m_rowSpacing = DefaultGap;
    int32_t m_wrapWidth = 0;
    uint16_t m_extraOption = 0;
    std::vector<std::unique_ptr<RDReportObject>> m_replacedLabels;
};
