#pragma once
// The common base of everything placed in a section. The object owns its
// container reference, which holds its design position and names its
// section, its design size, its XML tag and its list of guideline
// connections, its object and border formats and its report-part bookmark;
// per-instance overrides of position, size and both formats are used while
// its section is formatted in instance mode. The kinds (fields, texts,
// lines ...) come with their own classes and answer the kind table.
//
// Record 158 holds the object's own fields, inside the record of its kind;
// its placement (the container reference's record and the two formats'
// records) follows at the same level. The formats are declared here as
// interfaces (RDReportObjectFormatInterface.h, RDAdornmentTypeInterface.h)
// that the formats subsystem implements.
#include "report/objects/RDNamedObjectWithProxy.h"
#include "platform/base/WinTypes.h"

#include <functional>

class CSArchive;
class CSPort;
class LogicalFont;
class RDContainerRef;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
class RDFontColourIndexer;
class RDGroupOptions;
class RDGuideline;
class RDGuidelineConnection;
class RDReportDefinition;
class RDReportObject;
class RDReportPartBookmark;
class RDSection;
class RDXmlTag;
class RDReportObjectFormatInterface;
class RDAdornmentTypeInterface;
class ExternalModelObject;
class RDClipboardData;
class RDConditionFormulaHolder;
class PFFormattedReportObject;
class PFFormattingContext;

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

// Seven 16-bit words naming an object by position (the object location):
// the section's index in the definition's section list, the object's index
// in the section (of its container for a held object, -1 when not found),
// four path words inside the container (0xFFFF when unused) and a last path
// word (0 when unused). A reset location has only the last word 0.
struct RDObjectIdentity {
    uint16_t words[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool isEmpty() const { return words[0] == 0xFFFF && words[1] == 0xFFFF; }
    // Whether words 2 to 6 name an object held inside the one of word 1.
    bool hasInnerPath() const
    {
        return words[2] != 0xFFFF || words[3] != 0xFFFF || words[4] != 0xFFFF || words[5] != 0xFFFF || words[6] != 0;
    }
    void clearInnerPath()
    {
        words[2] = words[3] = words[4] = words[5] = 0xFFFF;
        words[6] = 0;
    }
};

class RDReportObject : public RDNamedObjectWithProxy {
    DECLARE_SERIAL(RDReportObject)
public:
    static constexpr uint16_t RecordTag = 158;
    static constexpr uint32_t NotSet = 0xFFFFFFFF;
    static constexpr int32_t NoPosition = static_cast<int32_t>(0x80000000);

    // No container reference and no formats (the reader gives them).
    RDReportObject();
    // Placed in `section` at (0, 0) with new default formats (none while
    // the formats subsystem has installed no makers).
    explicit RDReportObject(RDSection* section);
    // The same with copies of the given formats where they are given.
    RDReportObject(RDSection* section, const RDReportObjectFormatInterface* objectFormat,
        const RDAdornmentTypeInterface* border);
    // Tells the dependants it goes (hint 2), leaves the definition's list of
    // hyperlinked objects and deletes what it owns.
    ~RDReportObject() override;

    CSDoc* getDocument() const override;
    // The maker of the plain automation object of report objects, which
    // the automation layer installs; kinds with an automation object of
    // their own override createProxy.
    using ProxyMaker = CSProxy* (*)(RDReportObject* object);
    // Installs `maker` (null removes it) and returns the one installed before.
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // The installed maker's proxy; none without a maker.
    CSProxy* createProxy() override;
    // The class id of the kind's coclass in the type library, and true;
    // the base has none (false).
    virtual bool getClassId(CLSID& classId) const;
    // The kind's coclass when the module's type library declares it, so
    // that the object is a member of the report's dynamic dispatch.
    bool getCoClassID(CLSID& clsid) const override;
    // Tells the clients of the object's automation object that property
    // `dispid` changed (RDObjectPropertyNotifier.h): false when a client
    // answered otherwise than S_OK, true when the object has none.
    bool firePropertyChanged(DISPID dispid);
    // The font or format of a field's or a text's text was replaced
    // underneath its automation object: its clients hear TextColor (0x75),
    // the font object it handed out is dropped (the next Font get makes a
    // new one of the model), then they hear Font (0x76). Nothing for other
    // kinds and for an object without an automation object.
    void resetProxyFont();

