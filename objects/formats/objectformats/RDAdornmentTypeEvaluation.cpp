// A designed border for one record: its condition formulas and the
// highlighting formulas a field object generated, evaluated into a new
// instance that never changes the design object; and the making of the
// highlighting formulas from the highlighting items.
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"

#include <new>

namespace {

// The options the formulas set, in evaluation order.
struct BorderWorkingValues {
    // The side slots index this array directly in computeEffective and evaluateHighlight, so
    // LeftSlot, RightSlot, TopSlot and BottomSlot have to stay 0 to 3 in this order.
    int32_t styles[4] = {}; // left, right, top, bottom
    uint16_t tightHorizontal = 0;
    uint16_t dropShadow = 0;
    uint32_t borderColor = 0;
    uint32_t backColor = 0;
    int32_t lineWidth = 0;
    int32_t fillStyle = 0;
};

constexpr uint16_t LineStyleCount = 5;
constexpr uint16_t FillStyleCount = 9;
// Highlight slots 0 to 3 are the sides in the order of styles; HighlightIds, texts and
// currentValues share this numbering.
constexpr int32_t HighlightBackSlot = 4;
// Internal ids and value kinds of the highlighting formulas.
constexpr int32_t HighlightIds[RDAdornmentType::HighlightCount] = {41, 42, 43, 44, 49};
constexpr uint32_t SideValueKind = 5;
constexpr uint32_t ColourValueKind = 2;

// A highlighting formula's value, `value` its default.
uint32_t evaluateHighlight(RDConditionFormula& held, FormulaDataSource* context, int32_t slot,
    BorderWorkingValues& working, uint32_t a, uint32_t b)
{
    // The value reached so far becomes the default before the formula runs, because the generated
    // text ends in DefaultAttribute. If a condition formula turned the left style from 1 into 2
    // and no item's condition holds, the result stays 2 and does not fall back to the designed 1.
    if (slot == HighlightBackSlot) {
        SetDefaultNumber(working.backColor, held.defaultValue);
        return evaluateAsDword(*held.formula, context, working.backColor, held.defaultValue, a, b);
    }
    SetDefaultNumber(working.styles[slot], held.defaultValue);
    return evaluateAsIndex(*held.formula, context, LineStyleCount, working.styles[slot], held.defaultValue, a, b);
}

} // namespace

// Null means that the kind or side is out of range, and the caller then adds no clause; NoLine is
// a real answer and does produce a clause. Kind 6 reads Words[5]: a single line on top and NoLine
// on the other three sides.
const char16_t* GetHighlightLineStyleName(int32_t kind, int32_t side)
{
    static const char16_t* const None = u"NoLine";
    static const char16_t* const Single = u"SingleLine";
    static const char16_t* const Double = u"DoubleLine";
    // Per kind 1 to 8: left, right, top, bottom.
    static const char16_t* const Words[8][4] = {
        {None, None, None, None},
        {Single, Single, Single, Single},
        {Double, Double, Double, Double},
        {None, None, None, Single},
        {None, None, None, Double},
        {None, None, Single, None},
        {None, None, Double, None},
        {Single, Single, Single, Double},
    };
    if (kind < 1 || kind > 8 || side < 0 || side > 3)
        return nullptr;
    return Words[kind - 1][side];
}

