#pragma once
// The font of the designer's dialogs, one setting for the process: a face
// and a point size that a host gives (setDialogFont of the designer report
// interface), and the horizontal and vertical factors by which the
// designer's dialogs scale their layout for it. Every dialog made
// afterwards takes them. A dialog's size follows its font's average
// character width and height, so the factors are those of the given font
// against the designer's own dialog font (8-point "MS Shell Dlg"),
// measured on the display.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DialogFontSettings {
public:
    // The settings, made on first use; none when they cannot be made.
    static DialogFontSettings* getInstance();

    // Keeps the face and size, notes that a face has been given and
    // recomputes the scale factors (1 where the display cannot measure).
    void setFont(const CString& faceName, int16_t pointSize);

    const CString& getFaceName() const { return m_faceName; }
    int16_t getPointSize() const { return m_pointSize; }
    bool hasFace() const { return m_hasFace; }
    double getHorizontalScale() const { return m_horizontalScale; }
    double getVerticalScale() const { return m_verticalScale; }

private:
    void updateScaleFactors();
    static constexpr int16_t DesignerPointSize = 8;

    CString m_faceName;
    int16_t m_pointSize = 0;
    bool m_hasFace = false;
    double m_horizontalScale = 1.0;
    double m_verticalScale = 1.0;
};
