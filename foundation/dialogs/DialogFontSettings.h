#pragma once
// The font of the designer's dialogs, one setting for the process: a face
// and a point size that a host gives (setDialogFont of the designer report
// interface), the switch that turns dialog font substitution on (once a
// font was given; nothing turns it off again), and the horizontal and
// vertical factors by which built windows (property sheets) scale their
// layout for it. The dialog base of the widget library reads them and
// computes the factors; it installs that computation here, and setFont
// runs it (without one the factors stay as they were, 1 at start). The
// values are unguarded: they are set and read on the interface thread.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DialogFontSettings {
public:
    // Recomputes the factors from the stored face and size.
    using ScaleUpdater = void (*)();

    // The settings, made on first use and never destroyed; none when they cannot be made.
    static DialogFontSettings* getInstance();
    // The settings when they were made, else none; never makes them.
    static DialogFontSettings* existingInstance();
    // Installs the computation of the factors (null: none); returns the one before.
    static ScaleUpdater installScaleUpdater(ScaleUpdater updater);

    // Keeps the face and size (as an unsigned size), turns substitution on
    // and recomputes the scale factors through the installed computation.
    void setFont(const CString& faceName, int16_t pointSize);
    void setScale(double horizontal, double vertical);
    // Back to the start: no face, substitution off, factors 1. The system
    // never calls it (nothing turns substitution off); tests do, to leave
    // the process as they found it.
    void clear();

    const CString& getFaceName() const { return m_faceName; }
    uint16_t getPointSize() const { return m_pointSize; }
    // The substitution switch.
    bool hasFace() const { return m_hasFace; }
    double getHorizontalScale() const { return m_horizontalScale; }
    double getVerticalScale() const { return m_verticalScale; }

private:
    DialogFontSettings() = default;

    CString m_faceName;
    uint16_t m_pointSize = 0;
    bool m_hasFace = false;
    double m_horizontalScale = 1.0;
    double m_verticalScale = 1.0;
};
