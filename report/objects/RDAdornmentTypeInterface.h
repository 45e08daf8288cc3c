#pragma once
// The border format of a report object as the report structure sees it:
// its outer rectangle, its four line styles, its record and its legacy
// form. The formats subsystem implements it and installs the makers
// (setMakers); until then an object has no border format and the
// operations that need one answer 14596 "Not supported.".
#include "report/objects/RDConditionFormulaHolder.h"
#include "report/objects/RDFormatMakers.h"
#include "report/objects/RDUseCountedFormat.h"
#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"

class CSPort;
class ExternalModelObject;
class RDFieldReferenceVisitor;

class RDAdornmentTypeInterface : public virtual RDUseCountedFormat, public RDConditionFormulaHolder {
public:
    enum Side { Left, Right, Top, Bottom };
    // Line styles: 0 none, 1 single, 2 double, 3 dashed, 4 dotted, 6 open.
    static constexpr uint32_t NoLine = 0;
    static constexpr uint32_t SingleLine = 1;
    static constexpr uint32_t DoubleLine = 2;

    using Makers = RDFormatMakers<RDAdornmentTypeInterface>;
    static const Makers* setMakers(const Makers* makers);
    // Whether makers are installed.
    static bool isInstalled();
    [[nodiscard]] static uint32_t create(RDAdornmentTypeInterface*& format);
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDAdornmentTypeInterface*& format);
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, RDAdornmentTypeInterface*& format);
    static const RDAdornmentTypeInterface* getProcessDefault();

    virtual RDAdornmentTypeInterface* clone() const = 0;
    [[nodiscard]] virtual uint32_t assign(const RDAdornmentTypeInterface& other) = 0;
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) const = 0;

    // The bounds widened by the lines and a drop shadow.
    virtual RECT getOuterBounds(const RECT& bounds) const = 0;
    // Draws the border of an object at `rect` (twips) in the designer; a
    // line colour other than 0xFFFFFFFF replaces the lines' colour and,
    // with it, the fill by `backColour`. The interface draws nothing.
    virtual void drawDesignBorder(const RECT&, CSPort&, uint32_t, uint32_t) const {}
    virtual uint32_t getLineStyle(Side side) const = 0;
    // Whether lined sides stand off the object by a small gap.
    virtual bool isGapEnabled() const = 0;
    virtual void setGapEnabled(bool enabled) = 0;
    virtual void setLineStyle(Side side, uint32_t style) = 0;
    // The width and colour of the lines, as a report format style sets them.
    virtual int32_t getBorderLineWidth() const = 0;
    virtual void setBorderLineWidth(int32_t twips) = 0;
    virtual uint32_t getBorderLineColour() const = 0;
    virtual void setBorderLineColour(uint32_t colour) = 0;
    // The background behind the object (0x00BBGGRR) and its drop shadow.
    virtual uint32_t getBackgroundColour() const = 0;
    virtual void setBackgroundColour(uint32_t colour) = 0;
    virtual bool hasDropShadow() const = 0;
    virtual void setDropShadow(bool on) = 0;
    // A condition formula that can change the extent.
    virtual bool hasGeometryConditionFormula() const = 0;
    virtual void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const = 0;
    // The values exchanged with a border object of the external object
    // model (ExternalObjectModel.h); the first failing call's HRESULT.
    virtual HRESULT exportToFormatModel(ExternalModelObject* object) const = 0;
    virtual HRESULT importFromFormatModel(ExternalModelObject* object) = 0;
};