    // ---- placement ----
    RDContainerRef* getContainerRef() const { return m_containerRef; }
    // Takes ownership; the old reference is deleted unless it is the same.
    void setContainerRef(RDContainerRef* reference);
    RDSection* getSection() const;
    // Hands the section to the container reference, which keeps the
    // position; kinds that hold section-bound content follow.
    virtual void setSection(RDSection* section);
    RDReportDefinition* getReportDefinition() const;
    // The section holding the object is in instance mode.
    bool isInInstanceMode() const;
    // The object's section belongs to the page area pair.
    bool isInPageArea() const;

    // ---- geometry (twips) ----
    // Instance values win when set: the position and the size only when
    // both of their values are set, the width and height each on its own.
    POINT getTopLeft() const;
    SIZE getSize() const;
    int32_t getWidth() const;
    int32_t getHeight() const;
    bool hasInstanceSize() const;
    RECT getBounds() const;
    // The height of the bounds rectangle (bottom - top).
    int32_t getBoundsHeight() const;
    // The bounds widened by the design border format; the bounds without one.
    virtual RECT getOuterBounds() const;
    // The baseline's offset from the top; false (and 0x80000000) without one.
    virtual bool getBaseline(int32_t& offset) const;
    // Never one in any kind: false and 0x80000000.
    bool getSecondaryBaseline(int32_t& offset) const;
    // The baseline offset, or the height without a baseline.
    int32_t getLineOffset() const;
    // The size the content takes by itself; the base has none: (0, 0), false.
    virtual bool getNaturalSize(SIZE& size) const;
    // The size a new object takes when it is placed without one: the
    // natural size of text, field, picture and OLE objects, (0, 0) for the
    // other kinds.
    SIZE getDefaultSize() const;
    // Raises `width` and `height` to the least extent the content needs
    // (adjustExtent); kinds without such a need leave them as given.
    void getMinimumSize(int32_t& width, int32_t& height) const { adjustExtent(width, height); }
    // In instance mode these write the instance values (filled first from
    // the current ones), otherwise the design values. They neither notify
    // nor mark the document modified: commands do that around them.
    void setLeft(int32_t x);
    void setTop(int32_t y);
    void setTopLeft(const POINT& point);
    void setWidth(int32_t width);
    void setHeight(int32_t height);
    virtual void setSize(const SIZE& size);
    // setTopLeft, then the virtual setSize.
    void setBounds(const RECT& bounds);
    // Moves the object by a delta (design or instance values).
    void moveBy(int32_t dx, int32_t dy);
    // Releases the instance formats and unsets the four instance values;
    // kinds with instance formats of their own release those first.
    virtual void clearInstanceValues();
    virtual bool hasInstanceValues() const;

    // ---- formats ----
    // Instance format, else design format, else the process-wide default;
    // none only while no formats subsystem is installed.
    const RDReportObjectFormatInterface* getObjectFormat() const;
    const RDAdornmentTypeInterface* getAdornmentType() const;
    RDReportObjectFormatInterface* getDesignObjectFormat() const { return m_objectFormat; }
    RDAdornmentTypeInterface* getDesignAdornmentType() const { return m_border; }
    // In instance mode the values go into the instance copy (made on first
    // use), otherwise into the design format. 14596 when the object has no
    // design format to change, 14594 when a copy cannot be made; nothing
    // changes then.
    [[nodiscard]] uint32_t setObjectFormat(const RDReportObjectFormatInterface& format);
    [[nodiscard]] uint32_t setAdornmentType(const RDAdornmentTypeInterface& format);
    // A keep-together or can-grow formula, a border formula that can
    // change the extent or, except for text objects, a font size or font
    // name formula with a text.
    bool hasGeometryConditionFormula() const;
    static constexpr int32_t FontSizeFormula = 81;
    static constexpr int32_t FontNameFormula = 85;
    // The design object format's tool-tip text; false when it is empty.
    // Kinds with a text of their own answer it when the format has none.
    virtual bool getToolTipText(CString& text) const;
    // The text the design object format holds after its run-time tool tip,
    // which the definition records of a page carry as the object's formula
    // text; false when it is empty.
    bool getFormulaText(CString& text) const { return RDReportObject::getToolTipText(text); }

