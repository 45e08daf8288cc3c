#pragma once
// The common base of everything placed in a section. The object owns its
// container reference, which holds its design position and names its
// section, its design size, its XML tag and its list of guideline
// connections; per-instance overrides of position and size are used while
// its section is formatted in instance mode. This form carries what the
// report structure needs of every object, the hyperlink kind and its
// report-part bookmark among them; formats, borders and the kinds come with
// their own classes.
//
// Record 158 holds the object's own fields; its placement (the container
// reference's record) follows it at the same level.
#include "report/objects/RDNamedObjectWithProxy.h"
#include "platform/base/WinTypes.h"

class CSArchive;
class RDContainerRef;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
class RDGuideline;
class RDGuidelineConnection;
class RDReportDefinition;
class RDReportObject;
class RDReportPartBookmark;
class RDSection;
class RDXmlTag;
struct RDGuidelinePositions;

// The report objects of a section or a list of the definition; it does not
// own them.
class RDReportObjectList : public CSObjectArray {
    DECLARE_DYNAMIC(RDReportObjectList)
public:
    RDReportObjectList() = default;
    RDReportObject* object(int32_t index) const;
};

// The connections of one object to guidelines; the guidelines own them.
class RDGuidelineConnectionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDGuidelineConnectionList)
public:
    RDGuidelineConnectionList(int32_t initialSize = 0, int32_t growBy = 4) : CSObjectArray(initialSize, growBy) {}
    RDGuidelineConnection* connection(int32_t index) const;
};

// Seven 16-bit words naming an object by position: the section's index in
// the definition's section list, the object's index in the section, words
// 2 to 5 for nested objects (0xFFFF when unused) and a seventh word.
struct RDObjectIdentity {
    uint16_t words[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool isEmpty() const { return words[0] == 0xFFFF && words[1] == 0xFFFF; }
};

class RDReportObject : public RDNamedObjectWithProxy {
    DECLARE_SERIAL(RDReportObject)
public:
    static constexpr uint16_t RecordTag = 158;
    static constexpr uint32_t NotSet = 0xFFFFFFFF;
    static constexpr int32_t NoPosition = static_cast<int32_t>(0x80000000);

    // No container reference (the reader gives it one).
    RDReportObject();
    // Placed in `section` at (0, 0).
    explicit RDReportObject(RDSection* section);
    // Tells the dependants it goes (hint 2) and deletes its connections.
    ~RDReportObject() override;

    CSDoc* getDocument() const override;
    // Report objects have no automation object of their own yet.
    CSProxy* createProxy() override;

    // ---- placement ----
    RDContainerRef* getContainerRef() const { return m_containerRef; }
    // Takes ownership; the old reference is deleted unless it is the same.
    void setContainerRef(RDContainerRef* reference);
    RDSection* getSection() const;
    // Hands the section to the container reference.
    void setSection(RDSection* section);
    RDReportDefinition* getReportDefinition() const;
    // The section holding the object is in instance mode.
    bool isInInstanceMode() const;

    // ---- geometry (twips) ----
    POINT getTopLeft() const;
    SIZE getSize() const;
    int32_t getWidth() const;
    int32_t getHeight() const;
    RECT getBounds() const;
    // The bounds enlarged by the object's border; the bounds without one.
    virtual RECT getOuterBounds() const;
    // The baseline's offset from the top; false (and 0x80000000) without one.
    virtual bool getBaseline(int32_t& offset) const;
    // The baseline offset, or the height without a baseline.
    int32_t getLineOffset() const;
    void setLeft(int32_t x);
    void setTop(int32_t y);
    void setTopLeft(const POINT& point);
    void setWidth(int32_t width);
    void setHeight(int32_t height);
    virtual void setSize(const SIZE& size);
    void setBounds(const RECT& bounds);
    // Moves the object by a delta (design or instance values).
    void moveBy(int32_t dx, int32_t dy);
    void clearInstanceValues();
    bool hasInstanceValues() const;

    // ---- kinds ----
    virtual bool isFieldObject() const { return false; }
    virtual bool isBlobFieldObject() const { return false; }
    virtual bool isTextObject() const { return false; }
    virtual bool isDrawingObject() const { return isLineObject() || isBoxObject(); }
    virtual bool isLineObject() const { return false; }
    virtual bool isBoxObject() const { return false; }
    virtual bool isOleObject() const { return false; }
    virtual bool isSubreportObject() const { return false; }
    virtual bool isGridObject() const { return false; }
    virtual bool isCrossTabObject() const { return false; }
    virtual bool isOlapGridObject() const { return false; }
    virtual bool isChartObject() const { return false; }
    virtual bool isMapObject() const { return false; }
    virtual bool isFieldObjectInCrossTab() const { return false; }
    virtual bool isTextObjectInCrossTab() const { return false; }
    // The field a field object shows; none in the base.
    virtual RDFieldDefinitionInterface* getFieldDefinition() const { return nullptr; }
    // The plain text of a text object; false for other objects.
    virtual bool getPlainText(CString&) const { return false; }
    // Whether the designer has the object selected.
    virtual bool isSelected() const { return false; }
    // Hands the visitor every field the object refers to: the base hands
    // the field a field object shows.
    virtual void visitFieldReferences(RDFieldReferenceVisitor& visitor);
    // The grid object holding this one; none for ordinary objects.
    virtual RDReportObject* getContainingGrid() const { return nullptr; }
    // The step after the whole definition was read; a status.
    [[nodiscard]] virtual uint32_t resolveAfterLoad() { return 0; }
    // The step after the object itself was read or converted; plain
    // objects have nothing to finish.
    [[nodiscard]] virtual uint32_t finishLoading() { return 0; }
    // The chart textures the object had to drop when it was read; only
    // charts have any.
    virtual int32_t getTextureCount() const { return 0; }
    // The step after every structure change; plain objects have nothing to
    // fix up.
    virtual void afterStructureChange() {}
    // The report's printer was replaced; plain objects keep their layout.
    virtual void printerChanged() {}

