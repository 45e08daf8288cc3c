#pragma once
// The base of every format editor sheet ("Format Editor"): it holds the
// selection, working copies of its common object format and border format
// (for a selection their merge, whose set-mask bits are clear where the
// objects differ), the sample the pages share, and the Common, Border and
// Hyperlink pages every object has. It prepares itself before it is shown
// and after OK turns what changed into one undoable command.
#include "designer/format/RVAdornmentPage.h"
#include "designer/format/ReportPartDrillDownNode.h"
#include "designer/format/VCommonFieldFormatPage.h"
#include "designer/format/VHyperlinkFormatPage.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <memory>
#include <vector>

class CSCommand;
class FontManager;
class LogicalFont;
class Printer;
class RDFieldManager;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class ReportObjectSample;

class VObjectPropertySheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VObjectPropertySheet)
public:
    static constexpr UINT CaptionId = 17006;

    // The object-format set-mask bits the sheet reads: the report-part
    // bookmark and hyperlink kind, the rotation, the Read-only option, and
    // the hyperlink's condition formula, which goes with the hyperlink.
    static constexpr uint32_t HyperlinkUniformBit = RDReportObjectFormatInstance::HyperlinkBit;
    static constexpr uint32_t RotationUniformBit = RDReportObjectFormatInstance::RotationBit;
    static constexpr uint32_t ReadOnlyUniformBit = RDReportObjectFormatInstance::RepositoryLockedBit;
    static constexpr uint32_t HyperlinkFormulaUniformBit = 0x1000000;

    // The hyperlink kind of a selection whose objects link differently.
    static constexpr uint32_t SeveralHyperlinks = 9;

    // The start pages of the base's pages.
    static constexpr UINT CommonStartPage = 0;
    static constexpr UINT BorderStartPage = 2;
    static constexpr UINT HyperlinkStartPage = 6;

    // Can-grow states of a selection.
    static constexpr uint16_t CanGrowNone = 0;
    static constexpr uint16_t CanGrowAll = 1;
    static constexpr uint16_t CanGrowSome = 2;

    // One object: its definition, field manager, the main report's printer
    // and font manager, copies of its formats, can grow from the object.
    VObjectPropertySheet(UINT captionId, CWnd* parent, RDReportObject* object, UINT startPage, bool multiple);
    // A selection whose formats the caller merged; the list is copied and
    // the definition, field manager, printer and font manager are the first
    // object's.
    VObjectPropertySheet(UINT captionId, CWnd* parent, const std::vector<RDReportObject*>& objects,
        uint16_t canGrow, const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
        UINT startPage, bool showHyperlinkPage);
    VObjectPropertySheet();
    ~VObjectPropertySheet() override;

    // Has the Common page, then (when its window was made) the Border page
    // apply their values straight to the target, and answers the command
    // that empties the history, which the caller executes; none when it
    // cannot be made.
    virtual CSCommand* applyToObject(RDReportDocument* document);
    // After OK: the command of what changed, none when nothing did. With an
    // object, the sheet is first set on that object.
    virtual CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object);
    // Makes the sample, fills in the flags the pages read and adds the
    // pages; false when no sample can be made or a page refuses its sample.
    virtual bool prepare(bool clearSetFlags);
    virtual bool createSample();
    virtual bool addPages();
    virtual void setObject(RDReportObject* object);
    // Clears the hyperlink bits of the working object format's set-mask.
    virtual bool clearSetFlags();
    // The same in the sample's; false without a sample.
    virtual bool clearSampleSetFlags();

    // prepare(false); IDCANCEL without showing anything when it fails, or
    // when a start page caption is set and no page has it.
    INT_PTR DoModal() override;

    // The page to open on, by its tab's caption (empty: by start page code).
    void setStartPageCaption(const CString& caption) { m_startPageCaption = caption; }
    bool isStartPageMissing() const { return m_startPageMissing; }
    // The captions of the sheet's pages, in tab order.
    std::vector<CString> pageCaptions() const;
    // A page's caption: its own, else its template's title.
    static CString pageCaption(const CPropertyPage& page);

    // Some object is a field or text in a cross-tab, lies in an OLAP grid
    // heading, or is such a heading.
    bool hasObjectInGridCell() const;
    bool hasObjectInGridHeading() const;
    bool hasGridHeadingObject() const;
    // The smallest width and height over the objects, turned ones swapped.
    void getTextBoxSize(int32_t& width, int32_t& height) const;
    // The default font of new objects through the sheet's font manager,
    // making a printer when the sheet has none; none when it cannot.
    LogicalFont* getDefaultFont();
    // The device context of the sheet's printer; none without one.
    HDC getPrinterDC() const;

    RDReportObject* getTargetObject() const { return m_targetObject; }
    const std::vector<RDReportObject*>& getSelection() const { return m_selection; }
    ReportObjectSample* getSample() const { return m_sample.get(); }
    const RDReportObjectFormat& getWorkingObjectFormat() const { return m_objectFormat; }
    const RDAdornmentType& getWorkingBorderFormat() const { return m_borderFormat; }
    bool isMultiple() const { return m_multiple != 0; }
    uint16_t getCanGrow() const { return m_canGrow; }
    UINT getStartPage() const { return m_startPage; }
    const std::vector<std::unique_ptr<ReportPartDrillDownNode>>* getDrillDownNodes() const
    {
        return m_drillDownNodes.get();
    }
    VCommonFieldFormatPage& getCommonPage() { return m_commonPage; }
    RVAdornmentPage& getBorderPage() { return m_borderPage; }
    VHyperlinkFormatPage& getHyperlinkPage() { return m_hyperlinkPage; }

