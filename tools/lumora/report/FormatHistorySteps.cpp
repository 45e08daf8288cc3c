/*
 * Turns the words of one format step into a single command on the objects named. RunFormatStep
 * resolves the leading words to objects, then passes each OPTION=VALUE word through a table of
 * reader functions that fill one shared FormatStepOptions. A reader stores its value and marks the
 * matching set-mask bit, and the masks tell the command which options were named. The whole line
 * is read and checked before a command is made, so a refused line leaves the report as it was. The
 * kinds of the objects then choose between the field, drawing and general object command.
 */
#include "tools/lumora/report/FormatHistorySteps.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatMultipleDrawingObjectCommand.h"
#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"
#include "commands/formats/RDFormatMultipleObjectCommand.h"
#include "foundation/fonts/CSFontDescription.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <charconv>
#include <new>

namespace {

using Words = std::vector<std::string>;
using ObjectBits = RDReportObjectFormatInstance;
using BorderBits = RDAdornmentTypeInstance;

// A drawing word that keeps each line's or box's own value.
constexpr uint16_t KeepDrawingWord = 2;

// The options a step line names, each with its set-mask bit: nothing else
// is applied.
struct FormatStepOptions {
    // Both masks start empty whatever the two classes set by themselves, so an option counts as
    // named only once a reader has added its bit through carry.
    FormatStepOptions()
    {
        format.setSetMask(0);
        adornment.setSetMask(0);
    }
    RDReportObjectFormat format;
    RDAdornmentType adornment;
    // A hyperlink to the field's value, which only field objects have.
    bool linksFieldValue = false;
};

// Adds the bit to those already in the mask, so several options on one line build up and a later
// one does not drop an earlier one. It takes the common base so that it serves both the object
// format and the adornment.
void carry(RDFormatOptionsBase& options, uint32_t bit)
{
    options.setSetMask(options.getSetMask() | bit);
}

// The result says whether the word was valid and `yes` holds the answer, so "no" returns true with
// `yes` false. The comparison is exact: "Yes" or an empty value is refused.
bool readYesNo(const std::string& value, bool& yes)
{
    yes = value == "yes";
    return yes || value == "no";
}

bool readSuppress(const std::string& value, FormatStepOptions& options)
{
    bool yes = false;
    if (!readYesNo(value, yes))
        return false;
    // The format stores visibility, the opposite of what the step names, so suppress=yes sets
    // visible to 0 and suppress=no sets it to 1.
    options.format.setVisible(yes ? 0 : 1);
    carry(options.format, ObjectBits::VisibleBit);
    return true;
}

bool readKeepTogether(const std::string& value, FormatStepOptions& options)
{
    bool yes = false;
    if (!readYesNo(value, yes))
        return false;
    options.format.setKeepObjectTogether(yes ? 1 : 0);
    carry(options.format, ObjectBits::KeepTogetherBit);
    return true;
}

bool readCanGrow(const std::string& value, FormatStepOptions& options)
{
    bool yes = false;
    if (!readYesNo(value, yes))
        return false;
    options.format.setCanGrowFlag(yes ? 1 : 0);
    carry(options.format, ObjectBits::CanGrowBit);
    return true;
}

// A word outside the table returns false before anything is stored, so neither the alignment nor
// its bit changes.
bool readAlign(const std::string& value, FormatStepOptions& options)
{
    const std::pair<const char*, int32_t> alignments[] = {{"left", 1}, {"centre", 2}, {"right", 3}, {"justified", 4}};
    for (const auto& [name, alignment] : alignments) {
        if (value == name) {
            options.format.setHorAlignment(alignment);
            carry(options.format, ObjectBits::HorAlignmentBit);
            return true;
        }
    }
    return false;
}

bool readBorder(const std::string& value, FormatStepOptions& options)
{
    const std::pair<const char*, uint32_t> styles[] = {{"none", BorderBits::NoLine}, {"single", BorderBits::SingleLine},
        {"double", BorderBits::DoubleLine}, {"dashed", BorderBits::DashLine}, {"dotted", BorderBits::DotLine}};
    for (const auto& [name, style] : styles) {
        if (value != name)
            continue;
        using Side = RDAdornmentTypeInterface::Side;
        for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom})
            options.adornment.setLineStyle(side, style);
        // The four side bits go together because one word sets all four sides. They are set for
        // "none" as well: border=none takes existing lines away, whereas leaving the option out
        // keeps them.
        carry(options.adornment, BorderBits::LeftLineStyleBit | BorderBits::RightLineStyleBit
                | BorderBits::TopLineStyleBit | BorderBits::BottomLineStyleBit);
        return true;
    }
    return false;
}