    // ---- hyperlink ----
    // Hyperlink kinds the report structure tells apart.
    static constexpr uint32_t HyperlinkUndefined = 6;
    static constexpr uint32_t HyperlinkReportObject = 8;
    uint32_t getHyperlinkKind() const { return m_hyperlinkKind; }
    // Nothing for the same kind. A kind that leads into a report (7, 8, 10,
    // 11, 12) gets a bookmark of the report definition made when missing
    // (14594 when it cannot be); every other kind deletes the bookmark.
    [[nodiscard]] uint32_t setHyperlinkKind(uint32_t kind);
    // Present only for the kinds that lead into a report.
    RDReportPartBookmark* getReportPartBookmark() const { return m_reportPartBookmark; }
    static bool hasReportPartTarget(uint32_t kind);

    // ---- XML ----
    RDXmlTag* getXmlTag() const { return m_xmlTag; }
    // The definition's XML name made from the field's long name for a field
    // object (`isField` true), otherwise from the type display name.
    void getXmlNameSource(CString& name, bool& isField) const;
    // Names the tag (the name is replaced even when it had one) by the
    // source above under the descriptive-XML-names option, else by the
    // formatted type name, registers the name, and sets the tag's flag for
    // the kinds and sections that ask for it. 14596 without a definition, or
    // (after naming) without a section or an area.
    [[nodiscard]] uint32_t assignXmlTagName();

    // ---- guideline connections ----
    const RDGuidelineConnectionList& getConnections() const { return m_connections; }
    void addConnection(RDGuidelineConnection* connection);
    void removeConnection(RDGuidelineConnection* connection);
    // The connection to a guideline, or none.
    RDGuidelineConnection* findGuidelineConnection(const RDGuideline* guideline) const;
    // Connects the object to the guideline when one of its sides lies on
    // it; whether a side does.
    bool attachToGuideline(RDGuideline* guideline);
    // Deletes the connection to the guideline; whether there was one.
    bool detachFromGuideline(const RDGuideline* guideline);
    void detachFromVerticalGuidelines();
    void detachFromHorizontalGuidelines();
    // Writes the positions of the connected guidelines into the record.
    void getGuidelinePositions(RDGuidelinePositions& record) const;
    // Connects the object to the guidelines at the record's positions that
    // one of its sides meets; 0 without a report definition or section.
    int32_t attachToGuidelinesAt(const RDGuidelinePositions& record);

    // ---- identity ----
    // The object's position words; false when it is in no section of a
    // definition.
    bool locate(RDObjectIdentity& identity) const;

    // ---- records ----
    // Record 158 (4-byte length), then the placement records.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The content of record 158, whose header has been read.
    [[nodiscard]] virtual uint32_t readRecord(CSRecordArchive& archive);
    // The container reference's record.
    [[nodiscard]] uint32_t storePlacement(CSRecordArchive& archive);
    // Reads the container reference and gives it `section`.
    [[nodiscard]] uint32_t loadPlacement(CSRecordArchive& archive, RDSection* section);
    // The legacy form: the named base, version 0x500, the container
    // reference, the connections, a dropped long, width and height, the
    // layout rectangle.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    int32_t getDesignWidth() const { return m_width; }
    int32_t getDesignHeight() const { return m_height; }

private:
    RDContainerRef* m_containerRef = nullptr;
    RDGuidelineConnectionList m_connections;
    CString m_repositoryId;
    uint32_t m_repositoryValue1 = 0;
    uint32_t m_repositoryValue2 = 0;
    CString m_repositoryText;
    int32_t m_width = 0;
    int32_t m_height = 0;
    RECT m_layout{0, 0, 0, 0};
    uint32_t m_instanceLeft = NotSet;
    uint32_t m_instanceTop = NotSet;
    uint32_t m_instanceWidth = NotSet;
    uint32_t m_instanceHeight = NotSet;
    RDXmlTag* m_xmlTag;
    uint32_t m_hyperlinkKind = 0;
    RDReportPartBookmark* m_reportPartBookmark = nullptr;
};

// Reads the next object record and makes its object (record 158: a plain
// report object) with its placement; 14596 for another code.
[[nodiscard]] uint32_t createObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& object);
