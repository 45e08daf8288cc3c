#pragma once
// Thin typed wrappers over the map engine's objects: each member makes one
// automation call with the member number, access kind and types of the
// dispatch table (MapXDispatchTable.h) and converts the result. An object
// wrapper holds a dispatch pointer (none: every call does nothing and a get
// gives zero, false, an empty text or an empty wrapper) and whether it
// releases it; copies share the object with a reference added. A call the
// object fails raises MapXException.
#include "platform/com/IDispatch.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <initializer_list>

class MapXException {
public:
    explicit MapXException(HRESULT code) : m_code(code) {}
    HRESULT code() const { return m_code; }

private:
    HRESULT m_code;
};

// An optional argument left out: VT_ERROR with DISP_E_PARAMNOTFOUND.
VARIANT MapXMissing();
VARIANT MapXNumber(VARTYPE type, double value);
VARIANT MapXText(const CString& text);
// A drawing surface handed to the engine: a 64-bit integer (handles here are
// 64 bits wide).
VARIANT MapXHandle(int64_t handle);
VARIANT MapXObject(IDispatch* object);

class MapXDispatch {
public:
    MapXDispatch() = default;
    // Takes over the reference.
    explicit MapXDispatch(IDispatch* object, bool autoRelease = true) : m_object(object), m_autoRelease(autoRelease) {}
    MapXDispatch(const MapXDispatch& other);
    MapXDispatch& operator=(const MapXDispatch& other);
    ~MapXDispatch();

    IDispatch* dispatch() const { return m_object; }
    bool empty() const { return m_object == nullptr; }
    // Attaches a returned pointer (its reference is taken over).
    void attach(IDispatch* object, bool autoRelease = true);
    void release();
    // A new object of the class the bridge makes itself; false when the
    // engine has no such class.
    bool createDispatch(const CLSID& classId);

    // One call; `result` receives what the object answered (VT_EMPTY for an
    // empty wrapper). The arguments are in call order and are cleared.
    void invoke(DISPID member, WORD kind, VARIANT* result, std::initializer_list<VARIANT> arguments) const;
    double getNumber(DISPID member) const;
    bool getFlag(DISPID member) const { return getNumber(member) != 0; }
    CString getText(DISPID member) const;
    // The object a get answers, with its reference taken over.
    IDispatch* getObject(DISPID member) const;
    void putNumber(DISPID member, VARTYPE type, double value) const;
    void putText(DISPID member, const CString& text) const;
    void putObject(DISPID member, IDispatch* object) const;
    // A method's object result (taken over), or none.
    IDispatch* callForObject(DISPID member, std::initializer_list<VARIANT> arguments) const;
    double callForNumber(DISPID member, std::initializer_list<VARIANT> arguments) const;

private:
    IDispatch* m_object = nullptr;
    bool m_autoRelease = true;
};

#define LUMORA_MAPX_WRAPPER(Name)                                                                                      \
    class Name : public MapXDispatch {                                                                                 \
    public:                                                                                                            \
        using MapXDispatch::MapXDispatch;

class CMapXRectangle;
class CMapXStyle;
class CMapXFeatures;
class CMapXFeature;

LUMORA_MAPX_WRAPPER(COleFont)
    CString GetName() const { return getText(0); }
    void SetName(const CString& name) const { putText(0, name); }
    // Points; the font holds currency (16 points is 160000).
    double GetSize() const { return getNumber(2); }
    void SetSize(double points) const { putNumber(2, VT_CY, points); }
    bool GetBold() const { return getFlag(3); }
    void SetBold(bool on) const { putNumber(3, VT_BOOL, on); }
    void SetItalic(bool on) const { putNumber(4, VT_BOOL, on); }
    void SetUnderline(bool on) const { putNumber(5, VT_BOOL, on); }
    void SetStrikethrough(bool on) const { putNumber(6, VT_BOOL, on); }
    int16_t GetWeight() const { return static_cast<int16_t>(getNumber(7)); }
    void SetWeight(int16_t weight) const { putNumber(7, VT_I2, weight); }
    void SetCharset(int16_t charset) const { putNumber(8, VT_I2, charset); }
};

