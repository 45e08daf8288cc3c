#pragma once
// What the "Editors" options page edits, apart from its window: the
// expression editors' font face and size, tab size and the foreground and
// background colours of the four text elements (Comment, Keyword, Text,
// Text Selection), with the colours the pickers and the sample show for the
// selected element. It reads and writes the "Formula Workshop" options.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class FontProvider;
class FormulaEditorOptions;

class VFileOptEditorPageModel {
public:
    // The elements in the list's order.
    static constexpr int32_t CommentElement = 0;
    static constexpr int32_t KeywordElement = 1;
    static constexpr int32_t TextElement = 2;
    static constexpr int32_t SelectionElement = 3;
    // Font sizes in twentieths of a point; tab sizes.
    static constexpr int32_t MinimumFontSize = 20;
    static constexpr int32_t MaximumFontSize = 32760;
    static constexpr int32_t MinimumTabSize = 1;
    static constexpr int32_t MaximumTabSize = 100;
    // "The number must be between 1 and 1638.", "This is not a valid number.", "Courier".
    static constexpr uint32_t SizeRangeMessage = 4365;
    static constexpr uint32_t NotANumberMessage = 4364;
    static constexpr uint32_t ResetFaceName = 25909;

    VFileOptEditorPageModel();

    // Copies the options' eight colours, font, size, tab size and the
    // system-colour switch in; nothing without options.
    void loadFromOptions(const FormulaEditorOptions* options);
    void storeToOptions(FormulaEditorOptions* options) const;

    // `name` when the list holds it exactly, else the list's first face
    // (`name` with an empty list).
    static CString chooseFace(const std::vector<CString>& faces, const CString& name);
    // The faces the page lists: the device's fixed and proportional faces.
    static std::vector<CString> listFaces(FontProvider& provider);

    // The selected element changes: the pickers show its colours (the
    // system's for Text and Text Selection with the system-colour switch).
    void changeElement(int32_t element);
    // A picker chose a colour for the selected element.
    void pickColour(bool foreground, COLORREF colour);
    void setUseWindowsColour(bool use);
    // A size from the size box: 0 when taken, -1 ignored, else the message to show.
    uint32_t setFontSize(int32_t twentieths);
    static bool isValidTabSize(int32_t size) { return size >= MinimumTabSize && size <= MaximumTabSize; }
    // Reset All: the default comment and keyword colours, the system-colour
    // switch, tab size 4, 10 points, and the face "Courier": exactly, or the
    // face the fonts draw "Courier" with when the list has it, else the
    // list's first face. Text and selection colours stay as they are.
    void resetAll(FontProvider& provider, const std::vector<CString>& faces);

    bool checkBoxEnabled() const { return element == TextElement || element == SelectionElement; }
    bool pickersEnabled() const { return !checkBoxEnabled() || !useWindowsColour; }
    // Whole points the sample is drawn at.
    int32_t samplePoints() const { return (fontSize + 10) / 20; }

    COLORREF shownForeground = 0;
    COLORREF shownBackground = 0;
    COLORREF textColour;
    COLORREF backgroundColour;
    COLORREF commentColour = 0x008000;
    COLORREF commentBackground = 0xFFFFFF;
    COLORREF keywordColour = 0xFF0000;
    COLORREF keywordBackground = 0xFFFFFF;
    COLORREF selectionColour;
    COLORREF selectionBackground;
    CString fontName;
    int32_t fontSize = 200;
    int32_t tabSize = 4;
    int32_t element = TextElement;
    uint16_t activated = 0;
    int32_t useWindowsColour = 1;
};