protected:
    // Adds the page unless its window exists: target, sample, and the start
    // page when its number is `startNumber`.
    bool addFormatPage(VObjectFormatPage& page, UINT startNumber);
    // The first selected object for a selection, else the target.
    RDReportObject* firstObject() const;
    // The target, or every selected object.
    std::vector<RDReportObject*> objects() const;
    // The sample's bookmark, the drill-down nodes and the Hyperlink page's
    // values, then that page's sample.
    bool prepareHyperlinkPage();
    // Whether every formatted object is a field holding a string, whose
    // values the Hyperlink page may offer as the link.
    virtual bool allFieldsAreStrings() const;
    // The renames that give the target the sample's name (none when it is
    // empty or the same). Another letter case of the object's own name,
    // which the object would keep as it is spelled, goes through a free name
    // first. False when a command cannot be made.
    bool makeNameCommands(RDReportDocument* document, std::vector<std::unique_ptr<CSCommand>>& commands) const;
    // Opens the sheet on `page` (pages of one template told apart).
    void openOn(CPropertyPage& page) { m_openingPage = &page; }

    RDReportObject* m_targetObject = nullptr;
    std::vector<RDReportObject*> m_selection;
    RDFieldManager* m_fieldManager = nullptr;
    Printer* m_printer = nullptr;
    FontManager* m_fontManager = nullptr;
    int16_t m_ownsPrinter = 0;
    std::unique_ptr<ReportObjectSample> m_sample;
    VCommonFieldFormatPage m_commonPage;
    RVAdornmentPage m_borderPage;
    VHyperlinkFormatPage m_hyperlinkPage;
    std::unique_ptr<std::vector<std::unique_ptr<ReportPartDrillDownNode>>> m_drillDownNodes;
    RDReportObjectFormat m_objectFormat;
    RDAdornmentType m_borderFormat;
    RDReportDefinition* m_reportDefinition = nullptr;
    int16_t m_multiple = 0;
    int16_t m_clearSetFlags = 0;
    uint16_t m_canGrow = 0;
    int16_t m_showHyperlinkPage = 1;
    UINT m_startPage = 0;

private:
    CString m_startPageCaption;
    bool m_startPageMissing = false;
    CPropertyPage* m_openingPage = nullptr;
    std::unique_ptr<Printer> m_madePrinter;
    std::unique_ptr<FontManager> m_madeFontManager;
};