LUMORA_MAPX_WRAPPER(CMapXStyle)
    COleFont GetTextFont() const { return COleFont(getObject(11)); }
    COleFont GetSymbolFont() const { return COleFont(getObject(12)); }
    void SetRegionColor(uint32_t colour) const { putNumber(5, VT_I4, colour); }
    // A symbol setting by its member number (1, 15, 16, 17, 19, 20, 33 to 36,
    // 38, 40) with the table's type.
    double GetSymbolSetting(DISPID member) const { return getNumber(member); }
    void SetSymbolSetting(DISPID member, double value) const;
    CString GetSymbolText() const { return getText(36); }
    void SetSymbolText(const CString& text) const { putText(36, text); }
};

LUMORA_MAPX_WRAPPER(CMapXTitle)
    CMapXStyle GetTextStyle() const { return CMapXStyle(getObject(2)); }
};

LUMORA_MAPX_WRAPPER(CMapXLabelProperties)
    CMapXStyle GetStyle() const { return CMapXStyle(getObject(1)); }
    bool GetFlag(DISPID member) const { return getFlag(member); }
    void SetFlag(DISPID member, bool on) const { putNumber(member, VT_BOOL, on); }
    double GetNumber(DISPID member) const { return getNumber(member); }
    void SetNumber(DISPID member, double value) const { putNumber(member, VT_R8, value); }
    int16_t GetShort() const { return static_cast<int16_t>(getNumber(12)); }
    void SetShort(int16_t value) const { putNumber(12, VT_I2, value); }
};

LUMORA_MAPX_WRAPPER(CMapXRectangle)
    double GetXMin() const { return getNumber(1); }
    double GetYMin() const { return getNumber(2); }
    double GetXMax() const { return getNumber(3); }
    double GetYMax() const { return getNumber(4); }
    double GetWidth() const { return getNumber(5); }
    double GetHeight() const { return getNumber(6); }
    void Set(double x1, double y1, double x2, double y2) const
    {
        invoke(7, DISPATCH_METHOD, nullptr,
            {MapXNumber(VT_R8, x1), MapXNumber(VT_R8, y1), MapXNumber(VT_R8, x2), MapXNumber(VT_R8, y2)});
    }
};

LUMORA_MAPX_WRAPPER(CMapXPoint)
    void Set(double x, double y) const { invoke(3, DISPATCH_METHOD, nullptr, {MapXNumber(VT_R8, x), MapXNumber(VT_R8, y)}); }
};

LUMORA_MAPX_WRAPPER(CMapXFeature)
    int32_t GetFeatureID() const { return static_cast<int32_t>(getNumber(1)); }
    CString GetKeyValue() const { return getText(17); }
    void SetKeyValue(const CString& key) const { putText(17, key); }
};

LUMORA_MAPX_WRAPPER(CMapXFeatures)
    int32_t GetCount() const { return static_cast<int32_t>(getNumber(1)); }
    CMapXFeature Item(int32_t index) const { return CMapXFeature(callForObject(2, {MapXNumber(VT_I4, index)})); }
    void Add(const CMapXFeature& feature) const { invoke(4, DISPATCH_METHOD, nullptr, {MapXObject(feature.dispatch())}); }
    void AddByID(int32_t number) const { invoke(9, DISPATCH_METHOD, nullptr, {MapXNumber(VT_I4, number)}); }
    CMapXRectangle GetBounds() const { return CMapXRectangle(getObject(8)); }
};

LUMORA_MAPX_WRAPPER(CMapXFeatureFactory)
    CMapXFeature CombineFeatures(const CMapXFeatures& source) const
    {
        return CMapXFeature(callForObject(2, {MapXObject(source.dispatch()), MapXMissing()}));
    }
};