// RRGGBB as the report keeps colours, 0x00BBGGRR.
bool readBackground(const std::string& value, FormatStepOptions& options)
{
    uint32_t colour = BorderBits::NoColor;
    if (value != "none") {
        uint32_t rgb = 0;
        const char* end = value.data() + value.size();
        const auto [stop, failure] = std::from_chars(value.data(), end, rgb, 16);
        // All three tests are needed: the length refuses "FFF", which parses well as hex, and the
        // stop position refuses "12345G", where parsing ends one character early. Both upper and
        // lower case digits are read.
        if (value.size() != 6 || failure != std::errc() || stop != end)
            return false;
        // Swaps the red and blue bytes and leaves green in place: FF8000 gives 0xFF | 0x8000 | 0,
        // which is 0x0080FF.
        colour = (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    // With "none" the colour is still NoColor here and the bit is set all the same, so the
    // background is removed and not merely left alone.
    options.adornment.setBackgroundColour(colour);
    carry(options.adornment, BorderBits::BackColorBit);
    return true;
}

bool readHyperlink(const std::string& value, FormatStepOptions& options)
{
    if (value.empty())
        return false;
    // The address kinds are the starting guess, and the three keywords below replace it. Text that
    // is no keyword and has no mailto: prefix is therefore taken as a website address.
    uint32_t kind = value.rfind("mailto:", 0) == 0 ? RDHyperlinkEmail : RDHyperlinkWebsite;
    if (value == "none")
        kind = RDHyperlinkUndefined;
    else if (value == "field-website")
        kind = RDHyperlinkWebsiteFieldValue;
    else if (value == "field-email")
        kind = RDHyperlinkEmailFieldValue;
    // Worked out afresh for each hyperlink word, so the last one on the line decides whether
    // RunFormatStep insists on field objects.
    options.linksFieldValue = kind == RDHyperlinkWebsiteFieldValue || kind == RDHyperlinkEmailFieldValue;
    options.format.setHyperlinkKindValue(kind);
    // Only a fixed address has text to store; the field kinds take theirs from the field's value,
    // and "none" has no address.
    if (kind == RDHyperlinkWebsite || kind == RDHyperlinkEmail)
        options.format.setHyperlinkTextValue(CString::FromUtf8(value));
    carry(options.format, ObjectBits::HyperlinkBit);
    return true;
}

struct FormatStepOption {
    const char* name;
    bool (*read)(const std::string& value, FormatStepOptions& options);
};

// The names are matched exactly against the part of a word before its first equals sign. A new
// option needs a reader and a row here, and its wording in FormatStepOperands, which the refusals
// show.
const FormatStepOption formatStepOptions[] = {
    {"suppress", readSuppress},
    {"keep-together", readKeepTogether},
    {"can-grow", readCanGrow},
    {"align", readAlign},
    {"border", readBorder},
    {"background", readBackground},
    {"hyperlink", readHyperlink},
};

uint32_t refuseWords(std::string& problem)
{
    return RefuseHistoryStep(problem, std::string("format takes ") + FormatStepOperands);
}

} // namespace

uint32_t RunFormatStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    std::vector<RDReportObject*> objects;
    FormatStepOptions options;
    bool optionRead = false;
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) {
            // Objects come before options; a word without an equals sign after the first option
            // refuses the line.
            if (optionRead)
                return refuseWords(problem);
            RDReportObject* object = FindHistoryObject(document, word);
            if (!object)
                return RefuseHistoryStep(problem, "the report has no object " + word);
            // Compares the objects found, not the words, so one object named in two spellings of
            // different case is still caught as a repeat.
            for (RDReportObject* named : objects) {
                if (named == object)
                    return RefuseHistoryStep(problem, "format names " + word + " twice");
            }
            objects.push_back(object);
            continue;
        }
        const std::string name = word.substr(0, equals);
        const FormatStepOption* found = nullptr;
        for (const FormatStepOption& option : formatStepOptions) {
            if (name == option.name)
                found = &option;
        }
        if (!found || !found->read(word.substr(equals + 1), options))
            return RefuseHistoryStep(problem, "format has no option " + word + "; it takes " + FormatStepOperands);
        optionRead = true;
    }
    // Besides refusing a line with nothing to do, this keeps an empty selection from the loop
    // below, where `fields` would stay true without a single field.
    if (objects.empty() || !optionRead)
        return refuseWords(problem);

    bool fields = true;
    size_t drawings = 0;
    for (RDReportObject* object : objects) {
        // A picture field shows no value a field format could change.
        fields = fields && object->isFieldObject() && !object->isBlobFieldObject();
        drawings += object->isLineObject() || object->isBoxObject() ? 1 : 0;
    }
    // Either none or all of the objects may be drawings. One line and one text object give 1 of 2
    // and are refused; two lines give 2 of 2 and pass.
    if (drawings != 0 && drawings != objects.size())
        return RefuseHistoryStep(problem, "format takes lines and boxes apart from other objects");
    if (options.linksFieldValue && !fields)
        return RefuseHistoryStep(problem, "hyperlink=field-website and field-email take field objects only");
    CSCommand* command = nullptr;
    // A selection must be fields throughout to be formatted as fields. A field chosen together
    // with a text object, or with a picture field, goes to the general object command instead.
    if (fields) {
        RDFieldFormat fieldFormat;
        // The field command also takes a field format and a font, which this step has no options
        // for. Their empty masks and KeepColour leave those properties out of the change.
        fieldFormat.setSetMask(0);
        RDFontColour fontColour;
        fontColour.setSetMask(0);
        command = new (std::nothrow) RDFormatMultipleFieldObjectCommand(&document, objects, options.format,
            options.adornment, fieldFormat, fontColour, CSFontDescription(), KeepColour);
    } else if (drawings != 0) {
        command = new (std::nothrow) RDFormatMultipleDrawingObjectCommand(&document, objects, options.format,
            options.adornment, KeepDrawingWord, KeepDrawingWord);
    } else {
        command = new (std::nothrow)
            RDFormatMultipleObjectCommand(&document, objects, options.format, options.adornment);
    }
    return ExecuteHistoryCommand(document, command, outcome);
}