// Hands back this object itself when there is nothing to evaluate, so a caller must compare out
// with the design object before treating it as a new instance. On an error out is null.
uint32_t RDAdornmentType::computeEffective(FormulaDataSource* context, RDAdornmentTypeInstance*& out, uint32_t a,
    uint32_t b)
{
    out = this;
    bool anyActive = false;
    // Tight vertical is left out here as in the evaluation loop, so a formula in that slot does
    // not by itself cause an instance to be made.
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        anyActive = anyActive || (slot != TightVerticalSlot && !IsNullOrEmptyFormula(m_formulas[slot].formula));
    if (!context || (!anyActive && !AnyConditionFormulaPresent(m_highlights.data(), HighlightCount)))
        return 0;
    // Cleared before the first step that can fail, so no error path leaves the design object in
    // out.
    out = nullptr;
    // The copy brings along what no formula sets, such as the border mode, the gap flag and the
    // corners.
    auto* instance = new (std::nothrow) RDAdornmentTypeInstance(*this);
    bool bound = instance != nullptr;
    for (int32_t slot = 0; bound && slot < FormulaCount; ++slot)
        bound = !m_formulas[slot].formula || bindDefault(slot);
    if (!bound) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }

    // Formulas write here and not into the instance, which gets its values only after all
    // evaluations have succeeded.
    BorderWorkingValues working;
    working.styles[0] = m_leftLineStyle;
    working.styles[1] = m_rightLineStyle;
    working.styles[2] = m_topLineStyle;
    working.styles[3] = m_bottomLineStyle;
    working.tightHorizontal = m_tightHorizontal;
    working.dropShadow = m_hasDropShadow;
    working.borderColor = m_borderColor;
    working.backColor = m_backColor;
    working.lineWidth = m_lineWidth;
    working.fillStyle = m_fillStyle;

    uint32_t status = 0;
    // The first failing formula ends the loop, and its status also keeps the highlighting loop
    // from starting.
    for (int32_t slot = 0; status == 0 && slot < FormulaCount; ++slot) {
        RDConditionFormula& held = m_formulas[slot];
        if (slot == TightVerticalSlot || IsNullOrEmptyFormula(held.formula))
            continue;
        RDFormulaFieldDefinition& formula = *held.formula;
        switch (slot) {
        case LeftSlot:
        case RightSlot:
        case TopSlot:
        case BottomSlot:
            status = evaluateAsIndex(formula, context, LineStyleCount, working.styles[slot], held.defaultValue, a, b);
            break;
        case TightHorizontalSlot:
            status = evaluateAsFlag(formula, context, working.tightHorizontal, held.defaultValue, a, b);
            break;
        case DropShadowSlot:
            status = evaluateAsFlag(formula, context, working.dropShadow, held.defaultValue, a, b);
            break;
        case BorderColorSlot:
            status = evaluateAsDword(formula, context, working.borderColor, held.defaultValue, a, b);
            break;
        case BackColorSlot:
            status = evaluateAsDword(formula, context, working.backColor, held.defaultValue, a, b);
            break;
        case LineWidthSlot:
            status = evaluateAsLong(formula, context, working.lineWidth, held.defaultValue, a, b);
            break;
        case FillStyleSlot:
            status = evaluateAsIndex(formula, context, FillStyleCount, working.fillStyle, held.defaultValue, a, b);
            break;
        default:
            break;
        }
    }
    // Highlighting comes second because it starts from the results above and overrides them where
    // a condition holds.
    for (int32_t slot = 0; status == 0 && slot < HighlightCount; ++slot)
        if (!IsNullOrEmptyFormula(m_highlights[slot].formula))
            status = evaluateHighlight(m_highlights[slot], context, slot, working, a, b);
    if (status) {
        DropUnusedFormat(instance);
        return status;
    }

    instance->setLeftLineStyle(working.styles[0]);
    instance->setRightLineStyle(working.styles[1]);
    instance->setTopLineStyle(working.styles[2]);
    instance->setBottomLineStyle(working.styles[3]);
    instance->setTightHorizontal(working.tightHorizontal);
    instance->setHasDropShadow(working.dropShadow);
    instance->setBorderColor(working.borderColor);
    instance->setBackColor(working.backColor);
    instance->setLineWidth(working.lineWidth);
    instance->setFillStyle(working.fillStyle);

    // The bits compare results with the designed values, not whether a formula ran: a left style
    // designed as 1 sets ChangedLeft when the formula gives 2, but not when it gives 1.
    uint32_t changed = 0;
    changed |= working.styles[0] != m_leftLineStyle ? ChangedLeft : 0;
    changed |= working.styles[1] != m_rightLineStyle ? ChangedRight : 0;
    changed |= working.styles[2] != m_topLineStyle ? ChangedTop : 0;
    changed |= working.styles[3] != m_bottomLineStyle ? ChangedBottom : 0;
    changed |= working.tightHorizontal != m_tightHorizontal ? ChangedTightHorizontal : 0;
    changed |= working.dropShadow != m_hasDropShadow ? ChangedDropShadow : 0;
    changed |= working.borderColor != m_borderColor ? ChangedBorderColor : 0;
    changed |= working.backColor != m_backColor ? ChangedBackColor : 0;
    changed |= working.lineWidth != m_lineWidth ? ChangedLineWidth : 0;
    changed |= working.fillStyle != m_fillStyle ? ChangedFillStyle : 0;
    instance->setChangedByFormulas(changed);
    out = instance;
    return 0;
}

// Builds one if-else chain per side and one for the background, so the first item whose condition
// holds wins. Two items give "if c1 then DoubleLine else if c2 then SingleLine else
// DefaultAttribute;" for a side.
void RDAdornmentType::buildHighlightFormulas(RDFieldManager* fields, const std::vector<BorderHighlightingItem>& items,
    RDReportObject* owner)
{
    clearHighlightFormulas();
    // Left, right, top, bottom, background colour.
    CString texts[HighlightCount];
    for (const BorderHighlightingItem& item : items) {
        const CString prefix = CString(u"if ") + item.condition + u" then ";
        for (int32_t side : {0, 1, 3, 2})
            if (const char16_t* word = GetHighlightLineStyleName(item.borderKind, side))
                texts[side] += prefix + word + u" else\n";
        // An item with the default colour adds no background clause. A later item whose condition
        // also holds can therefore still set the background, although the earlier one has decided
        // the sides.
        uint16_t isDefault = 0;
        CString colour;
        ColourFormulaText(item.backgroundColour, isDefault, colour);
        if (!isDefault)
            texts[HighlightBackSlot] += prefix + colour + u" else\n";
    }
    const double currentValues[HighlightCount] = {static_cast<double>(m_leftLineStyle),
        static_cast<double>(m_rightLineStyle), static_cast<double>(m_topLineStyle),
        static_cast<double>(m_bottomLineStyle), static_cast<double>(m_backColor)};
    for (int32_t slot = 0; slot < HighlightCount; ++slot) {
        // No text means that no item has a say in this slot, and it stays without a formula after
        // the clearing above.
        if (texts[slot].IsEmpty())
            continue;
        texts[slot] += u"DefaultAttribute;";
        RDFormulaFieldDefinition* formula = nullptr;
        const uint32_t valueKind = slot == HighlightBackSlot ? ColourValueKind : SideValueKind;
        // A formula that cannot be created costs only its own slot; the remaining slots are still
        // built.
        if (CreateConditionFormulaField(fields, texts[slot], valueKind, HighlightIds[slot], owner, formula) != 0)
            continue;
        static_cast<void>(formula->compile());
        formula->setUserMark(1);
        HoldConditionFormula(m_highlights[slot], formula, static_cast<RDFormatOptionsBase*>(this));
        // The use gained at creation is given up only once the slot holds the formula, since the
        // binding below still needs it.
        formula->releaseUse();
        static_cast<void>(BindDefaultNumber(formula, currentValues[slot], m_highlights[slot].defaultValue));
    }
}