LUMORA_MAPX_WRAPPER(CMapXLayer)
    // A flag of 2, 3, 6, 7 or 8.
    bool GetFlag(DISPID member) const { return getFlag(member); }
    void SetFlag(DISPID member, bool on) const { putNumber(member, VT_BOOL, on); }
    CMapXStyle GetStyle() const { return CMapXStyle(getObject(9)); }
    void SetStyle(const CMapXStyle& style) const { putObject(9, style.dispatch()); }
    // A value of 10 or 11.
    double GetValue(DISPID member) const { return getNumber(member); }
    void SetValue(DISPID member, double value) const { putNumber(member, VT_R8, value); }
    int16_t GetType() const { return static_cast<int16_t>(getNumber(13)); }
    int16_t GetSecondKind() const { return static_cast<int16_t>(getNumber(15)); }
    CString GetName() const { return getText(1); }
    CString GetFilespec() const { return getText(4); }
    CMapXLabelProperties GetLabelProperties() const { return CMapXLabelProperties(getObject(5)); }
    CMapXRectangle GetBounds() const { return CMapXRectangle(getObject(32)); }
    CMapXFeature AddFeature(const CMapXFeature& feature) const
    {
        return CMapXFeature(callForObject(21, {MapXObject(feature.dispatch())}));
    }
    CMapXFeatures AllFeatures() const { return CMapXFeatures(callForObject(26, {})); }
    CMapXFeatures NoFeatures() const { return CMapXFeatures(callForObject(27, {})); }
    CMapXFeatures SearchAtPoint(const MapXDispatch& point) const
    {
        return CMapXFeatures(callForObject(29, {MapXObject(point.dispatch())}));
    }
};

LUMORA_MAPX_WRAPPER(CMapXLayers)
    int32_t GetCount() const { return static_cast<int32_t>(getNumber(1)); }
    // `position` 0: left out.
    CMapXLayer Add(const CString& file, int32_t position) const
    {
        return CMapXLayer(callForObject(4, {MapXText(file), position ? MapXNumber(VT_I4, position) : MapXMissing()}));
    }
    CMapXLayer Item(int32_t index) const { return CMapXLayer(callForObject(6, {MapXNumber(VT_I4, index)})); }
    void Remove(int32_t index) const { invoke(7, DISPATCH_METHOD, nullptr, {MapXNumber(VT_I4, index)}); }
    CMapXLayer CreateLayer(const CString& name) const
    {
        return CMapXLayer(callForObject(10, {MapXText(name), MapXMissing(), MapXMissing(), MapXMissing(), MapXMissing()}));
    }
    void RemoveAll() const { invoke(14, DISPATCH_METHOD, nullptr, {}); }
};

LUMORA_MAPX_WRAPPER(CMapXField)
};

LUMORA_MAPX_WRAPPER(CMapXFields)
    int32_t GetCount() const { return static_cast<int32_t>(getNumber(1)); }
    // `type` below 0: left out.
    CMapXField Add(const CString& source, const CString& name, int32_t aggregation, int32_t type) const
    {
        return CMapXField(callForObject(2, {MapXText(source), MapXText(name), MapXNumber(VT_I4, aggregation),
                                              type < 0 ? MapXMissing() : MapXNumber(VT_I4, type)}));
    }
};

LUMORA_MAPX_WRAPPER(CMapXRangeCategory)
    CMapXStyle GetStyle() const { return CMapXStyle(getObject(4)); }
};

LUMORA_MAPX_WRAPPER(CMapXRangeCategories)
    CMapXRangeCategory Item(int32_t index) const
    {
        return CMapXRangeCategory(callForObject(2, {MapXNumber(VT_I4, index)}));
    }
};

LUMORA_MAPX_WRAPPER(CMapXLegend)
    void SetCompact(bool on) const { putNumber(1, VT_BOOL, on); }
    void SetVisible(bool on) const { putNumber(2, VT_BOOL, on); }
    void SetTitle(const CString& text) const { putText(9, text); }
    void SetSubTitle(const CString& text) const { putText(10, text); }
    double GetWidth() const { return getNumber(14); }
    double GetHeight() const { return getNumber(15); }
    void SetShowEmptyRanges(bool on) const { putNumber(17, VT_BOOL, on); }
    // A text style of 3 to 6.
    CMapXStyle GetTextStyle(DISPID member) const { return CMapXStyle(getObject(member)); }
    bool ShowDialog() const { return callForNumber(16, {MapXMissing(), MapXMissing()}) != 0; }
    // Into the device context at (x, y), width by height in its logical units.
    void PrintLegend(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) const;
};

