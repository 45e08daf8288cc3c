#pragma once
// Formats every field object of a selection in one step: one
// RDFormatFieldObjectCommand per object, in list order. The field-format
// options apply only the sub-formats that suit the values the selection
// shows (getCommonValueKind, setFieldFormatMask): a selection of one kind
// takes the common and string sub-formats and its kind's, a mixed one the
// common and string sub-formats alone. A selection with an object that is
// no field object, or a field of a kind no sub-format serves (a blob or a
// picture), is refused and nothing changes. Each object gets the font the
// main report's font manager makes from the description over its own
// font, and the colour unless it is 0xFF000000.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "foundation/fonts/CSFontDescription.h"

#include <memory>
#include <vector>

class RDAdornmentType;
class RDAdornmentTypeInterface;
class RDFieldFormat;
class RDFieldFormatInterface;
class RDFontColour;
class RDFontColourInterface;
class RDReportObject;
class RDReportObjectFormat;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDFormatMultipleFieldObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultipleFieldObjectCommand)
public:
    // The kinds of value a selection shows.
    enum ValueKind : int32_t {
        NumberKind = 0,
        StringKind = 1,
        DateKind = 2,
        TimeKind = 3,
        DateTimeKind = 4,
        BooleanKind = 5,
        MixedKind = 6,
        UnsupportedKind = 7,
        NotAllFieldsKind = 8,
    };

    // The list, the options and the bookmark are copied; `colour`
    // 0xFF000000 keeps each object's.
    RDFormatMultipleFieldObjectCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const RDFieldFormatInterface& fieldFormatOptions, const RDFontColourInterface& fontColourOptions,
        const CSFontDescription& font, uint32_t colour, const RDReportPartBookmark* bookmark = nullptr);
    ~RDFormatMultipleFieldObjectCommand() override;

    // Builds the children, then lets go of the list and the copies; 14594
    // when an option set could not be copied, a font cannot be had or a
    // child cannot be made, 14596 for a selection of no common kind (no
    // child is left then).
    [[nodiscard]] uint32_t setup() override;
    // Whatever the children answer.
    BOOL isUndoable() const override { return TRUE; }

    // The kind the listed objects share: NotAllFieldsKind at an object that
    // is no field object, UnsupportedKind when a field's kind is, MixedKind
    // for fields of different kinds.
    virtual int32_t getCommonValueKind() const;
    // Leaves in the field-format options' set mask only the sub-formats
    // that suit `kind` (FieldFormatMaskOf).
    virtual void setFieldFormatMask(int32_t kind);

    // The kind of values of an internal value type.
    static int32_t ValueKindOf(int32_t valueType);
    // The sub-formats (the field format's set-mask bits) that suit a kind;
    // 0 for the unsupported kinds.
    static uint32_t FieldFormatMaskOf(int32_t kind);

protected:
    // The copy of the field-format options; none once setup has run.
    const RDFieldFormat* getFieldFormatOptions() const { return m_fieldFormatOptions.get(); }

private:
    std::vector<RDReportObject*> m_objects;
    CSFontDescription m_font;
    uint32_t m_colour;
    std::unique_ptr<RDReportObjectFormat> m_formatOptions;
    std::unique_ptr<RDAdornmentType> m_adornmentOptions;
    std::unique_ptr<RDFieldFormat> m_fieldFormatOptions;
    std::unique_ptr<RDFontColour> m_fontColourOptions;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
};