    // ---- kinds ----
    // The internal type code (not the automation's object kind).
    virtual uint16_t getObjectTypeCode() const { return 1; }
    // The record that holds a kind's form (a code createObjectFromRecord
    // names); 0 for an object without one, which cannot be saved.
    virtual uint16_t getRecordTag() const { return 0; }
    // The designer's ordering of kinds; from the kind table.
    virtual int32_t getKindOrder() const;
    void getBaseName(CSString& baseName) const override;
    uint16_t getNameKind() const override;
    void getTypeDisplayName(CString& name) const;
    void getFormattedTypeName(CString& name) const;

    virtual bool isFieldObject() const { return false; }
    virtual bool isBlobFieldObject() const { return false; }
    virtual bool isTextObject() const { return false; }
    virtual bool hasEmbeddedFields() const { return false; }
    virtual bool isDrawingObject() const { return isLineObject() || isBoxObject(); }
    virtual bool isLineObject() const { return false; }
    virtual bool isBoxObject() const { return false; }
    virtual bool isOleObject() const { return false; }
    // An OLE object whose item is a static picture.
    virtual bool isStaticPicture() const { return false; }
    // A line or box that stretches down to its end section's bottom; other
    // kinds have no such switch and ignore the setter.
    virtual bool extendsToBottomOfSection() const { return false; }
    virtual void setExtendToBottomOfSection(bool) {}
    virtual bool isSubreportObject() const { return false; }
    virtual bool isOnDemand() const { return false; }
    virtual uint32_t getSubreportOption2() const { return 0; }
    // The subreport's identity within its report; 0 for other kinds.
    virtual uint32_t getSubreportId() const { return 0; }
    virtual bool isGridObject() const { return false; }
    // The least height in twips a grid needs on a page to be split there
    // (its headings and a first row); 0: any height.
    virtual int32_t getMinimumSplitHeight() const { return 0; }
    virtual bool isCrossTabObject() const { return false; }
    virtual bool isOlapGridObject() const { return false; }
    virtual bool isOlapGridSectionHeadingObject() const { return false; }
    // Text, field heading and field kinds ask their container reference.
    virtual bool isInGridSectionHeading() const { return false; }
    virtual bool isAnalysisObject() const { return false; }
    virtual bool isChartObject() const { return false; }
    // Kinds whose size depends on their content every time: charts, maps,
    // grids and subreports.
    uint16_t hasVariableSize() const
    {
        return isChartObject() || isMapObject() || isGridObject() || isSubreportObject() ? 1 : 0;
    }
    virtual bool isInterpretedStringField() const { return false; }
    virtual bool isMapObject() const { return false; }
    virtual bool isFieldObjectInCrossTab() const { return false; }
    virtual bool isTextObjectInCrossTab() const { return false; }
    virtual bool supportsCanGrow() const { return false; }
    virtual bool isFieldHeadingObject() const { return false; }
    // The name of the field object a field heading labels; empty for
    // every other object.
    virtual CString getFieldObjectName() const { return CString(); }
    virtual bool isFreeStanding() const { return true; }
    virtual bool usesFormatPainter() const { return false; }
    // The field a field object shows; none in the base.
    virtual RDFieldDefinitionInterface* getFieldDefinition() const { return nullptr; }
    // Gives a new field object the field it shows; 14596 for objects that
    // show no field.
    [[nodiscard]] virtual uint32_t showField(RDFieldDefinitionInterface* field);
    // A field heading takes the new name of the field it heads as its text;
    // 14596 for objects that head no field.
    [[nodiscard]] virtual uint32_t renameHeading(const CString& newName);
    // The plain text of a text object; false for other objects.
    virtual bool getPlainText(CString&) const { return false; }
    // A text object's whole text, cut into paragraphs; 14596 for objects
    // without a text of their own.
    [[nodiscard]] virtual uint32_t setPlainText(const CString& text);

