#pragma once
// What the "Hyperlink" page edits: the hyperlink type, text and condition
// formula of an object format, with the page's rules for opening on a
// stored link, choosing another type, the labels, hints and enabled
// controls each type shows, and writing the link back. The page stores
// links only; it never opens or runs one. The report-part types (7 and 8)
// are edited in the page's child windows; they are offered only where the
// formatted objects can take report parts, else a stored report-part link
// opens as "No Hyperlink".
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDReportObjectFormat;

class HyperlinkFormatValues {
public:
    static constexpr uint32_t Website = 0;
    static constexpr uint32_t Email = 1;
    static constexpr uint32_t File = 2;
    // Another report file: kept when stored, never offered.
    static constexpr uint32_t ReportFile = 3;
    static constexpr uint32_t WebsiteField = 4;
    static constexpr uint32_t EmailField = 5;
    static constexpr uint32_t NoHyperlink = 6;
    static constexpr uint32_t ReportPartDrillDown = 7;
    static constexpr uint32_t ReportObject = 8;
    static constexpr uint32_t NonUniform = 9;
    static constexpr uint32_t HyperlinkFormulaBit = 0x1000000;
    static constexpr uint32_t InvalidDataHintId = 26548;
    static constexpr uint32_t MultipleFieldsTextId = 26561;

    // The sheet's facts about what is formatted.
    struct Target {
        bool fieldObject = false;
        bool reportPartsRefused = false;
        bool reportPartsAllowed = true;
        bool editable = true;
        bool hasReportDefinition = true;
        int32_t drillDownCandidates = 0;
        bool hasReportPartBookmark = false;
        // The formula form of the object's field; empty with several
        // objects (the page then shows string 26561).
        CString fieldName;
        bool severalObjects = false;
    };

    // Reads the link of `format` (its hyperlink bit clear: the selection's
    // links differ) and settles the type the page opens on.
    void open(const RDReportObjectFormat& format, const Target& target);
    // A radio click: the type and the text it starts with, then the
    // type-change rules.
    void chooseType(uint32_t type);
    // Writes the link into `format`.
    void applyTo(RDReportObjectFormat& format) const;

    // The default text a type starts with ("http://", "mailto:",
    // "file:///"), from the string table.
    static CString defaultTextOf(uint32_t type);
    // Browse: the chosen file relative to the report's folder when it has
    // one, folders matched only whole. Paths use '/'.
    static CString makeRelativePath(const CString& reportLocation, const CString& chosen);

    uint32_t type() const { return m_type; }
    // The radio the page checks (its type), none (-1) for 3 and 9.
    int32_t checkedType() const;
    const CString& text() const { return m_text; }
    void setText(const CString& text) { m_text = text; }
    RDFieldDefinitionInterface* formula() const { return m_formula; }
    bool formulaDropped() const { return m_formulaDropped; }
    // String ids; 0 when hidden.
    uint32_t labelId() const;
    uint32_t hintId() const { return m_hintId; }
    bool textEnabled() const;
    bool browseEnabled() const { return m_type == File && m_target.editable; }
    bool formulaButtonEnabled() const;
    bool fieldValueTypesEnabled() const { return m_target.editable && m_target.fieldObject; }
    bool reportPartsUsable() const { return m_target.reportPartsAllowed && m_target.editable; }
    bool drillDownEnabled() const;
    bool reportObjectEnabled() const;
    // The icon of the type (16838 website, 16837 e-mail, 16836 file), 0
    // for none.
    uint32_t iconId() const;

private:
    void typeChanged();

    Target m_target;
    uint32_t m_type = NoHyperlink;
    CString m_text;
    RDFieldDefinitionInterface* m_formula = nullptr;
    bool m_formulaDropped = false;
    bool m_openedOnFieldValueType = false;
    bool m_dataValid = true;
    uint32_t m_hintId = 0;
};
