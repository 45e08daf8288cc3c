// The text object's option getters and setters. In instance mode the
// setters that have an instance value write it and lay nothing out; every
// other change goes to the object or to all of its paragraphs or elements.
#include "objects/text/RDTextObject.h"
#include "objects/text/RDTextObjectElements.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/FormatAttributeSet.h"
#include "objects/text/RDParagraphFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// The setters need a section; in instance mode they write the instance
// value under `bit`.
template <typename Instance>
bool setInstanceValue(bool hasSection, bool instanceMode, uint32_t& flags, uint32_t bit, Instance&& setInstance)
{
    if (!hasSection)
        return true;
    if (!instanceMode)
        return false;
    flags |= bit;
    setInstance();
    return true;
}

} // namespace

uint16_t RDTextObject::getSuppressIfDuplicated() const
{
    return (m_instanceFlags & InstanceSuppress) ? m_instanceSuppress : m_suppressIfDuplicated;
}

void RDTextObject::setSuppressIfDuplicated(bool on)
{
    if (setInstanceValue(getSection(), isInInstanceMode(), m_instanceFlags, InstanceSuppress,
            [&] { m_instanceSuppress = on ? 1 : 0; }))
        return;
    m_suppressIfDuplicated = on ? 1 : 0;
}

uint16_t RDTextObject::getMaxNumberOfLines() const
{
    return (m_instanceFlags & InstanceMaxLines) ? m_instanceMaxLines : m_maxNumberOfLines;
}

void RDTextObject::setMaxNumberOfLines(uint16_t lines)
{
    if (setInstanceValue(getSection(), isInInstanceMode(), m_instanceFlags, InstanceMaxLines,
            [&] { m_instanceMaxLines = lines; }))
        return;
    m_maxNumberOfLines = lines;
}

void RDTextObject::getTextFormatOptions(TextFormatOptions& options) const
{
    options.mask = MaxLinesOption | SuppressIfDuplicatedOption | SuppressBlankLinesOption;
    options.maxNumberOfLines = getMaxNumberOfLines();
    options.suppressIfDuplicated = getSuppressIfDuplicated();
    options.suppressBlankLines = m_suppressBlankLines;
}

void RDTextObject::TextFormatOptions::intersect(const TextFormatOptions& other)
{
    const struct {
        uint16_t bit;
        uint16_t mine;
        uint16_t theirs;
    } options[] = {
        {MaxLinesOption, maxNumberOfLines, other.maxNumberOfLines},
        {SuppressIfDuplicatedOption, suppressIfDuplicated, other.suppressIfDuplicated},
        {SuppressBlankLinesOption, suppressBlankLines, other.suppressBlankLines},
    };
    for (const auto& option : options) {
        if ((mask & option.bit) && (!(other.mask & option.bit) || option.mine != option.theirs))
            mask = static_cast<uint16_t>(mask & ~option.bit);
    }
}

void RDTextObject::setTextFormatOptions(const TextFormatOptions& options)
{
    if (options.mask & MaxLinesOption)
        setMaxNumberOfLines(options.maxNumberOfLines);
    if (options.mask & SuppressIfDuplicatedOption)
        setSuppressIfDuplicated(options.suppressIfDuplicated != 0);
    if (options.mask & SuppressBlankLinesOption)
        m_suppressBlankLines = options.suppressBlankLines ? 1 : 0;
}

int32_t RDTextObject::getHorAlignment() const
{
    if ((m_instanceFlags & InstanceAlignment) && isInInstanceMode())
        return m_instanceAlignment;
    const RDParagraph* first = getParagraph(0);
    const int32_t alignment = first ? first->getHorAlignment() : 0;
    return alignment == 0 ? RDParagraph::AlignLeft : alignment;
}

void RDTextObject::setHorAlignment(int32_t alignment)
{
    if (setInstanceValue(getSection(), isInInstanceMode(), m_instanceFlags, InstanceAlignment,
            [&] { m_instanceAlignment = alignment; }))
        return;
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        getParagraph(p)->setHorAlignment(alignment);
    static_cast<void>(updateLayout(true));
}

uint32_t RDTextObject::getTextColour() const
{
    if (m_instanceFlags & InstanceColour)
        return m_instanceColour;
    const RDParagraph* first = getParagraph(0);
    return first && first->getElementCount() > 0 ? first->getElement(0)->getFontColour().getColour() : 0;
}

