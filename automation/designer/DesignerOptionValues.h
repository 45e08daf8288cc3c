#pragma once
// The values of the designer's options that the designer report interface
// reads and sets: the three start options of the report view group, the
// saved-data option that allows dummy data, and the current data object in
// which the designer members leave a host's data object for the experts.
// One set for the process, touched only under the automation mutex;
// writing the options to the registry is the designer's business.
#include "platform/com/IDispatch.h"

#include <array>
#include <cstdint>

class DesignerOptionValues {
public:
    // The start options, in their order: add a viewer, set the viewer as
    // start page, prompt to add a viewer ("AddViewer",
    // "SetViewerStartupPage", "PromptToAddViewer").
    static constexpr int AddViewerOption = 0;
    static constexpr int SetViewerStartPageOption = 1;
    static constexpr int PromptToAddViewerOption = 2;

    static DesignerOptionValues& getInstance();

    int16_t getStartOption(int option) const { return m_startOptions[option]; }
    void setStartOption(int option, int16_t value) { m_startOptions[option] = value; }

    // Whether dummy data may be used while the data sources hold saved data.
    bool allowsDummyDataWithSavedData() const { return m_dummyDataWithSavedData != 0; }
    void setDummyDataWithSavedData(bool allowed) { m_dummyDataWithSavedData = allowed ? 1 : 0; }

    // Held with a reference, dropped when another object (or null) takes
    // its place; the end of the process drops none, since the host's object
    // may be gone by then.
    IDispatch* getCurrentDataObject() const { return m_currentDataObject; }
    void setCurrentDataObject(IDispatch* object);

private:
    std::array<int16_t, 3> m_startOptions{};
    uint16_t m_dummyDataWithSavedData = 0;
    IDispatch* m_currentDataObject = nullptr;
};
