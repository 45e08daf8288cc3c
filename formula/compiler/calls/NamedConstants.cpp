// The named constants: calls without arguments that compile to the number
// they name.
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/compiler/CompilerErrors.h"
#include "objects/formats/fieldformats/NumericFormatCodes.h"

#include <cstddef>

namespace {

struct NamedConstant {
    double value;
    uint16_t id;
};

// The constants other than colours and font styles, by id.
constexpr NamedConstant Constants[] = {
    {3.14159265358979, 17},
    // Days of the week and the first week of the year.
    {0, 131}, {1, 132}, {2, 133}, {3, 134}, {4, 135}, {5, 136}, {6, 137}, {7, 138}, {1, 139}, {2, 140},
    {3, 141},
    // Horizontal and vertical alignments.
    {0, 231}, {1, 232}, {3, 233}, {2, 234}, {4, 235}, {6, 236}, {6, 237}, {8, 238}, {7, 239},
    // Line styles.
    {0, 240}, {1, 241}, {2, 242}, {3, 243}, {4, 244},
    // Date and time order.
    {0, 245}, {1, 246}, {2, 247}, {3, 248},
    // Date orders and system formats.
    {0, 249}, {2, 250}, {1, 251}, {0, 266}, {1, 267}, {2, 268},
    // Year, month, day, day of week and era forms and the calendars.
    {0, 252}, {1, 253}, {2, 254}, {0, 255}, {1, 256}, {2, 257}, {3, 258}, {4, 259}, {0, 260}, {1, 261},
    {2, 262}, {2, 263}, {0, 264}, {1, 265}, {0, 301}, {1, 302}, {2, 303}, {0, 304}, {1, 305}, {0, 306},
    {1, 307}, {2, 308}, {3, 309}, {4, 310}, {0, 311}, {1, 312}, {2, 313}, {1, 314}, {2, 315}, {3, 316},
    // Hour, minute and second forms.
    {0, 269}, {1, 270}, {0, 280}, {1, 281},
    {2, 271}, {0, 272}, {1, 273}, {2, 274}, {0, 275}, {1, 276}, {2, 277}, {0, 278}, {1, 279},
    // Boolean forms.
    {0, 282}, {1, 283}, {2, 284}, {3, 285}, {4, 286},
    // Negative numbers, currency symbol positions and kinds.
    {CodeValue(NegativeSignCode::NotNegative), 287}, {CodeValue(NegativeSignCode::LeadingMinus), 288},
    {CodeValue(NegativeSignCode::TrailingMinus), 289}, {CodeValue(NegativeSignCode::Bracketed), 290},
    {CodeValue(CurrencyPositionCode::LeadingInsideNegative), 291},
    {CodeValue(CurrencyPositionCode::LeadingOutsideNegative), 292},
    {CodeValue(CurrencyPositionCode::TrailingInsideNegative), 293},
    {CodeValue(CurrencyPositionCode::TrailingOutsideNegative), 294},
    {0, 295}, {1, 296}, {2, 297},
    // Text interpretations.
    {0, 298}, {1, 299}, {2, 300},
    // Reading orders.
    {0, 348}, {1, 349},
};

// The colours; ended by id 0.
constexpr NamedConstant Colours[] = {
    {0, 213}, {0x80, 214}, {0x8000, 215}, {0x8080, 216}, {0x800000, 217}, {0x800080, 218},
    {0x808000, 219}, {0x808080, 220}, {0xC0C0C0, 221}, {0xFF, 222}, {0xFF00, 223}, {0xFFFF, 224},
    {0xFF0000, 225}, {0xFF00FF, 226}, {0xFFFF00, 227}, {0xFFFFFF, 228}, {4294967295.0, 229}, {0, 0},
};

// The font styles; ended by id 0.
constexpr NamedConstant FontStyles[] = {
    {0, 317}, {1, 318}, {2, 319}, {3, 320}, {0, 0},
};

bool findIn(const NamedConstant* table, size_t count, uint32_t id, double& value)
{
    for (size_t i = 0; i < count && table[i].id != 0; ++i) {
        if (table[i].id == id) {
            value = table[i].value;
            return true;
        }
    }
    return false;
}

} // namespace

bool FindNamedConstantValue(uint32_t id, double& value)
{
    return findIn(Constants, std::size(Constants), id, value) || findIn(Colours, std::size(Colours), id, value)
        || findIn(FontStyles, std::size(FontStyles), id, value);
}

bool FLCallChecker::checkNamedConstant(uint32_t id)
{
    if (!countArguments(0, 0))
        return false;
    double value = 0;
    if (!FindNamedConstantValue(id, value))
        return m_compiler.raise(CompilerError::BadParseTree, m_call);
    m_call->becomeConstant(NK_NumberConst, FLType::Number);
    m_call->setNumber(value * 100);
    return true;
}
