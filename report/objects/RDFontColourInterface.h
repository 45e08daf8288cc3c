#pragma once
// The font and colour format of a report object's text as the report
// structure sees it (a subreport's caption): its font, its colour, its
// record and its condition formulas. The formats subsystem implements it
// and installs the makers (setMakers); until then no such format can be
// made and the operations that need one answer 14596 "Not supported.".
#include "report/objects/RDConditionFormulaHolder.h"
#include "report/objects/RDFormatMakers.h"
#include "report/objects/RDUseCountedFormat.h"

class LogicalFont;
class RDFieldManagerInterface;
class RDFieldReferenceVisitor;

class RDFontColourInterface : public virtual RDUseCountedFormat, public RDConditionFormulaHolder {
public:
    using Makers = RDFormatMakers<RDFontColourInterface>;
    static const Makers* setMakers(const Makers* makers);
    static bool isInstalled();
    [[nodiscard]] static uint32_t create(RDFontColourInterface*& format);
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDFontColourInterface*& format);
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, RDFontColourInterface*& format);

    // The font (none allowed); the format holds a reference to it.
    virtual LogicalFont* getFont() const = 0;
    virtual void setFont(LogicalFont* font) = 0;
    // 0x00BBGGRR.
    virtual uint32_t getColour() const = 0;
    virtual void setColour(uint32_t colour) = 0;
    // The clipboard form: the font's description, the colour and the
    // condition formulas; read back into this format with the formulas
    // found through `fields`.
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadLegacyValues(CSArchive& archive, RDFieldManagerInterface* fields) = 0;
    // Hands each condition formula to `visitor`, as a field is handed over.
    virtual void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) = 0;
};
