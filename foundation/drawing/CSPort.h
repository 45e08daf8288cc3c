#pragma once
// The engine's one drawing surface: a framework device context (screen,
// memory bitmap, printer page or metafile) addressed in twips. A port maps
// twips to the context's own units with a zoom and an origin, measures text
// on its reference port (normally the printer's information context) so the
// screen places characters where the printer will, selects the engine's
// logical fonts with quarter-turn rotation, draws text through the script
// string layer, and runs print jobs.
#include "foundation/containers/CSObjectWithDependencies.h"
#include "foundation/drawing/CSPortMapping.h"
#include "platform/mfc/gdi/CGdiObject.h"

class CDC;
class CString;
class LogicalFont;

class CSPort : public CSObjectWithDependencies {
public:
    // Hint of update: the sender is being destroyed.
    static constexpr int32_t SenderDestroyed = 2;
    // A text length meaning "up to the terminating zero".
    static constexpr uint32_t ToTerminator = 0xFFFFFFFF;

    // No device context; everything zero.
    CSPort();
    // The context is not owned; the mapping is computed from it.
    explicit CSPort(CDC* dc);
    CSPort(CDC* dc, uint16_t zoomNum, uint16_t zoomDen);
    CSPort(CDC* dc, uint16_t zoomNum, uint16_t zoomDen, int32_t originX, int32_t originY);
    // A reference port tells its dependants first; the port leaves its
    // parent and gives its own font up. The context is never deleted.
    ~CSPort() override;
    CSPort(const CSPort&) = delete;
    CSPort& operator=(const CSPort&) = delete;

    // Stores the arguments and computes the mapping from the context's
    // resolution in its current mapping mode. Returns 1.
    int16_t init(CDC* dc, uint16_t zoomNum, uint16_t zoomDen, int32_t originX, int32_t originY);
    int16_t init(CDC* dc);
    int16_t init(CDC* dc, uint16_t zoomNum, uint16_t zoomDen);
    // Measures go to `port` from now on; this port becomes its dependant.
    // Returns 1.
    int16_t setParentPort(CSPort* port);
    void setOrigin(POINT origin);
    void getZoom(uint16_t& num, uint16_t& den) const;
    // Deselects the port's font, leaves the parent and hands the context to
    // the caller, who owns it from now on.
    CDC* detachDC();

    CDC* getDC() const { return m_dc; }
    CSPort* getParentPort() const { return m_parent; }
    const CSPortMapping& getMapping() const { return m_mapping; }
    POINT getOrigin() const { return m_origin; }
    // The reference flag: the port of a printer's information context, which
    // uses each logical font's device font unscaled and measures for itself.
    void setReference(int16_t reference) { m_reference = reference; }
    int16_t isReference() const { return m_reference; }
    LogicalFont* getCurrentFont() const { return m_currentFont; }
    uint16_t getCurrentAngle() const { return m_currentAngle; }

    // The context's state kept and brought back around a drawing that clips
    // or changes attributes. The restored context holds the font it held
    // when saved, so the port forgets the font it chose since: the next
    // selectFont selects again. 0 when there is no context.
    int32_t saveState();
    void restoreState(int32_t saved);

    // Drops the parent link when the parent announces its destruction.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // One coordinate, twips to device units and back (see CSPortMapping).
    int32_t toDeviceX(int32_t x) const { return m_mapping.toDeviceX(x); }
    int32_t toDeviceY(int32_t y) const { return m_mapping.toDeviceY(y); }
    int32_t scaleX(int32_t x) const { return m_mapping.scaleX(x); }
    int32_t scaleY(int32_t y) const { return m_mapping.scaleY(y); }
    int32_t toLogicalX(int32_t x) const { return m_mapping.toLogicalX(x); }
    int32_t toLogicalY(int32_t y) const { return m_mapping.toLogicalY(y); }
    int32_t unscaleX(int32_t x) const { return m_mapping.unscaleX(x); }
    int32_t unscaleY(int32_t y) const { return m_mapping.unscaleY(y); }

    // Points and rectangles; with the pixels flag the context's own
    // logical-to-device conversion is applied after (or undone before) the
    // port's mapping.
    POINT toDevicePoint(POINT point, bool toPixels) const;
    POINT toLogicalPoint(POINT point, bool fromPixels) const;
    RECT mapRect(const RECT& rect, bool toPixels) const;
    RECT unmapRect(const RECT& rect, bool fromPixels) const;
    // Sizes: no origin.
    SIZE scalePoint(SIZE size) const;
    SIZE unscaleSize(SIZE size) const;