    // ---- the look of the text (report format styles, font changes) ----
    // The font of a field's or a text's text (a text's first run); none for
    // objects that show no text.
    virtual LogicalFont* getTextFont() const { return nullptr; }
    // The text takes the font (every run of a text; a field's font and
    // colour format), which re-measures the object; respectively the colour.
    // 14596 for objects that show no text.
    [[nodiscard]] virtual uint32_t changeTextFont(LogicalFont* font);
    [[nodiscard]] virtual uint32_t changeTextColour(uint32_t colour);
    // Told after a font change across objects gave the object its new font;
    // objects that show no text have nothing to bring up to date.
    virtual void fontChanged() {}
    // Whether the designer has the object selected.
    virtual bool isSelected() const { return false; }
    // Hands the visitor every field the object refers to: the base hands
    // the field a field object shows.
    virtual void visitFieldReferences(RDFieldReferenceVisitor& visitor);
    // The grid object holding this one; none for ordinary objects.
    virtual RDReportObject* getContainingGrid() const { return nullptr; }
    // For an object that holds others (a grid): writes the path of `inner`
    // among them into words 2 to 6 of `location`; false when `inner` is not
    // one of them. Ordinary objects hold none.
    virtual bool fillLocationPath(const RDReportObject*, RDObjectIdentity&) const { return false; }
    // The held object that words 2 to 6 of `location` name, or none.
    virtual RDReportObject* findByLocationPath(const RDObjectIdentity&) const { return nullptr; }
    // A grid's byte identifier, unique among the report's grids of its kind
    // (cross-tabs, OLAP grids); -1 for other objects, which ignore a new one.
    virtual int32_t getGridIdentifier() const { return -1; }
    virtual void setGridIdentifier(uint8_t) {}
    // A cross-tab hands `change` each of its groups' options, a chart those
    // of its group conditions of kind 3; other objects have no group.
    virtual void changeGroupConditions(const std::function<void(RDGroupOptions&)>&) {}
    // A cross-tab checks its definition against the report again; objects
    // without one have nothing to check.
    [[nodiscard]] virtual uint32_t validateGridDefinition() { return 0; }
    // The section a line or box spanning sections ends in; none for every
    // other object. Re-pointing it is ignored by objects that have none.
    virtual RDSection* getEndSection() const { return nullptr; }
    virtual void setEndSection(RDSection*) {}
    // Where a line or box ends in its end section; the bottom-right corner
    // of the bounds for every other object.
    virtual POINT getEndPoint() const;
    // Told after a move has put the object in its new place; objects that
    // follow their place (subreports, grids) update themselves.
    virtual void objectMoved() {}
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
    // The two refreshes that the definition hands every object through its
    // sections, first all the first ones, then all the second ones. The
    // base holds nothing to refresh; text, field, grid and subreport kinds
    // bring their content up to date.
    virtual void firstRefresh() {}
    virtual void secondRefresh() {}
    // Discards data kept outside the object (pictures, sub-documents).
    virtual bool deleteExternalData() { return true; }
    // Whether reading records depends on the object (subreports, analysis
    // objects and grids do).
    virtual bool isDataDependent() const { return false; }
    // Whether the object's content assigns a shared or global variable
    // while printing, respectively a shared variable: a field object
    // answers for its field, other objects of the base do not (subreports
    // answer for their sub-report).
    virtual bool assignsPrintTimeVariables() const;
    virtual bool assignsSharedVariables() const;
    // Widens the caller's extent to what the content needs; field kinds do
    // (by their string format's indents), the base leaves it.
    virtual void adjustExtent(int32_t& width, int32_t& height) const;
    // Readies a field object for formatting; the base has nothing to do.
    [[nodiscard]] virtual uint32_t prepareFieldObject() { return 0; }
    // The object page formatting lays out for this one in the record
    // `context` formats (PFFormattingInterfaces.h); the base has none:
    // null and 14596.
    [[nodiscard]] virtual uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context);

