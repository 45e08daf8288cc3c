#pragma once
// The designer's "NewObject" option group as the font options use it: the
// default font (height in twips) and colour of each kind of new report
// object. The designer keeps the options; it installs a source here that
// fills in what it has stored and a sink that stores what the options page
// saved; without a source every kind starts in the built-in default.
#include "platform/gdi/GdiTypes.h"

#include <array>
#include <cstdint>

class NewObjectOptions {
public:
    // The kinds: 0 "Field", 1 "Text", 2 "SummaryField", 3 "FieldHeading", 4 "GroupNameField", 5 "Chart".
    static constexpr int KindCount = 6;

    // Fills the stored values into the defaults it is given.
    using Source = void (*)(NewObjectOptions& options);
    // Stores the values after the options page saved them.
    using Sink = void (*)(const NewObjectOptions& options);

    // The group, made and loaded on first use; never null once made.
    static NewObjectOptions* getInstance();
    // Installs the source and sink (null: the defaults alone, nothing stored)
    // and forgets the loaded group, so that the next use loads it again.
    static void setStorage(Source source, Sink sink);

    // The option name of a kind ("Field" ...); null above 5.
    static const char16_t* optionName(int kind);
    // The kind's font record, writable in place; null for a kind above 5.
    LOGFONTW* getFont(int kind);
    // The kind's colour; 0 for a kind above 5.
    COLORREF getFontColour(int kind) const;
    // A kind above 5 is ignored.
    void setFontColour(int kind, COLORREF colour);
    // Hands the values to the installed sink.
    void store() const;

private:
    NewObjectOptions();

    std::array<LOGFONTW, KindCount> m_fonts{};
    std::array<COLORREF, KindCount> m_colours{};
};
