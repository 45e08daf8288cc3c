#pragma once
// The child dialog (template 16900) inside the Links page that hosts our
// visual linking control: it hands the control the report's tables and
// links, the callbacks through which the control reaches back (connections,
// the remembered folder, the host's buttons, help), forwards the buttons to
// it, and reads the links, the layout text and the stored value back.
#include "engines/linkingcontrol/VLEControl.h"
#include "platform/com/ComPtr.h"
#include "widgets/resize/CSResizeDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class DBDataInterface;
struct IQEConnection;
class DBDatabaseField;
class DBDatabaseLink;
class DBDatabaseTable;
class VLLMDataInterface;
class VLLMEnabler;
class VLLMFieldBrowser;
class VLLMHelp;
class VLLMTovrinOptions;

class VLHostDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VLHostDialog)
public:
    static constexpr UINT TemplateId = 16900;
    static constexpr int ControlId = 1;
    static constexpr int AutoArrangeButton = 1033;
    static constexpr int AutoLinkGroup = 1039;
    static constexpr int ByNameRadio = 1034;
    static constexpr int ByKeyRadio = 1035;
    static constexpr int LinkButton = 1036;
    static constexpr int OrderLinksButton = 1038;
    static constexpr int ClearLinksButton = 1037;
    static constexpr int DeleteLinkButton = 1041;
    static constexpr int LinkOptionsButton = 1040;
    static constexpr int IndexLegendButton = 18500;
    static constexpr int ByName = 0;
    static constexpr int ByKey = 1;

    explicit VLHostDialog(CWnd* parent);
    ~VLHostDialog() override;

    // The window from template 16900 as a child of the parent; false when
    // it or the control cannot be made.
    bool create();
    // Gives the callbacks their state and hands them to the control; E_FAIL
    // without a data interface.
    HRESULT initialize(DBDataInterface* data, int16_t sortFields, int16_t displayChoice);
    // The table's alias and fields as a box of the diagram, with the marks
    // of its indexed fields and its foreign keys as its source tells them.
    HRESULT addTable(const DBDatabaseTable& table);
    // E_FAIL for a link whose tables or fields the diagram does not hold or
    // cannot read, E_INVALIDARG for one the control refuses.
    HRESULT addLink(const DBDatabaseLink& link);
    HRESULT getLinkCount(LONG* count) const;
    // The fields of link `index` of the control, with its comparison and
    // join, as the report's fields of `data`.
    HRESULT getLink(const DBDataInterface& data, LONG index, DBDatabaseField& from, DBDatabaseField& to,
        int32_t& comparison, int32_t& joinType) const;
    HRESULT getLayout(std::u16string& text) const;
    HRESULT setLayout(std::u16string_view text);
    HRESULT getStoredValue(int16_t* value) const;
    HRESULT setStoredValue(int16_t value);
    HRESULT autoArrange();
    // The link method shown by the By Name / By Key radios.
    void setLinkMethod(int32_t method);
    int32_t getLinkMethod() const { return m_linkMethod; }
    void setLinkArguments(LONG byKeyArgument, LONG byNameArgument);
    // The Link button: links by the method the radios show; a control that
    // fell back switches the radios to the other method.
    void pressLink();

    VLEControl& control() { return m_control; }
    const VLEControl& control() const { return m_control; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The source's keys of `table` on `box`, and its connection's group.
    void readKeys(const DBDatabaseTable& table, VLETable& box);
    // The report's connections opened, and every box given its keys again.
    void refreshKeys();
    // The host's substitute dialog font, when one is set, handed to the control.
    HRESULT putDialogFont();
    void showLinkMethod();
    void readLinkMethod();

    int32_t m_linkMethod = -1;
    VLEControl m_control;
    DBDataInterface* m_data = nullptr;
    ComPtr<VLLMFieldBrowser> m_fieldBrowser;
    ComPtr<VLLMDataInterface> m_dataCallback;
    ComPtr<VLLMTovrinOptions> m_folderOptions;
    ComPtr<VLLMEnabler> m_enabler;
    ComPtr<VLLMHelp> m_help;
    // The connections of the tables handed so far, one per group.
    std::vector<ComPtr<IQEConnection>> m_connections;
    LONG m_byKeyArgument = 1;
    LONG m_byNameArgument = 1;
};