    // ---- drawing in the designer ----
    // The colour argument that keeps an object's own colours.
    static constexpr uint32_t OwnColours = 0xFFFFFFFF;
    // The object as the designer shows it, moved by (dx, dy): its border
    // (in the report view's suppressed colours when the object is hidden
    // or `selected`), its corner marks (lines have none), then its name
    // when the view shows object names, else its content.
    virtual void draw(CSPort& port, int32_t dx, int32_t dy, bool selected) const;
    // The content in design view, in `colour` unless that is OwnColours;
    // the base draws nothing.
    virtual void drawDesignContent(CSPort&, int32_t, int32_t, uint32_t) {}
    // Sets five pixels in an L at each corner of the outer bounds moved by
    // (dx, dy) where neither side meeting there has a border line (at all
    // four without a border format); the colour is 0x00BBGGRR. Nothing
    // without a device context.
    void drawCornerMarks(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const;

    // ---- rights ----
    bool isRepositoryLocked() const;
    void setRepositoryLocked(bool locked);
    // The section's read-only option or its area's.
    bool isSectionLocked() const;
    bool isReportLocked() const;
    virtual bool canMove() const;
    virtual bool canMoveHorizontally() const { return canMove(); }
    virtual bool canMoveVertically() const { return canMove(); }
    virtual bool canResize() const;
    virtual bool canResizeWidth() const { return canResize(); }
    virtual bool canResizeHeight() const { return canResize(); }
    // Can grow (or a grid or a subreport), never for drawing objects.
    bool isGrowable() const;

    // ---- names ----
    // A name in the report's automation namespace: a name the document does
    // not know is taken through the name table's rename; one it knows only
    // when it is this object's already. False when nothing changed.
    virtual bool setName(const CString& name);
    // The machine-wide "Use80BaseNamingConvention" value, read once.
    static bool isUse80BaseNamingConvention();
    // Forgets the answer read (tests change the registry).
    static void forgetBaseNamingConvention();

    // ---- repository link ----
    // False when the object is linked to no repository object.
    bool getRepositoryId(CString& id) const;
    void setRepositoryId(const CString& id) { m_repositoryId = id; }
    uint32_t getRepositoryValue1() const { return m_repositoryValue1; }
    void setRepositoryValue1(uint32_t value) { m_repositoryValue1 = value; }

    // ---- hyperlink ----
    // Hyperlink kinds the report structure tells apart (RDReportPartBookmark.h
    // lists them all).
    static constexpr uint32_t HyperlinkUndefined = 6;
    static constexpr uint32_t HyperlinkReportObject = 8;
    // The design object format's kind; undefined without one.
    uint32_t getHyperlinkKind() const;
    // The kind of getObjectFormat; undefined without one.
    uint32_t getEffectiveHyperlinkKind() const;
    // Nothing for the same kind. The kind goes into a copy of the effective
    // format that becomes the object's. A kind that leads into a report (7,
    // 8, 10, 11, 12) gets a bookmark made when missing (14594 when it
    // cannot be); every other kind deletes the bookmark. 14596 without a
    // format.
    [[nodiscard]] uint32_t setHyperlinkKind(uint32_t kind);
    // The design format holds a hyperlink text, or a formula with a text.
    bool hasHyperlinkText() const;
    // The formula's text (isFormula true) or the plain text.
    void getHyperlinkText(CString& text, bool& isFormula) const;
    // The text as a formula (made as "???" when the format has none) or as
    // plain text; false, with nothing changed, when no formula can be made
    // or the object has no format.
    bool setHyperlinkText(const CString& text, bool asFormula);
    // Turns an undefined kind read from a file into the kind its text or
    // bookmark shows, and enters a hyperlinked object in its definition's
    // list.
    void classifyHyperlink();
    // Made for the kinds that lead into a report, or read with the object.
    RDReportPartBookmark* getReportPartBookmark() const { return m_reportPartBookmark; }
    // Takes ownership (none deletes it).
    void setReportPartBookmark(RDReportPartBookmark* bookmark);
    // A bookmark that is not empty.
    bool hasReportPartBookmark() const;
    // Drops the bookmark's formulas that no longer compile.
    void validateReportPartBookmark();
    static bool hasReportPartTarget(uint32_t kind);

    // ---- condition formulas ----
    // The category of condition-formula id `id` (1 to 90): the class of the
    // format holding its formula (values below); 0 for other ids.
    enum ConditionCategory : int32_t {
        NoCategory = 0,
        SectionOptionsCategory = 1,
        BorderCategory = 2,
        FontColourCategory = 3,
        ObjectFormatCategory = 4,
        SubreportCategory = 5,
        CommonFieldCategory = 6,
        StringFieldCategory = 7,
        NumericFieldCategory = 8,
        BooleanFieldCategory = 9,
        DateFieldCategory = 10,
        TimeFieldCategory = 11,
        DateTimeFieldCategory = 12,
    };
    static int32_t getConditionFormulaCategory(int32_t id);
    // The format holding the formulas of `id`: the border, the font and
    // colour format, the object format or (categories 6 to 12) a format of
    // the field format holder; none for other categories and for kinds
    // without that format. The instance format is answered when there is
    // one, else the design format; the process-wide default is shared and
    // never handed out to be changed.
    RDConditionFormulaHolder* getFormatForConditionKind(int32_t id) const;
    // Forwarded to that format; nothing (none) without it.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id);
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const;
    // The font and colour format's formulas; field and subreport kinds have
    // one, the base none.
    virtual RDConditionFormulaHolder* getFontColourConditionFormulas() const { return nullptr; }
    // The formulas of the field format holder's format of `category` (6
    // common, 7 string, 8 numeric, or currency for a currency field, 9
    // boolean, 10 date, 11 time, 12 date-time); field kinds have them, the
    // base none.
    virtual RDConditionFormulaHolder* getFieldFormatConditionFormulas(int32_t) const { return nullptr; }

    // ---- format changes ----
    // A format change meant for every format, handed on to what the object
    // holds (four values the change's owner gives); a plain object holds
    // nothing it would go to.
    virtual void applyToAllFormats(uint32_t, uint32_t, uint32_t, uint32_t) {}

    // ---- formulas ----
    // The condition formulas of both design formats, then the bookmark's;
    // field kinds add their font and field formats' and their field.
    virtual void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const;
    bool hasFormulaFields() const;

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
    // Deletes the connections to the guidelines at the record's set
    // positions: vertical entries against the report's guidelines,
    // horizontal ones against the section's.
    void detachFromGuidelines(const RDGuidelinePositions& record);

    // ---- identity ----
    // The object's position words; false when it is in no section of a
    // definition.
    bool locate(RDObjectIdentity& identity) const;

    // ---- records ----
    // The object as a section's list holds it: the kind's record
    // (storeRecord), the placement records, then what the kind keeps after
    // them (storeAfterPlacement). 14596 for an object
    // whose kind has no record or no maker to read it back.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The kind's record; the base writes record 158 (4-byte length).
    [[nodiscard]] virtual uint32_t storeRecord(CSRecordArchive& archive);
    // Finds record 158 (stop tag 101) and reads it; kinds read their own
    // record's fields around it. The parts after the name and dispatch id
    // are read only while bytes remain.
    [[nodiscard]] virtual uint32_t readRecord(CSRecordArchive& archive);
    // The layout that the definition export reads: the position (a
    // negative top as 0, taken off the height), the size and the layout
    // rectangle, all packed. Kinds with a layout of their own override it.
    [[nodiscard]] virtual uint32_t writeLayout(CSRecordArchive& archive) const;
    // The object's definition record of an encapsulated page (the kind's
    // writeLayout record); `fonts` gives the font-and-colour indexes of a
    // text's lines (none: in the order they are met). 14596 naming the kind
    // for kinds that have no such record.
    [[nodiscard]] virtual uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive,
        RDFontColourIndexer* fonts) const;
    // The container reference's record, the object format's and the
    // border's; kinds append placement records of their own.
    [[nodiscard]] virtual uint32_t storePlacement(CSRecordArchive& archive);
    // Reads the container reference (giving it `section`), then both formats.
    [[nodiscard]] virtual uint32_t loadPlacement(CSRecordArchive& archive, RDSection* section);
    // What a kind writes after its placement (an OLE item's record, picture
    // streams, a closing record) and reads back there; the base has nothing.
    [[nodiscard]] virtual uint32_t storeAfterPlacement(CSRecordArchive&) { return 0; }
    [[nodiscard]] virtual uint32_t loadAfterPlacement(CSRecordArchive&) { return 0; }
    // The legacy form: the named base, version 0x500, the container
    // reference, the connections, a dropped long, width and height, the
    // layout rectangle, then the object format and the border as archived
    // objects (none, or of the formats subsystem's classes).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Reads a legacy string and renames the object with it (the rename's
    // rules apply; a refused name leaves the old one).
    [[nodiscard]] uint32_t loadNameLegacy(CSArchive& archive);
    // The clipboard form: the run-time class, the sizes and layout, both
    // formats' legacy forms, the name, the XML tag, the bookmark's three
    // strings, repository value 2, the repository text and id.
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive);
    // Reads the clipboard form after its class, into an object placed in
    // `section` at (0, 0) with new formats; `source` is the pasted data or
    // none when several objects come from one archive.
    [[nodiscard]] virtual uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section);

    // ---- clipboard (RDObjectClipboard.h) ----
    // Puts the clipboard form on `data` under "Lumora Reports Object".
    [[nodiscard]] virtual uint32_t copyToClipboardArchive(RDClipboardData& data);
    // The two values an analysis object gives the object descriptor: its
    // definition's and the one of what it holds beside it (0xFFFF for
    // none); other objects give 0 and 0xFFFF.
    virtual void getAnalysisDescriptorValues(uint16_t& definitionValue, uint16_t& heldValue) const;
    // Takes the object's content from its repository object; this system's
    // repository lookup finds none, so the answer is 14596.
    [[nodiscard]] virtual uint32_t refreshFromRepository(bool direct);

    // ---- the external object model (ExternalObjectModel.h) ----
    // Properties of a report object's external object.
    enum ExternalObjectProperty : uint32_t {
        ExternalLeft = 1,
        ExternalTop = 2,
        ExternalWidth = 3,
        ExternalHeight = 4,
        ExternalBorder = 5,
        ExternalFormat = 6,
    };
    // Mirrors the object into `object`: left and top 0, the design size,
    // then a border object and a format object of the model filled from the
    // effective border and object formats (left out without a model:
    // S_FALSE). E_INVALIDARG for none, E_FAIL without formats; else the
    // first failing call's HRESULT.
    virtual HRESULT fillSdkObject(ExternalModelObject* object);
    // Takes the design size back, then the external border and format into
    // copies of the design ones: the border set directly when `direct`,
    // else through the definition's border change; the format through its
    // object-format change. E_INVALIDARG for none, E_FAIL without a design
    // format or a definition to change it through (nothing changed), and
    // for a negative or missing size.
    virtual HRESULT importFromSdkObject(ExternalModelObject* object, bool direct);
    // The class of the kind's external object; the base has none (E_FAIL).
    virtual HRESULT getSdkClassId(CLSID& classId) const;
    // The object as the model's XML text: an external object of the kind's
    // class made, filled and serialised; E_UNEXPECTED without a model.
    HRESULT toSdkXml(CString& xml);
    // The same as a status: 14596 naming the failure.
    [[nodiscard]] uint32_t exportToSdkObject(CString& xml);

    int32_t getDesignWidth() const { return m_width; }
    int32_t getDesignHeight() const { return m_height; }
    const RECT& getLayoutRect() const { return m_layout; }
    void setLayoutRect(const RECT& layout) { m_layout = layout; }

