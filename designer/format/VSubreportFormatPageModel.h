#pragma once
// What the "Subreport" page of the subreport Format Editor edits: the
// subreport's name, whether it is on demand, Suppress Blank Subreport,
// Re-import When Opening (only for a subreport imported from a file) and
// the two caption formulas, which the model holds as duplicates until they
// are handed over or let go. It knows nothing of windows; the page shows it.
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct CSFontDescription;
class FontManager;
class LogicalFont;
class RDAdornmentType;
class RDFormulaFieldDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;

class VSubreportFormatPageModel {
public:
    // The workshop's value kind and attribute ids of the two captions.
    static constexpr int32_t CaptionValueKind = 23;
    static constexpr int32_t OnDemandCaptionAttribute = 70;
    static constexpr int32_t TabCaptionAttribute = 86;
    // The caption colour of an on-demand subreport and of an in-place one.
    static constexpr uint32_t OnDemandColour = 0xFF0000;
    static constexpr uint32_t InPlaceColour = 0;

    VSubreportFormatPageModel() = default;
    // Lets go of the captions still held.
    ~VSubreportFormatPageModel();
    VSubreportFormatPageModel(const VSubreportFormatPageModel&) = delete;
    VSubreportFormatPageModel& operator=(const VSubreportFormatPageModel&) = delete;

    // The object's options, duplicates of its captions (their texts and
    // value kinds remembered), its document's name and re-import option.
    void load(const RDSubreportObject& object);
    // Re-import's state from the object's document again (on activation).
    void reloadReimport(const RDSubreportObject& object);
    // The name as typed: marks it edited.
    void setName(const CString& name);
    // False when the name was not edited and every option and both
    // captions (value kind and text) are the object's.
    bool isChanged(const RDSubreportObject& object) const;
    // The values the command takes; the captions stay held by the model.
    void getResults(CString& name, uint16_t& onDemand, uint32_t& doNotReimport,
        RDFormulaFieldDefinition*& onDemandCaption, RDFormulaFieldDefinition*& previewCaption,
        uint16_t& suppressBlank) const;
    // Writes the options straight into a subreport object and its document,
    // the name and the two captions too, then lets go of the captions.
    void applyToSubreport(RDReportDocument* document, RDReportObject* object);
    void releaseCaptions();

    // The caption label and button: on demand and not read-only (state 0).
    bool isCaptionEnabled(int32_t readOnlyState) const { return onDemand && readOnlyState == 0; }
    // How an on-demand (or in-place) subreport looks in the sample: no lines
    // (single lines) on every side, a blue underlined (black plain) font.
    static void showOnDemandLook(bool onDemand, RDAdornmentType& border, CSFontDescription& font, uint32_t& colour);
    // The sample's font: the new-object font of fields with every attribute
    // marked (a mixed size 220 twips, a mixed weight 400, the effects
    // cleared when any is mixed) and the known attributes of `font` over
    // it, made by `fonts`; none without a font manager.
    static LogicalFont* makeSampleFont(FontManager* fonts, const CSFontDescription& font);

    RDFormulaFieldDefinition*& onDemandCaption() { return m_onDemandCaption; }
    RDFormulaFieldDefinition*& previewCaption() { return m_previewCaption; }
    const CString& getName() const { return m_name; }
    bool isNameEdited() const { return m_nameEdited; }

    bool onDemand = false;
    bool suppressBlank = false;
    bool reimport = false;
    // The subreport's document names a source to import again from.
    bool reimportAvailable = false;

private:
    RDFormulaFieldDefinition* m_onDemandCaption = nullptr;
    RDFormulaFieldDefinition* m_previewCaption = nullptr;
    CString m_previewCaptionText;
    CString m_name;
    int32_t m_previewCaptionValueKind = 0;
    CString m_onDemandCaptionText;
    int32_t m_onDemandCaptionValueKind = 0;
    bool m_nameEdited = false;
};
