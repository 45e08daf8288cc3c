#pragma once
// The designer's formats of objects made in a grid: an object format
// (font, colour, alignment) for a new heading, total label or summary, and
// the pair a label-format entry holds, the text part for the total label
// and the field part for the heading. The grid only indexes them; their
// owner (the grid object) turns them into objects.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class ObjectInGridFmtOptions : public CSObject {
public:
    ObjectInGridFmtOptions() = default;
    ObjectInGridFmtOptions(const ObjectInGridFmtOptions& other)
        : CSObject(), fontName(other.fontName), fontSize(other.fontSize), colour(other.colour),
          horizontalAlignment(other.horizontalAlignment)
    {
    }
    ObjectInGridFmtOptions& operator=(const ObjectInGridFmtOptions&) = delete;

    CString fontName;
    int32_t fontSize = 0;
    uint32_t colour = 0;
    int32_t horizontalAlignment = 0;
};

class TextAndFieldLabelInGridFmt : public CSObject {
public:
    TextAndFieldLabelInGridFmt() = default;
    TextAndFieldLabelInGridFmt(const TextAndFieldLabelInGridFmt& other)
        : CSObject(), textPart(other.textPart), fieldPart(other.fieldPart)
    {
    }
    TextAndFieldLabelInGridFmt& operator=(const TextAndFieldLabelInGridFmt&) = delete;

    ObjectInGridFmtOptions textPart;
    ObjectInGridFmtOptions fieldPart;
};

using TextAndFieldLabelInGridFmtArray = std::vector<std::unique_ptr<TextAndFieldLabelInGridFmt>>;
using ObjectInGridFmtOptionsArray = std::vector<std::unique_ptr<ObjectInGridFmtOptions>>;