bool RDTextObject::setTextColour(uint32_t colour)
{
    if (setInstanceValue(getSection(), isInInstanceMode(), m_instanceFlags, InstanceColour,
            [&] { m_instanceColour = colour; }))
        return true;
    bool done = true;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        RDParagraphElement* element = paragraph.getElement(e);
        RDFontColour format(element->getFontColour(), false);
        format.setColour(colour);
        done = element->setFontColour(format) == 0;
        return done;
    });
    static_cast<void>(updateLayout(true));
    return done;
}

LogicalFont* RDTextObject::getFont() const
{
    if (m_instanceFlags & InstanceFont)
        return m_instanceFont;
    const RDParagraph* first = getParagraph(0);
    return first && first->getElementCount() > 0 ? first->getElement(0)->getFontColour().getFont() : nullptr;
}

bool RDTextObject::setFont(LogicalFont* font)
{
    if (setInstanceValue(getSection(), isInInstanceMode(), m_instanceFlags, InstanceFont,
            [&] { assignFont(m_instanceFont, font); }))
        return true;
    bool done = true;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        RDParagraphElement* element = paragraph.getElement(e);
        RDFontColour format(element->getFontColour(), false);
        format.setFont(font);
        done = element->setFontColour(format) == 0;
        return done;
    });
    return done && updateLayout(true) == 0;
}

uint32_t RDTextObject::changeTextFont(LogicalFont* font)
{
    return setFont(font) ? 0 : ReportError(Status::NotSupported);
}

uint32_t RDTextObject::changeTextColour(uint32_t colour)
{
    return setTextColour(colour) ? 0 : ReportError(Status::NotSupported);
}

bool RDTextObject::getFontDescription(CSFontDescription& description) const
{
    LogicalFont* font = getFont();
    return font && font->getFontDescription(description);
}

bool RDTextObject::setFontFromDescription(const CSFontDescription& description)
{
    RDReportDefinition* definition = getReportDefinition();
    FontManager* manager = definition ? definition->getFontManager() : nullptr;
    LogicalFont* font = manager ? manager->CreateFontFromDescription(description) : nullptr;
    return font && setFont(font);
}

int32_t RDTextObject::getCharacterSpacing() const
{
    const RDParagraph* first = getParagraph(0);
    return first && first->getElementCount() > 0 ? first->getElement(0)->getCharacterSpacing() : 0;
}

void RDTextObject::setCharacterSpacing(int32_t spacing)
{
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        paragraph.getElement(e)->setCharacterSpacing(spacing);
        return true;
    });
    static_cast<void>(updateLayout(true));
}

bool RDTextObject::getReadingOrder(int32_t& order) const
{
    const RDParagraph* first = getParagraph(0);
    if (!first)
        return false;
    order = first->getReadingOrder();
    return true;
}

void RDTextObject::setReadingOrder(int32_t order)
{
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        getParagraph(p)->setReadingOrder(order);
    static_cast<void>(updateLayout(true));
}

void RDTextObject::getLineSpacing(uint32_t& spacing, int32_t& kind) const
{
    const RDParagraph* first = getParagraph(0);
    spacing = first ? first->getLineSpacing() : RDParagraph::SingleSpacing;
    kind = first ? first->getLineSpacingKind() : RDParagraph::MultipleSpacing;
}

void RDTextObject::setLineSpacing(uint32_t spacing, int32_t kind)
{
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        getParagraph(p)->setLineSpacing(spacing, kind);
    static_cast<void>(updateLayout(true));
}

int32_t RDTextObject::getIndent(int32_t which) const
{
    const RDParagraph* first = getParagraph(0);
    if (!first)
        return 0;
    return which == 0 ? first->getFirstLineIndent() : which == 1 ? first->getLeftIndent() : first->getRightIndent();
}

void RDTextObject::setIndent(int32_t which, int32_t value)
{
    for (int32_t p = 0; p < getParagraphCount(); ++p) {
        RDParagraph* paragraph = getParagraph(p);
        if (which == 0)
            paragraph->setFirstLineIndent(value);
        else if (which == 1)
            paragraph->setLeftIndent(value);
        else
            paragraph->setRightIndent(value);
    }
    static_cast<void>(updateLayout(true));
}

bool RDTextObject::getCommonFontAndColour(CSFontDescription& description, uint32_t& colour, int32_t& spacing) const
{
    if (getParagraphCount() == 0)
        return false;
    bool first = true;
    bool complete = true;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        const RDParagraphElement* element = paragraph.getElement(e);
        CSFontDescription own;
        LogicalFont* font = element->getFontColour().getFont();
        if (font)
            font->getFontDescription(own);
        if (first) {
            description = own;
            colour = element->getFontColour().getColour();
            spacing = element->getCharacterSpacing();
            first = false;
            return true;
        }
        CSFontDescription::clearDiffering(description, own);
        if (colour != element->getFontColour().getColour())
            colour = MixedColour;
        if (spacing != element->getCharacterSpacing())
            spacing = MixedSpacing;
        // Nothing is shared any more: the rest cannot change the answer.
        return description.mask != 0 || colour != MixedColour || spacing != MixedSpacing;
    });
    if (first)
        complete = false;
    return complete;
}

