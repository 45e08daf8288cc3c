#pragma once
// Formats a subreport object: its border and object format (an
// RDFormatObjectCommand it owns), the subreport's name, the on-demand and
// second option words, the subreport document's do-not-re-import option,
// the two caption formulas and the caption's font and colour. The formulas
// are kept as images of their references and found again (or made) on
// every perform, undo and redo; the font and colour as stored images.
#include "commands/framework/FieldDefinitionImage.h"
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"
#include "foundation/fonts/CSFontDescription.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>

class RDAdornmentTypeInterface;
class RDFieldDefinitionInterface;
class RDFontColourInterface;
class RDFormatObjectCommand;
class RDReportObjectFormatInterface;
class RDSubreportObject;

class RDFormatSubreportObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDFormatSubreportObjectCommand)
public:
    static constexpr int32_t NameId = 16953;
    // The hint of the subreport's name change.
    static constexpr int32_t SubreportNameHint = 2002;

    // The caption formulas may be none; `doNotReimport` is the subreport
    // document's re-import information's manual flag (left alone without a
    // subreport document); the colour 0xFF000000 keeps the caption's
    // colour; the font-colour options' carried options, then the font the
    // description gives (based on the caption's font, or on the fields'
    // new-object font for a caption saved without one), go into a copy of
    // the caption's font and colour.
    RDFormatSubreportObjectCommand(RDReportDocument* document, RDSubreportObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        uint16_t onDemand, uint32_t doNotReimport, RDFieldDefinitionInterface* onDemandCaption,
        RDFieldDefinitionInterface* previewCaption, uint16_t option2, CSFontDescription font, uint32_t colour,
        const RDFontColourInterface& fontColourOptions, const CString& name);
    ~RDFormatSubreportObjectCommand() override;

    // 14596 when the caption's font could not be made or the object is
    // gone; 14594 without the format child.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    struct Values {
        CString name;
        uint16_t onDemand = 0;
        uint16_t option2 = 0;
        uint32_t doNotReimport = 0;
        // The on-demand and the preview caption formula; empty for none.
        std::array<RDStoredImage, 2> captions;
    };

    [[nodiscard]] uint32_t apply(const Values& values, bool after);
    void keepCaptions(Values& values, RDFieldDefinitionInterface* onDemand, RDFieldDefinitionInterface* preview);

    uint32_t m_construction = 0;
    std::unique_ptr<RDFormatObjectCommand> m_format;
    Values m_old;
    Values m_new;
    VFormatOptionsCmdHelper m_fontColours;
};
