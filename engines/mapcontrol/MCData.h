#pragma once
// The engine's data: datasets that pull their rows from the host through
// the control's events, bound to the layer whose region names they match;
// field lists; themes over a dataset with their properties, range
// categories and legend; and the candidate layers of a binding.
#include "engines/mapcontrol/MCLayers.h"

#include <string>

namespace mapcontrol {

class MCField : public MCObject {
public:
    MCField(const std::u16string& name, int32_t aggregation, int32_t type);
    int32_t aggregation() const { return static_cast<int32_t>(number(2)); }
    int32_t type() const { return static_cast<int32_t>(number(3)); }
};

class MCFields : public MCObject {
public:
    size_t count() const { return m_items.size(); }
    const std::vector<MCField*>& items() const { return m_items; }

protected:
    ~MCFields() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    std::vector<MCField*> m_items;
};

class MCFindMatch : public MCObject {
public:
    MCFindMatch(const std::u16string& name, int32_t first, int32_t second);
};

class MCFindMatches : public MCObject {
public:
    void add(MCFindMatch* match) { m_items.push_back(match); }

protected:
    ~MCFindMatches() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    std::vector<MCFindMatch*> m_items;
};

class MCThemeProperties;

// A theme's legend; it draws its title (9) and subtitle (10) over the
// theme's ranges, each range's swatch beside the values it takes.
class MCLegend : public MCObject {
public:
    explicit MCLegend(MCThemeProperties* properties);

protected:
    ~MCLegend() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCThemeProperties* m_properties;
    MCStyle* m_styles[4];
};

class MCRangeCategories : public MCObject {
public:
    explicit MCRangeCategories(int32_t count);
    uint32_t colourOf(size_t range) const;
    size_t count() const { return m_items.size(); }

protected:
    ~MCRangeCategories() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    std::vector<MCStyleHolder*> m_items;
};

class MCThemeProperties : public MCObject {
public:
    MCThemeProperties();
    MCRangeCategories* ranges() const { return m_ranges; }
    // The dataset's values the ranges divide, lowest and highest; none
    // before a dataset gives them.
    void setValueRange(double low, double high);
    bool hasValueRange() const { return m_hasValues; }
    double lowValue() const { return m_low; }
    double highValue() const { return m_high; }

protected:
    ~MCThemeProperties() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
    HRESULT put(DISPID member, const VARIANT& value) override;

private:
    MCRangeCategories* m_ranges;
    MCStyle* m_symbolStyle;
    bool m_hasValues = false;
    double m_low = 0;
    double m_high = 0;
};

class MCTheme : public MCObject {
public:
    // Over the dataset's fields (held; none: no fields).
    MCTheme(int16_t type, MCFields* fields);
    MCThemeProperties* properties() const { return m_properties; }
    MCFields* fields() const { return m_fields; }
    MCLegend* legend() const { return m_legend; }

protected:
    ~MCTheme() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCThemeProperties* m_properties;
    MCLegend* m_legend;
    MCFields* m_fields;
};

class MCThemes : public MCObject {
public:
    MCTheme* first() const { return m_items.empty() ? nullptr : m_items.front(); }
    // The range of its dataset's values, which each theme's ranges divide.
    void setValueRange(double low, double high);

protected:
    ~MCThemes() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    std::vector<MCTheme*> m_items;
    bool m_hasValues = false;
    double m_low = 0;
    double m_high = 0;
};

class MCControl;

class MCDataset : public MCObject {
public:
    // Pulls the rows through the control's data-request event and binds to
    // `bindLayer` (empty: the layer that matches the most names).
    // `fields` (held) are the dataset's; none: the name alone.
    MCDataset(MCControl& control, const std::u16string& name, const std::u16string& bindLayer, MCFields* fields);
    MCFields* fields() const { return m_fields; }
    MCLayer* boundLayer() const { return m_layer; }
    const std::vector<std::u16string>& names() const { return m_names; }
    // The value of a row's field (counted from 1; field 1 is the name).
    double valueOf(size_t row, size_t field) const;
    MCThemes* themes() const { return m_themes; }

protected:
    ~MCDataset() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    std::u16string m_name;
    std::vector<std::u16string> m_names;
    std::vector<std::vector<double>> m_values;
    MCLayer* m_layer = nullptr;
    MCThemes* m_themes;
    MCFields* m_fields;
};

class MCDatasets : public MCObject {
public:
    explicit MCDatasets(MCControl& control) : m_control(control) {}
    MCDataset* first() const { return m_items.empty() ? nullptr : m_items.front(); }
    void removeAll();

protected:
    ~MCDatasets() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCControl& m_control;
    std::vector<MCDataset*> m_items;
};

} // namespace mapcontrol