void RDTextObject::setFontColour(const CSFontDescription& description, uint32_t colour, int32_t spacing, bool relayout)
{
    RDReportDefinition* definition = getReportDefinition();
    FontManager* manager = definition ? definition->getFontManager() : nullptr;
    if (!manager)
        return;
    forEachElement([&](RDParagraph& paragraph, int32_t e) {
        RDParagraphElement* element = paragraph.getElement(e);
        RDFontColour format(element->getFontColour(), false);
        LogicalFont* font = format.getFont();
        LogicalFont* changed = font ? manager->getFontWithOverrides(description, *font)
                                    : manager->CreateFontFromDescription(description);
        if (changed)
            format.setFont(changed);
        if (colour != MixedColour)
            format.setColour(colour);
        if (element->setFontColour(format))
            return false;
        if (spacing != MixedSpacing)
            element->setCharacterSpacing(spacing);
        return true;
    });
    if (relayout)
        static_cast<void>(updateLayout(true));
}

bool RDTextObject::setFontAttributes(const CString& faceName, uint8_t firstFlags, uint8_t secondFlags, int32_t size,
    int32_t bold, int32_t italic, int32_t underline, int32_t strikeOut)
{
    CSFontDescription description;
    static_cast<void>(getFontDescription(description));
    if (!faceName.IsEmpty()) {
        description.faceName = faceName;
        description.pitchAndFamily |= static_cast<uint32_t>(firstFlags | secondFlags);
        description.mask |= CSFontDescription::Face;
    }
    if (size != 0) {
        description.size = size;
        description.mask |= CSFontDescription::Size;
    }
    if (bold != -1) {
        description.weight = bold > 0 ? 700 : 400;
        description.mask |= CSFontDescription::Weight;
    }
    const struct {
        int32_t value;
        uint32_t property;
        uint32_t effect;
    } effects[] = {
        {italic, CSFontDescription::Italic, CSFontDescription::EffectItalic},
        {underline, CSFontDescription::Underline, CSFontDescription::EffectUnderline},
        {strikeOut == 0 ? -1 : strikeOut, CSFontDescription::StrikeOut, CSFontDescription::EffectStrikeOut},
    };
    for (const auto& effect : effects) {
        if (effect.value == -1)
            continue;
        description.mask |= effect.property;
        if (effect.value > 0)
            description.effects |= effect.effect;
        else
            description.effects &= ~effect.effect;
    }
    static_cast<void>(setFontFromDescription(description));
    return true;
}

bool RDTextObject::getParagraphFormat(RDParagraphFormat& format, int32_t index) const
{
    const RDParagraph* paragraph = getParagraph(index);
    if (!paragraph)
        return false;
    format = RDParagraphFormat::of(*paragraph);
    return true;
}

bool RDTextObject::getCommonParagraphFormat(RDParagraphFormat& format) const
{
    if (!getParagraph(0))
        return false;
    format = RDParagraphFormat::of(*getParagraph(0));
    for (int32_t p = 1; p < getParagraphCount() && format.mask != 0; ++p)
        format.intersectWith(RDParagraphFormat::of(*getParagraph(p)));
    return true;
}

bool RDTextObject::setParagraphFormat(const RDParagraphFormat& format, int32_t index, bool relayout)
{
    RDParagraph* paragraph = getParagraph(index);
    if (!paragraph || !format.differsFrom(*paragraph))
        return false;
    static_cast<void>(format.applyTo(*paragraph));
    if (relayout)
        static_cast<void>(updateLayout(true));
    return true;
}

bool RDTextObject::setParagraphFormatAll(const RDParagraphFormat& format, bool relayout)
{
    bool changed = false;
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        changed = setParagraphFormat(format, p, false) || changed;
    if (changed && relayout)
        static_cast<void>(updateLayout(true));
    return changed;
}

bool RDTextObject::applyParagraphFormat(const FormatAttributeSet& set, bool relayout)
{
    bool changed = false;
    for (int32_t p = 0; p < getParagraphCount(); ++p) {
        RDParagraph* paragraph = getParagraph(p);
        if (!FormatAttributeSet::of(*paragraph).anyDifferent(set))
            continue;
        set.applyTo(*paragraph);
        changed = true;
    }
    if (changed && relayout)
        static_cast<void>(updateLayout(true));
    return changed;
}
