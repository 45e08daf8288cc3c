#pragma once
// The object format of a report object as the report structure sees it:
// the options that moving, resizing, growing and hyperlinks ask of it, its
// record and its legacy form. The formats subsystem implements it and
// installs the makers (setMakers); until then an object has no format and
// the operations that need one answer 14596 "Not supported.".
#include "report/objects/RDConditionFormulaHolder.h"
#include "report/objects/RDFormatMakers.h"
#include "report/objects/RDUseCountedFormat.h"
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

class RDFieldDefinitionInterface;
class ExternalModelObject;
class RDFieldReferenceVisitor;
class RDReportObject;

class RDReportObjectFormatInterface : public virtual RDUseCountedFormat, public RDConditionFormulaHolder {
public:
    using Makers = RDFormatMakers<RDReportObjectFormatInterface>;
    // Installs `makers` (kept, not owned; none: nothing installed) and
    // returns the previous installation.
    static const Makers* setMakers(const Makers* makers);
    // Whether makers are installed.
    static bool isInstalled();
    [[nodiscard]] static uint32_t create(RDReportObjectFormatInterface*& format);
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDReportObjectFormatInterface*& format);
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, RDReportObjectFormatInterface*& format);
    // The process-wide default format, made on first use with the installed
    // makers; none while none are installed.
    static const RDReportObjectFormatInterface* getProcessDefault();

    // A copy with every value and formula; none when memory is short.
    virtual RDReportObjectFormatInterface* clone() const = 0;
    // Takes the other's values and formulas; a status.
    [[nodiscard]] virtual uint32_t assign(const RDReportObjectFormatInterface& other) = 0;
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) const = 0;
    // The field and the object in whose context the condition formulas
    // evaluate (a field object's own field).
    virtual void setOwner(RDFieldDefinitionInterface* field, RDReportObject* object) = 0;

    // Hyperlink kinds are those of RDReportPartBookmark.h.
    virtual uint32_t getHyperlinkKind() const = 0;
    virtual void setHyperlinkKind(uint32_t kind) = 0;
    virtual CString getHyperlinkText() const = 0;
    virtual void setHyperlinkText(const CString& text) = 0;
    // The formula giving the hyperlink text (not owned by the caller); none
    // when the text is plain.
    virtual RDFieldDefinitionInterface* getHyperlinkConditionFormula() const = 0;
    // Takes the formula (one use of it is handed over).
    virtual void setHyperlinkConditionFormula(RDFieldDefinitionInterface* formula) = 0;

    virtual bool isRepositoryLocked() const = 0;
    virtual void setRepositoryLocked(bool locked) = 0;
    virtual bool isResizeLocked() const = 0;
    // The object's visibility option (shown unless it is off).
    virtual bool isObjectVisible() const = 0;
    virtual bool canGrow() const = 0;
    virtual void setCanGrow(bool grow) = 0;
    // Horizontal alignments: 1 left, 2 centred, 3 right, 4 justified.
    static constexpr int32_t LeftAlignment = 1;
    virtual int32_t getHorizontalAlignment() const = 0;
    virtual void setHorizontalAlignment(int32_t alignment) = 0;
    virtual CString getToolTipText() const = 0;
    // A keep-together or can-grow formula that is not empty.
    virtual bool hasGeometryConditionFormula() const = 0;
    // The rotation of the text in degrees and whether a display string
    // formula is present; formats without these options answer 0 and false.
    virtual int16_t getRotationDegrees() const { return 0; }
    // 1 on the format of an object that places a cross-tab; the copies
    // its labels take have it cleared. Formats without it answer 0.
    virtual uint16_t getCrossTabOptionWord() const { return 0; }
    virtual void setCrossTabOptionWord(uint16_t) {}
    virtual bool hasDisplayStringFormula() const { return false; }
    // Each condition formula adds the fields it uses.
    virtual void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const = 0;
    // The values exchanged with a format object of the external object
    // model (ExternalObjectModel.h); the first failing call's HRESULT.
    virtual HRESULT exportToFormatModel(ExternalModelObject* object) const = 0;
    virtual HRESULT importFromFormatModel(ExternalModelObject* object) = 0;
};