    // Drawing; all coordinates in twips.
    BOOL drawRectangle(const RECT& rect);
    BOOL drawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void fillRect(const RECT& rect, CBrush* brush);
    // Both return the previous current position in twips.
    POINT moveTo(int32_t x, int32_t y);
    POINT moveTo(POINT point);
    BOOL lineTo(int32_t x, int32_t y);
    BOOL lineTo(POINT point);
    // The point is rotated first when a rotation is given.
    COLORREF setPixel(int32_t x, int32_t y, COLORREF colour, const CSPortRotation* rotation);

    // Clipping. Results are the context's region complexities.
    int32_t intersectClipRect(const RECT& rect);
    int32_t intersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    BOOL rectVisible(const RECT& rect) const;
    // The clip box in twips; 0 (and rect untouched) when there is none.
    int32_t getClipBox(RECT& rect) const;
    // region in device units; whether a region is selected.
    bool setClipRegion(CRgn* region);
    // The clip box in device pixels as a rectangular region (region must not
    // hold a handle yet); 0 when there is no context or no clip box.
    int16_t getClipRegion(CRgn& region) const;
    // Returns the object selected before; when selection fails the stock
    // black pen is selected and null returned.
    CGdiObject* selectObject(CGdiObject* object);

    // Selects a logical font (null: the device's stock font) turned by 0, 90
    // or 270 degrees; asking for the current font and angle again does
    // nothing. 1 on success; on failure a stock font is selected and the
    // port has no current font. Defined beside the fonts, in
    // foundation/fonts/CSPortFonts.cpp.
    int16_t selectFont(LogicalFont* font, uint16_t angleDegrees);

    // Draws text at (x, y) in twips through the script string layer with
    // the user's digit substitution; rect (may be null) is the opaque and
    // clip rectangle of options, widths (may be null) device widths per
    // character. Characters that may overhang their cell are clipped to rect.
    // 1 on success, and for an empty text.
    int16_t drawText(int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, uint32_t length,
                     const int32_t* widths, UINT textAlign, const CSPortRotation* rotation);
    // As drawText, with the character positions taken from logicalWidths
    // (twips) or, without them, measured on the reference device. A length
    // of ToTerminator draws nothing and returns 0.
    int16_t drawTextPositioned(int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text,
                               uint32_t length, UINT textAlign, const int32_t* logicalWidths,
                               const CSPortRotation* rotation);

    // Measuring on the topmost port of the parent chain, which is made to
    // select this port's font and angle first. Results in twips.
    SIZE getTextExtent(const char16_t* text, uint32_t length);
    SIZE getTextExtent(const CString& text);
    // The number of characters that fit in maxExtent twips, with their
    // extent in fittedExtent (0 when none or all do not fit); -1 on failure.
    int32_t fitText(const char16_t* text, uint32_t length, int32_t maxExtent, int32_t& fittedExtent);
    // positions[0 .. length] (length + 1 entries) receive the position of
    // every character's start and the end, or with asWidths the widths
    // (positions[length] keeps the total); size the whole extent. 0 without
    // a positions buffer.
    int16_t getCharPositions(const char16_t* text, uint32_t length, int32_t unused, int32_t& fit, int32_t* positions,
                             SIZE& size, bool asWidths);

    // Print jobs; each true when the context's call succeeded.
    bool startDoc(LPCWSTR documentName, LPCWSTR outputName);
    // With abort the job is thrown away and the result is 1.
    bool endDoc(bool abort);
    // Both deselect the port's font first, so the next text output
    // reselects it on the fresh page.
    bool startPage();
    bool endPage();

    // The device's page in twips: the physical page, the printable part and
    // its offset. Without a context 1440 x 1440 and (0, 0).
    SIZE getPhysicalSize() const;
    SIZE getPrintableSize() const;
    POINT getPrintableOffset() const;

private:
    void unitsPerInch(int32_t& x, int32_t& y) const;
    // The top of the parent chain, made to select this port's font on the
    // way up.
    CSPort* measuringPort();

    CDC* m_dc = nullptr;
    CSPort* m_parent = nullptr;
    uint16_t m_zoomNum = 0;
    uint16_t m_zoomDen = 0;
    POINT m_origin;
    CSPortMapping m_mapping;
    int16_t m_reference = 0;
    LogicalFont* m_currentFont = nullptr;
    CFont m_ownFont;
    uint16_t m_currentAngle = 0;
};
