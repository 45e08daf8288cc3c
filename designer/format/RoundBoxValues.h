#pragma once
// What the "Rounding" page of a box edits: the corner rounding in twips,
// shown as a percentage (0 to 100) whose preview value is p x 250 / 100
// pixels for both corners. A mixed selection has no rounding set until
// the user gives one.
#include <cstdint>

class RDAdornmentType;
class RDBoxObject;

class RoundBoxValues {
public:
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);
    static constexpr int32_t GreatestPercent = 100;
    static constexpr int32_t PreviewExtent = 250;

    // The preview's pixels at `dpi` pixels per inch.
    explicit RoundBoxValues(int32_t dpi = 96) : m_dpi(dpi > 0 ? dpi : 96) {}

    void loadFromBox(const RDBoxObject& box);
    void loadFromBoxes(const RDAdornmentType& border);

    // The percentage the rounding shows (of the wider corner extent); 0
    // when not set.
    int32_t percent() const;
    // A percentage the user gave (0 to 100, else refused with false).
    bool setPercent(int32_t percent);
    // An empty edit: the rounding is not set again.
    void clear();
    int32_t previewPixels() const;

    bool isSet() const { return !m_notSet; }
    bool hasRounding() const { return !m_notSet && (width >= 1 || height >= 1); }
    // Bit 13 and both values when set, the bit cleared when not.
    void applyTo(RDAdornmentType& border, bool& rounding) const;

    int32_t width = NotSet;
    int32_t height = NotSet;

private:
    int32_t twipsOf(int32_t pixels) const { return pixels * 1440 / m_dpi; }
    int32_t pixelsOf(int32_t twips) const { return twips * m_dpi / 1440; }

    int32_t m_dpi;
    bool m_notSet = true;
};
