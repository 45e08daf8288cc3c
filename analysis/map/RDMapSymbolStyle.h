#pragma once
// The symbol style of a map shown with graduated symbols: which character
// of which symbol font, its colours and further settings that the map
// engine interprets. The font is kept in the form of an OLE font
// description, its size as currency (points × 10,000).
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class CSArchive;
class CSRecordArchive;

// A font in the form of an OLE font description.
class RDOleFont : public CSObject {
    DECLARE_DYNAMIC(RDOleFont)
public:
    RDOleFont();
    void assign(const RDOleFont& other);
    // The size in points.
    double getPoints() const;

    CString name;
    // Four decimal places: 18 points is 180000.
    uint32_t sizeLow = 180000;
    int32_t sizeHigh = 0;
    std::array<uint16_t, 4> fontFlags{};
    uint16_t weight = 400;
    uint16_t fontExtra = 0;
};

class RDMapSymbolStyle : public CSObject {
    DECLARE_DYNAMIC(RDMapSymbolStyle)
public:
    RDMapSymbolStyle() = default;
    void assign(const RDMapSymbolStyle& other);
    bool operator==(const RDMapSymbolStyle& other) const;

    // The items of record 300, in their order.
    [[nodiscard]] uint32_t storeItems(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadItems(CSRecordArchive& archive);
    // The same items in the copy form.
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive);

    uint32_t symbolValue = 0;
    CString symbolText;
    int16_t symbolFlag = 0;
    int32_t sizeValue = 14;
    int16_t symbolOption = 0;
    int16_t symbolCharacter = 35;
    RDOleFont font;
    uint32_t firstColour = 0x00FFFFFF;
    uint32_t secondColour = 0x00FF0000;
    std::array<uint16_t, 4> symbolFlags{};
};
