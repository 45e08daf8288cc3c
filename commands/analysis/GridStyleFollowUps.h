#pragma once
// The follow-ups of a grid format that applies a grid style: once the new
// grid is built, each label, heading and cell object whose border,
// background, font, colour or alignment differs from its style entry gets
// a command that brings it into line, appended to the grid's composite.
// An object that matches its entry gets none, so a grid that matches its
// style adds no children.
//
// The entries go by level: row (column) i takes entry min(i, 2) of its list
// (the grand total, the outermost grouping, every further one), the cell of
// row r and column c entry 3 min(r, 2) + min(c, 2). A group's total label
// (a text object) takes the entry's text part, its heading (a field object)
// the field part, each while its flag is set. Every builder answers 0 or
// 14594 when a command cannot be made.
#include "analysis/grid/RDGridFormats.h"

#include <cstdint>

class RDFieldObject;
class RDGridObject;
class RDMultipleCommandCommand;
class RDReportObject;
class RDTextObject;

// Every styled cell of every styled column, row by row within it: each
// object of the cell, its border and background, then its field styles.
// A cell whose entry is past the list is passed over.
[[nodiscard]] uint32_t addCellStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const ObjectInGridFmtOptionsArray& styles);
// Every row in order while its entry is in the list: the total label (when
// it is wider than 0) and the heading.
[[nodiscard]] uint32_t addRowStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const TextAndFieldLabelInGridFmtArray& styles);
[[nodiscard]] uint32_t addColumnStyleCommands(RDMultipleCommandCommand& composite, RDGridObject& grid,
    const TextAndFieldLabelInGridFmtArray& styles);
// A border and background command when the options' border (with the
// object's own gap, mode and corners) differs from the object's.
[[nodiscard]] uint32_t addAdornmentChange(RDMultipleCommandCommand& composite, RDReportObject& object,
    const ObjectInGridFmtOptions& options);
// An object-format command for another horizontal alignment, a font and
// colour command for another font or colour.
[[nodiscard]] uint32_t addFieldStyleCommands(RDMultipleCommandCommand& composite, RDFieldObject& object,
    const ObjectInGridFmtOptions& options);
// One text format command when the font, colour, alignment or border of
// the text differ from the options.
[[nodiscard]] uint32_t addTextStyleCommands(RDMultipleCommandCommand& composite, RDTextObject& object,
    const ObjectInGridFmtOptions& options);
