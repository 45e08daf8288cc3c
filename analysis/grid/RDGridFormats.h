#pragma once
// The designer's formats of objects made in a grid: an object format
// (font, colour, alignment, border and background) for a new heading, total
// label or summary, and the pair a label-format entry holds, the text part
// for the total label and the field part for the heading. The grid only
// indexes them; their owner (the grid object) turns them into objects, and
// a grid style's format brings the objects already there into line with
// them.
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/object/CSObject.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"

#include <cstdint>
#include <memory>
#include <vector>

class ObjectInGridFmtOptions : public CSObject {
public:
    ObjectInGridFmtOptions() = default;
    ObjectInGridFmtOptions(const ObjectInGridFmtOptions& other)
        : CSObject(), font(other.font), colour(other.colour), horizontalAlignment(other.horizontalAlignment),
          border(other.border)
    {
    }
    ObjectInGridFmtOptions& operator=(const ObjectInGridFmtOptions&) = delete;

    void assign(const ObjectInGridFmtOptions& other)
    {
        font = other.font;
        colour = other.colour;
        horizontalAlignment = other.horizontalAlignment;
        border = other.border;
    }
    const BorderAttributes& getBorder() const { return border; }
    void setBorder(const BorderAttributes& value) { border = value; }
    uint32_t getColour() const { return colour; }
    void setColour(uint32_t value) { colour = value; }
    const CSFontDescription& getFont() const { return font; }
    void setFont(const CSFontDescription& value) { font = value; }
    int32_t getHorAlignment() const { return horizontalAlignment; }
    void setHorAlignment(int32_t value) { horizontalAlignment = value; }

    // No face: the object keeps its own font.
    CSFontDescription font;
    uint32_t colour = 0;
    int32_t horizontalAlignment = 0;
    // The fourteen border values; a style leaves an object its own gap,
    // border mode and corner extents.
    BorderAttributes border;
};

class TextAndFieldLabelInGridFmt : public CSObject {
public:
    TextAndFieldLabelInGridFmt() = default;
    TextAndFieldLabelInGridFmt(const TextAndFieldLabelInGridFmt& other)
        : CSObject(), textPart(other.textPart), fieldPart(other.fieldPart), textPartFlag(other.textPartFlag),
          fieldPartFlag(other.fieldPartFlag)
    {
    }
    TextAndFieldLabelInGridFmt& operator=(const TextAndFieldLabelInGridFmt&) = delete;

    void assign(const TextAndFieldLabelInGridFmt& other)
    {
        textPart.assign(other.textPart);
        fieldPart.assign(other.fieldPart);
        textPartFlag = other.textPartFlag;
        fieldPartFlag = other.fieldPartFlag;
    }

    ObjectInGridFmtOptions textPart;
    ObjectInGridFmtOptions fieldPart;
    // Whether a grid style's format styles the total label with the text
    // part and the heading with the field part.
    uint16_t textPartFlag = 1;
    uint16_t fieldPartFlag = 1;
};

using TextAndFieldLabelInGridFmtArray = std::vector<std::unique_ptr<TextAndFieldLabelInGridFmt>>;
using ObjectInGridFmtOptionsArray = std::vector<std::unique_ptr<ObjectInGridFmtOptions>>;