LUMORA_MAPX_WRAPPER(CMapXThemeProperties)
    void SetDistMethod(int16_t method) const { putNumber(1, VT_I2, method); }
    int16_t GetNumRanges() const { return static_cast<int16_t>(getNumber(2)); }
    void SetNumRanges(int16_t count) const { putNumber(2, VT_I2, count); }
    void SetDotSize(int16_t size) const { putNumber(5, VT_I2, size); }
    void SetGraduated(bool on) const { putNumber(6, VT_BOOL, on); }
    // A symbol size of 11 or 12.
    double GetSize(DISPID member) const { return getNumber(member); }
    void SetSize(DISPID member, double size) const { putNumber(member, VT_R8, size); }
    void SetRangeSetting(int16_t value) const { putNumber(14, VT_I2, value); }
    void SetAllowEmptyRanges(bool on) const { putNumber(15, VT_BOOL, on); }
    CMapXRangeCategories GetRangeCategories() const { return CMapXRangeCategories(getObject(3)); }
    CMapXStyle GetSymbolStyle() const { return CMapXStyle(getObject(13)); }
};

LUMORA_MAPX_WRAPPER(CMapXTheme)
    int16_t GetType() const { return static_cast<int16_t>(getNumber(2)); }
    CMapXLegend GetLegend() const { return CMapXLegend(getObject(4)); }
    CMapXThemeProperties GetProperties() const { return CMapXThemeProperties(getObject(7)); }
    bool ThemeDlg() const { return callForNumber(8, {MapXMissing(), MapXMissing()}) != 0; }
};

LUMORA_MAPX_WRAPPER(CMapXThemes)
    // The theme's pointer, to be attached to a CMapXTheme.
    IDispatch* Add(int16_t type, const MapXDispatch& fields) const
    {
        return callForObject(2, {MapXNumber(VT_I2, type), MapXObject(fields.dispatch()), MapXMissing(), MapXMissing()});
    }
    IDispatch* Item(int32_t index) const { return callForObject(3, {MapXNumber(VT_I4, index)}); }
    void RemoveAll() const { invoke(5, DISPATCH_METHOD, nullptr, {}); }
};

LUMORA_MAPX_WRAPPER(CMapXDataset)
    int32_t GetRowCount() const { return static_cast<int32_t>(getNumber(2)); }
    // The value of a row's field (both from 1); the caller clears it.
    VARIANT GetValue(int32_t row, int32_t field) const;
    // The value of the row of a feature (empty when no row names it).
    VARIANT GetFeatureValue(const CMapXFeature& feature, int32_t field) const;
    CMapXFields GetFields() const { return CMapXFields(getObject(3)); }
    CMapXThemes GetThemes() const { return CMapXThemes(getObject(4)); }
    CMapXLayer GetLayer() const { return CMapXLayer(getObject(7)); }
};

LUMORA_MAPX_WRAPPER(CMapXDatasets)
    int32_t GetCount() const { return static_cast<int32_t>(getNumber(1)); }
    // The type, then seven arguments as the caller gives them.
    CMapXDataset Add(int32_t type, VARIANT source, VARIANT name, VARIANT geoField, VARIANT bindLayer, VARIANT fields,
        VARIANT dynamic, VARIANT last) const
    {
        return CMapXDataset(
            callForObject(2, {MapXNumber(VT_I4, type), source, name, geoField, bindLayer, fields, dynamic, last}));
    }
    void RemoveAll() const { invoke(6, DISPATCH_METHOD, nullptr, {}); }
};

LUMORA_MAPX_WRAPPER(CMapXDatum)
    int16_t GetEllipsoid() const { return static_cast<int16_t>(getNumber(1)); }
    // Parameter 1 to 8.
    double GetParameter(int32_t n) const { return getNumber(1 + n); }
    void Set(int16_t ellipsoid, const double (&parameters)[8]) const;
};

LUMORA_MAPX_WRAPPER(CMapXAffineTransform)
    int16_t GetUnits() const { return static_cast<int16_t>(getNumber(1)); }
    // Coefficient 1 to 6.
    double GetCoefficient(int32_t n) const { return getNumber(1 + n); }
    void Set(int16_t units, const double (&coefficients)[6]) const;
};