private:
    // The instance formats (not released) to none, the four values unset.
    void resetInstanceValues();
    template <typename Format>
    uint32_t setFormat(const Format& format, Format*& design, Format*& instance);
    template <typename Format> static uint32_t loadLegacyFormat(CSArchive& archive, Format*& format);
    void leaveHyperlinkList();

    RDContainerRef* m_containerRef = nullptr;
    RDGuidelineConnectionList m_connections;
    CString m_repositoryId;
    uint32_t m_repositoryValue1 = 0;
    uint32_t m_repositoryValue2 = 0;
    CString m_repositoryText;
    int32_t m_width = 0;
    int32_t m_height = 0;
    RECT m_layout{0, 0, 0, 0};
    RDReportObjectFormatInterface* m_objectFormat = nullptr;
    RDAdornmentTypeInterface* m_border = nullptr;
    RDAdornmentTypeInterface* m_instanceBorder = nullptr;
    uint32_t m_instanceLeft = NotSet;
    uint32_t m_instanceTop = NotSet;
    uint32_t m_instanceWidth = NotSet;
    uint32_t m_instanceHeight = NotSet;
    RDReportObjectFormatInterface* m_instanceObjectFormat = nullptr;
    RDXmlTag* m_xmlTag;
    uint32_t m_spareValue = 0;
    RDReportPartBookmark* m_reportPartBookmark = nullptr;
};

// Reads the next record header and makes the object kind its code names
// (RDReportObjectKinds.h), which reads the rest of its record; then its
// placement and what follows it, and it classifies its hyperlink. 14596 for another code or a
// kind whose class is not installed; an object whose reading fails is
// deleted and the reader's status returned.
[[nodiscard]] uint32_t createObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& object);
