/*
 * Runs the font and colour steps of a history: splits the words into object names and a wish,
 * finds the objects, and executes one command on them. Words that don't fit are refused with the
 * reason in `problem` before any command is made. A font step on several objects uses the command
 * for the one part that changes, while a single object gets a full description built from its
 * present font. A colour step uses the same command for one object or many.
 */
#include "tools/lumora/report/FontHistorySteps.h"

#include "commands/formats/RDMultipleObjectFontCommand.h"
#include "commands/formats/RDMultipleObjectFontNameCommand.h"
#include "commands/formats/RDMultipleObjectFontSizeCommand.h"
#include "commands/formats/RDMultipleObjectFontStyleCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "report/objects/RDReportObject.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <cctype>
#include <cstdlib>
#include <new>
#include <optional>

namespace {

using Words = std::vector<std::string>;

// The largest size the font boxes offer, in points.
constexpr int32_t LargestFontPoints = 1638;
// Lies outside the 0x00BBGGRR values a colour step can build, so it can't be mistaken for a wished
// colour.
constexpr uint32_t KeepColour = 0xFF000000;

// The objects the words name, each once; a refusal saying why otherwise.
uint32_t readFontObjects(RDReportDocument& document, const Words& names, std::vector<RDReportObject*>& objects,
    std::string& problem)
{
    // Stops at the first name that fails. No names at all gives Ok and an empty list, so the
    // callers make sure there is at least one.
    for (const std::string& name : names) {
        RDReportObject* object = FindHistoryObject(document, name);
        if (!object)
            return RefuseHistoryStep(problem, "the report has no object " + name);
        // Compares the objects found, not the words, so two spellings that lead to the same object
        // are also refused.
        for (const RDReportObject* named : objects) {
            if (named == object)
                return RefuseHistoryStep(problem, "the step names " + name + " twice");
        }
        objects.push_back(object);
    }
    return Status::Ok;
}

bool isColourWord(const std::string& word)
{
    // Exactly six hex digits, without a prefix: "FF8000" passes, "#FF8000" and "F80" don't.
    if (word.size() != 6)
        return false;
    for (char c : word) {
        // isxdigit() is undefined for negative values, which a plain char can have, hence the
        // cast.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// What the font words ask for: the part of the font and its value.
struct FontWish {
    // Which of the other members counts depends on this word: `face` for "face", `points` for
    // "size", `style` and `on` for "style".
    std::string part;
    CString face;
    int32_t points = 0;
    uint16_t style = 0;
    bool on = false;
};

// Reads the words from the part's name on. Too few or too many words, a size out of range or an
// unknown style all give nullopt.
std::optional<FontWish> readFontWish(const Words& words)
{
    FontWish wish;
    wish.part = words.empty() ? std::string() : words[0];
    if (wish.part == "face" && words.size() >= 2) {
        // A face name with spaces arrives as several words and is joined again with single spaces:
        // "face", "Times", "New", "Roman" gives "Times New Roman".
        std::string name = words[1];
        for (size_t i = 2; i < words.size(); ++i)
            name += " " + words[i];
        wish.face = CString::FromUtf8(name);
        return wish;
    }
    if (wish.part == "size" && words.size() == 2 && ReadHistoryNumber(words[1], 1, LargestFontPoints, wish.points))
        return wish;
    if (wish.part == "style" && words.size() == 3 && (words[2] == "on" || words[2] == "off")) {
        const std::pair<const char*, uint16_t> styles[] = {{"bold", RDMultipleObjectFontStyleCommand::Bold},
            {"italic", RDMultipleObjectFontStyleCommand::Italic},
            {"underline", RDMultipleObjectFontStyleCommand::Underline}};
        wish.on = words[2] == "on";
        // A word that is none of the three, such as "strike", leaves the loop without a match and
        // ends at nullopt.
        for (const auto& [word, kind] : styles) {
            if (words[1] == word) {
                wish.style = kind;
                return wish;
            }
        }
    }
    return std::nullopt;
}

// The description of `font` with only the wished part changed: the face is
// always named, as the single-object command changes no font without one.
CSFontDescription describeFontWish(const LogicalFont& font, const FontWish& wish)
{
    CSFontDescription description;
    description.mask = CSFontDescription::Face;
    // Starts from the present face, so a size or style wish names the face the object already has.
    description.faceName = font.getFace()->getName();
    description.pitchAndFamily = font.getFace()->getPitchAndFamily();
    if (wish.part == "face") {
        description.faceName = wish.face;
    } else if (wish.part == "size") {
        description.mask |= CSFontDescription::Size;
        // Sizes are given in twips, twentieths of a point, so 12 points become 240.
        description.size = wish.points * RDMultipleObjectFontSizeCommand::TwipsPerPoint;
    } else if (wish.style == RDMultipleObjectFontStyleCommand::Bold) {
        description.mask |= CSFontDescription::Weight;
        // 700 and 400 are the usual weights for bold and normal.
        description.weight = wish.on ? 700 : 400;
    } else {
        // With bold handled above, the style here is italic or underline, the other two
        // readFontWish() gives out.
        const bool italic = wish.style == RDMultipleObjectFontStyleCommand::Italic;
        // The mask bit is set for "off" as well: mask set and effect 0 switches the style off,
        // whereas no mask bit would mean it isn't part of the change.
        description.mask |= italic ? CSFontDescription::Italic : CSFontDescription::Underline;
        description.effects = wish.on ? (italic ? CSFontDescription::EffectItalic : CSFontDescription::EffectUnderline)
                                      : 0;
    }
    return description;
}

// Makes the command for the wished part and hands it the list of objects. The size fits an int16_t
// because readFontWish() lets through no more than 1638. Out of memory gives null, not an
// exception.
CSCommand* severalObjectsFontCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
    const FontWish& wish)
{
    if (wish.part == "face")
        return new (std::nothrow) RDMultipleObjectFontNameCommand(&document, std::move(objects), wish.face);
    if (wish.part == "size")
        return new (std::nothrow) RDMultipleObjectFontSizeCommand(&document, std::move(objects),
            static_cast<int16_t>(wish.points));
    return new (std::nothrow) RDMultipleObjectFontStyleCommand(&document, std::move(objects), wish.style,
        wish.on ? 1 : 0);
}

} // namespace

uint32_t RunFontStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // The first part word ends the object names. "Text1 Text2 size 12" gives part 2: two names
    // before it, "size 12" as the wish.
    size_t part = 0;
    while (part < words.size() && words[part] != "face" && words[part] != "size" && words[part] != "style")
        ++part;
    // Without a part word this range is empty and the wish comes back as nullopt.
    const std::optional<FontWish> wish = readFontWish(Words(words.begin() + static_cast<std::ptrdiff_t>(part),
        words.end()));
    // Part 0 means no object was named. Refusing it here is what guarantees that objects[0] exists
    // below.
    if (part == 0 || !wish)
        return RefuseHistoryStep(problem, std::string("font takes ") + FontStepOperands + ", POINTS from 1 to "
            + std::to_string(LargestFontPoints));
    std::vector<RDReportObject*> objects;
    if (uint32_t status = readFontObjects(document,
            Words(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(part)), objects, problem))
        return status;
    if (objects.size() > 1)
        return ExecuteHistoryCommand(document, severalObjectsFontCommand(document, std::move(objects), *wish),
            outcome);
    // One object's command needs a whole description, so its present font is read first; an object
    // without a font or face is refused.
    const LogicalFont* font = objects[0]->getTextFont();
    if (!font || !font->getFace())
        return RefuseHistoryStep(problem, "the object " + words[0] + " shows no text in a font");
    return ExecuteHistoryCommand(document,
        new (std::nothrow)
            RDMultipleObjectFontCommand(&document, objects, describeFontWish(*font, *wish), KeepColour),
        outcome);
}

uint32_t RunColourStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // The last word is the colour and at least one name must stand before it.
    if (words.size() < 2 || !isColourWord(words.back()))
        return RefuseHistoryStep(problem, std::string("colour takes ") + ColourStepOperands);
    // Can't fail or overflow after isColourWord(). The bytes are RRGGBB and get swapped below:
    // "FF8000" is read as 0xFF8000 and becomes 0x000080FF.
    const unsigned long rgb = std::strtoul(words.back().c_str(), nullptr, 16);
    std::vector<RDReportObject*> objects;
    if (uint32_t status = readFontObjects(document, Words(words.begin(), words.end() - 1), objects, problem))
        return status;
    // The report keeps colours as 0x00BBGGRR.
    const uint32_t colour = static_cast<uint32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    // The font description is left as constructed, with no face, size or style filled in; the
    // colour is what this step supplies.
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDMultipleObjectFontCommand(&document, std::move(objects), CSFontDescription(), colour),
        outcome);
}