LUMORA_MAPX_WRAPPER(CMapXCoordSys)
    int16_t GetType() const { return static_cast<int16_t>(getNumber(1)); }
    int16_t GetUnits() const { return static_cast<int16_t>(getNumber(3)); }
    // Parameter 1 to 9 (DISPIDs 5 to 13).
    double GetParameter(int32_t n) const { return getNumber(4 + n); }
    CMapXDatum GetDatum() const { return CMapXDatum(getObject(2)); }
    CMapXRectangle GetBounds() const { return CMapXRectangle(getObject(4)); }
    CMapXAffineTransform GetAffineTransform() const { return CMapXAffineTransform(getObject(14)); }
    // Type, datum, units, the nine parameters, bounds and transform; a
    // missing argument is VT_ERROR DISP_E_PARAMNOTFOUND.
    void Set(int16_t type, VARIANT datum, VARIANT units, const VARIANT (&parameters)[9], VARIANT bounds,
        VARIANT transform) const;
    bool PickCoordSys() const { return callForNumber(16, {MapXMissing(), MapXMissing()}) != 0; }
};

LUMORA_MAPX_WRAPPER(CMapXFindMatch)
    CString GetName() const { return getText(1); }
    int32_t GetScore() const { return static_cast<int32_t>(getNumber(2)); }
    int32_t GetSecondScore() const { return static_cast<int32_t>(getNumber(3)); }
};

LUMORA_MAPX_WRAPPER(CMapXFindMatches)
    CMapXFindMatch Item(int32_t index) const { return CMapXFindMatch(callForObject(2, {MapXNumber(VT_I4, index)})); }
};

#undef LUMORA_MAPX_WRAPPER

// The control itself: made with `Create`, which makes the engine's control
// (its class identifier, no saved state) in a view of the given size.
// Before that every member does nothing.
class CMapX : public MapXDispatch {
public:
    // 0, or 14594 when the engine makes no control.
    [[nodiscard]] uint32_t Create(int32_t width, int32_t height);
    // Moves the control's view to that size, without repainting.
    void MoveWindow(int32_t width, int32_t height) const;
    // Hands the control's events to `sink` (DISPIDs 4, 5 and 14).
    void AdviseEvents(IDispatch* sink) const;

    CMapXLayers GetLayers() const { return CMapXLayers(getObject(5)); }
    double GetZoom() const { return getNumber(7); }
    void SetZoom(double zoom) const { putNumber(7, VT_R8, zoom); }
    double GetCenterX() const { return getNumber(8); }
    void SetCenterX(double x) const { putNumber(8, VT_R8, x); }
    double GetCenterY() const { return getNumber(9); }
    void SetCenterY(double y) const { putNumber(9, VT_R8, y); }
    void SetGeoSet(const CString& geoset) const { putText(10, geoset); }
    void SetMode(int32_t mode) const { putNumber(20, VT_I4, mode); }
    CMapXDatasets GetDatasets() const { return CMapXDatasets(getObject(22)); }
    CMapXTitle GetTitle() const { return CMapXTitle(getObject(23)); }
    void SetTitleText(const CString& text) const { putText(24, text); }
    void SetBounds(const CMapXRectangle& bounds) const { putObject(29, bounds.dispatch()); }
    CMapXCoordSys GetDisplayCoordSys() const { return CMapXCoordSys(getObject(30)); }
    void SetDisplayCoordSys(const CMapXCoordSys& system) const { putObject(30, system.dispatch()); }
    void SetNumericCoordSys(const CMapXCoordSys& system) const { putObject(31, system.dispatch()); }
    CMapXFeatureFactory GetFeatureFactory() const { return CMapXFeatureFactory(getObject(49)); }
    void SetMatchThreshold(int16_t value) const { putNumber(57, VT_I2, value); }
    void SetRedrawFlag(bool on) const { putNumber(58, VT_BOOL, on); }
    void SetBackColor(uint32_t colour) const { putNumber(-501, VT_I4, colour); }
    // Direction 1: screen to map; 2: map to screen.
    void ConvertCoord(float& screenX, float& screenY, double& mapX, double& mapY, int16_t direction) const;
    void ZoomTo(double zoom, double x, double y) const
    {
        invoke(35, DISPATCH_METHOD, nullptr, {MapXNumber(VT_R8, zoom), MapXNumber(VT_R8, x), MapXNumber(VT_R8, y)});
    }
    // Into the device context at (x, y), width by height in its logical units.
    void PrintMap(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) const;
};
