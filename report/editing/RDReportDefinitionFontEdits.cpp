// The definition's font change across several objects, as the designer's
// font boxes and style buttons apply one to the selected objects.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "report/editing/RDFontChange.h"

// Checks whether a font already has the wanted change and, if not, builds the changed font and
// gives it to the object. changeObjectFonts drives this for each field or text object: it asks
// isIn, gets the font from applyTo through the font manager, sets it, and makes the box taller
// when the text needs it. A change carries values for several parts, but only those that its part
// selects are compared and applied.
bool RDFontChange::isIn(const LogicalFont& font) const
{
    switch (part) {
    case Size:
        return font.getSize() == sizeTwips;
    case Face:
        return font.getFace() && font.getFace()->getName() == faceName;
    case Style:
        return font.getWeight() == weight && font.getItalic() == italic && font.getUnderline() == underline
            && font.getStrikeOut() == strikeOut;
    case Bold:
        return font.getWeight() == weight;
    case Italic:
        return font.getItalic() == italic;
    case Underline:
        return font.getUnderline() == underline;
    }
    // A part outside the cases counts as already present, so changeObjectFonts leaves the object
    // alone.
    return true;
}

// Copies every attribute of the old font except the chosen part: a Bold change of weight 700 on an
// italic font of 200 twips asks for 200 twips, italic, weight 700. Style replaces weight, italic,
// underline and strikeout together. A font without a face gives null, as its family and pitch are
// read from the face.
LogicalFont* RDFontChange::applyTo(const LogicalFont& font, FontManager& manager) const
{
    const TypeFace* typeFace = font.getFace();
    if (!typeFace)
        return nullptr;
    const bool styled = part == Style;
    return manager.getFont(part == Face ? faceName : typeFace->getName(), typeFace->getFamily(),
        typeFace->getPitch(), part == Size ? sizeTwips : font.getSize(),
        styled || part == Italic ? italic : font.getItalic(),
        styled || part == Underline ? underline : font.getUnderline(), styled ? strikeOut : font.getStrikeOut(),
        styled || part == Bold ? weight : font.getWeight());
}

namespace {

// The height a line of text in the font takes: its cell height once
// measured, else its size.
int32_t textHeight(const LogicalFont& font)
{
    return font.getHeight() > 0 ? font.getHeight() : font.getSize();
}

} // namespace

uint32_t RDReportDefinition::changeObjectFonts(const std::vector<RDReportObject*>& objects,
    const RDFontChange& change)
{
    FontManager* manager = getFontManager();
    if (!manager)
        return ReportError(Status::NotSupported);
    for (RDReportObject* object : objects) {
        LogicalFont* font = object && (object->isFieldObject() || object->isTextObject()) ? object->getTextFont()
                                                                                           : nullptr;
        if (!font || change.isIn(*font))
            continue;
        LogicalFont* changed = change.applyTo(*font, *manager);
        if (!changed)
            return ReportError(Status::MemoryFull);
        // A failure ends the loop here; objects handled earlier keep their new font.
        if (uint32_t status = changeFieldFontColour(object, [&] { return object->changeTextFont(changed); }))
            return status;
        RECT bounds = object->getBounds();
        // The box only grows, and only downwards: with top 100, bottom 300 and a text height of
        // 280, the bottom becomes 380. A box that is already tall enough keeps its bounds.
        if (bounds.bottom - bounds.top < textHeight(*changed)) {
            bounds.bottom = bounds.top + textHeight(*changed);
            if (uint32_t status = changeObjectBounds(object, bounds, 0))
                return status;
        }
        object->fontChanged();
    }
    return 0;
}
