#pragma once
// Inserting a field object, with its heading in the header section and the
// vertical guideline the heading is aligned on, and inserting a field
// heading by itself.
#include "commands/objects/RDInsertObjectCommand.h"
#include "platform/gdi/GdiTypes.h"

class RDAddVertGuidelineCommand;
class RDFieldDefinition;

// A text object labelling a field object (named, or none).
class RDInsertFieldHeadingCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertFieldHeadingCommand)
public:
    // "Insert Text Object".
    static constexpr int32_t NameId = 30291;

    RDInsertFieldHeadingCommand(RDReportDocument* document, RDSection* section, const CString& text,
        const RECT& rectangle, const CString& fieldObjectName, int32_t horAlignment);
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    CString m_text;
    CString m_fieldObjectName;
    int32_t m_horAlignment;
};

// A field object (a picture field object for a picture field) in the
// command's font and colour; with the heading flag also its heading, in
// the last report-header section of a subreport or the last page-header
// section of a main report, on a vertical guideline at the field's left
// edge (its right edge when the field is right-aligned), which is added
// when the report has none there.
class RDInsertFieldObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertFieldObjectCommand)
public:
    // "Insert Field".
    static constexpr int32_t NameId = 30292;
    // The internal value type of picture fields.
    static constexpr int32_t PictureValueType = 14;

    // The field's use is taken by the object, not by the command.
    RDInsertFieldObjectCommand(RDReportDocument* document, RDFieldDefinition* field, const LOGFONTW& font,
        RDSection* section, const RECT& rectangle, uint16_t heading, uint32_t fontColour);
    ~RDInsertFieldObjectCommand() override;

    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

    int32_t getHorAlignment() const { return m_horAlignment; }

private:
    [[nodiscard]] uint32_t insertHeading();

    RDFieldDefinition* m_field;
    LOGFONTW m_font;
    uint32_t m_fontColour;
    RDInsertFieldHeadingCommand* m_headingCommand = nullptr;
    RDAddVertGuidelineCommand* m_guidelineCommand = nullptr;
    int32_t m_horAlignment;
    uint16_t m_heading;
};
