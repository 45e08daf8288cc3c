#pragma once
// Formats one field object in one step: its field format, its font and
// colour format, then its adornment and object format
// (RDFormatObjectCommand). The constructor builds the three children from
// copies of the object's own formats with the options merged onto them:
// the field format's sub-formats that the options' set mask names, the
// font-colour options' formulas with their font and colour, the object
// format's and adornment's set options.
//
// A hyperlink that shows the field's value (website 4, e-mail 5) gets a
// hyperlink formula of the field's formula form: of the object's field,
// of the field a summary summarises, of the field a group name's group is
// on; an e-mail link reads "mailto:" & {field}, a website link to a field
// whose values are not text ToText ({field}). A formula the format does
// not have yet is made through the report's field manager.
#include "commands/framework/RDMultipleCommandCommand.h"

class RDAdornmentTypeInterface;
class RDFieldFormatInterface;
class RDFieldObject;
class RDFontColourInterface;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDFormatFieldObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatFieldObjectCommand)
public:
    // The options and the bookmark are copied; a child that cannot be made
    // is left out (all three without an object).
    RDFormatFieldObjectCommand(RDReportDocument* document, RDFieldObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const RDFieldFormatInterface& fieldFormatOptions, const RDFontColourInterface& fontColourOptions,
        const RDReportPartBookmark* bookmark = nullptr);

    // Whatever the children answer.
    BOOL isUndoable() const override { return TRUE; }

    // The field-value hyperlink of `format`, for the object's field: the
    // hyperlink formula's text becomes the field's formula form (after
    // "mailto:" & for an e-mail link, as text for a website link) when the
    // kind is 4 or 5.
    static void applyFieldValueHyperlink(RDReportObjectFormatInterface& format, const RDFieldObject& object);
};
