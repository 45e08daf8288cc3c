/*
 * Hosts the visual linking control in a dialog and translates between the report's tables and
 * links and the control's diagram. Creating the dialog makes the control and the callback objects,
 * and initialize then connects them to the data interface. Tables have to be added before the
 * links that join them, because the diagram keeps a link as positions of tables and fields;
 * reading a link back turns those positions into aliases and names again. Button clicks go to the
 * control, which reaches back through the callbacks.
 */
#include "designer/database/VLHostDialog.h"

#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/VLHostCallbacks.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/IQETableKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/OleFont.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VLHostDialog, CSResizeDialog)

namespace {

// The length is passed along, so a null character inside the text does not cut it short.
std::u16string textOf(const CString& text)
{
    return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Where the link's two fields sit in the diagram; false when one is not there.
bool placeLink(const VLEDiagram& diagram, const DBDatabaseField& from, const DBDatabaseField& to, VLELink& link)
{
    // Only the field positions decide the result, so this relies on findField giving a negative
    // position for a table that was not found.
    link.fromTable = diagram.findTable(textOf(from.getTableAlias()));
    link.toTable = diagram.findTable(textOf(to.getTableAlias()));
    link.fromField = diagram.findField(link.fromTable, textOf(from.getName()));
    link.toField = diagram.findField(link.toTable, textOf(to.getName()));
    return link.fromField >= 0 && link.toField >= 0;
}

} // namespace

VLHostDialog::VLHostDialog(CWnd* parent) : CSResizeDialog(TemplateId, parent, FALSE, FALSE)
{
}

VLHostDialog::~VLHostDialog()
{
    // The control lets go of the callbacks first, while this object's members still exist. The
    // window is destroyed here and not left to a base destructor, where this class's message
    // handling would no longer apply.
    if (m_control.m_hWnd)
        (void)m_control.initialize(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool VLHostDialog::create()
{
    // OnInitDialog lets the dialog open even when the control could not be made, so the control's
    // window is tested as well to report that as a failure.
    return Create(TemplateId, m_pParentWnd) && m_control.m_hWnd;
}

BOOL VLHostDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    // The control: from 7 dialog units in at the left to 10 pixels short of
    // Auto-Arrange, from that button's top to 32 dialog units above the bottom.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // These are dialog units, which MapDialogRect scales by the dialog's font. With base units of
    // 8 by 16 pixels, 7 across becomes 7 * 8 / 4 = 14 and 32 down becomes 32 * 16 / 8 = 64.
    RECT units{7, 0, 0, 32};
    ::MapDialogRect(m_hWnd, &units);
    RECT button{0, 0, 0, 0};
    ::GetWindowRect(GetDlgItem(AutoArrangeButton), &button);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
    // The button's rectangle is in client coordinates by now. With the margins 14 and 64, a button
    // at left 400 and top 10, and a client height of 300, the control spans 14 to 390 across and
    // 10 to 236 down.
    const RECT place{units.left, button.top, button.left - 10, client.bottom - units.bottom};
    // On this path the callback pointers stay null. That is why initialize tests the control's
    // window before it uses them.
    if (!m_control.create(m_hWnd, ControlId, place)) {
        (void)MessageBoxW(m_hWnd, u"vle.dll can't be loaded.", nullptr, MB_OK | MB_ICONHAND);
        return TRUE;
    }
    (void)addControl(&m_control, 1.0, 1.0, 0.0, 0.0);
    for (int id : {AutoArrangeButton, AutoLinkGroup, ByNameRadio, ByKeyRadio, LinkButton, ClearLinksButton,
             LinkOptionsButton, DeleteLinkButton, OrderLinksButton, IndexLegendButton})
        (void)addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 0.0);
    // The callback classes have private destructors, so they can be neither deleted directly nor
    // kept as plain members; counted pointers hold them. They have no targets until initialize
    // sets them.
    m_fieldBrowser = ComPtr<VLLMFieldBrowser>::adopt(new VLLMFieldBrowser());
    m_dataCallback = ComPtr<VLLMDataInterface>::adopt(new VLLMDataInterface());
    m_folderOptions = ComPtr<VLLMTovrinOptions>::adopt(new VLLMTovrinOptions());
    m_enabler = ComPtr<VLLMEnabler>::adopt(new VLLMEnabler());
    m_help = ComPtr<VLLMHelp>::adopt(new VLLMHelp());
    // Nothing to act on until the control has tables and links.
    for (int id : {LinkOptionsButton, OrderLinksButton})
        ::EnableWindow(GetDlgItem(id), FALSE);
    // A method set before the window existed could not be shown then, so the radios are brought up
    // to date here.
    showLinkMethod();
    return TRUE;
}

// The callbacks get their targets before the control receives them, so a call during the control's
// own initialization already finds them set. The first failure ends the sequence and is returned,
// with the earlier steps left in place.
HRESULT VLHostDialog::initialize(DBDataInterface* data, int16_t sortFields, int16_t displayChoice)
{
    if (!data || !m_control.m_hWnd)
        return E_FAIL;
    m_data = data;
    m_dataCallback->setDataInterface(data);
    m_fieldBrowser->setHost(this, data);
    m_enabler->setButtons(GetDlgItem(DeleteLinkButton), GetDlgItem(LinkOptionsButton), GetDlgItem(ClearLinksButton),
        GetDlgItem(OrderLinksButton), GetDlgItem(ByNameRadio), GetDlgItem(ByKeyRadio), GetDlgItem(LinkButton));
    m_help->setOwner(m_hWnd);
    if (const HRESULT result = m_control.initialize(m_fieldBrowser.get(), m_dataCallback.get(),
            m_folderOptions.get(), m_enabler.get(), m_help.get(), displayChoice);
        FAILED(result))
        return result;
    // This covers links made in the control; those coming through addLink bring their own
    // comparison and join type.
    m_control.setNewLinkKind(QELinkEqual, QELinkInner);
    if (const HRESULT result = putDialogFont(); FAILED(result))
        return result;
    return m_control.setSortFields(sortFields);
}

HRESULT VLHostDialog::putDialogFont()
{
    // Without font substitution the control keeps the font it has, which counts as success.
    if (!CSDialogFontSettings::substitutionOn())
        return S_OK;
    const CString face = GetDialogFontName();
    // The description only points at the text of face, which must therefore live until the font is
    // created. The weight 400 is the normal one.
    FONTDESC description{sizeof(FONTDESC), const_cast<LPOLESTR>(face.GetString()), {}, 400, 0, FALSE, FALSE, FALSE};
    // A CY counts in ten-thousandths, so 9 points are stored as 90000.
    description.cySize.int64 = static_cast<int64_t>(CSDialogFontSettings::pointSize()) * 10000;
    ComPtr<IFont> font;
    if (const HRESULT result = OleCreateFontIndirect(&description, IID_IFont, reinterpret_cast<void**>(font.out()));
        FAILED(result))
        return result;
    return m_control.putFont(font.get());
}

HRESULT VLHostDialog::addTable(const DBDatabaseTable& table)
{
    DBDatabaseFieldList fields;
    if (table.getFields(fields))
        return E_FAIL;
    VLETable box;
    box.alias = textOf(table.getAlias());
    box.source = textOf(table.getName());
    // The order in which fields are added gives them their positions, by which links refer to them
    // later.
    for (int32_t index = 0; index < fields.getSize(); ++index)
        box.fields.push_back(VLEField{textOf(fields.getField(index)->getName()), fields.getField(index)->getValueType()});
    // The keys have to be read before the box is moved into the control. A table whose keys cannot
    // be read is added all the same.
    readKeys(table, box);
    return m_control.addTable(std::move(box));
}

// Sets the box's connection group and then its keys from the table's engine object; without such
// an object the box stays as it is. The group comes first, so it is set even when the keys cannot
// be read. Both addTable and refreshKeys use this, the latter on a box that may already have keys.
void VLHostDialog::readKeys(const DBDatabaseTable& table, VLETable& box)
{
    IQETable* source = table.get();
    if (!source)
        return;
    // Tables whose connections reach the same database as the same user form a group.
    ComPtr<IQEConnection> connection;
    // A failed call is treated as having no connection, whatever it left in the pointer.
    if (FAILED(source->getConnection(connection.out())))
        connection.reset();
    // Comparing the pointers first also lets null match null, so the tables without a connection
    // share one group.
    const auto found = std::find_if(m_connections.begin(), m_connections.end(), [&](const ComPtr<IQEConnection>& each) {
        VARIANT_BOOL same = VARIANT_FALSE;
        return each.get() == connection.get()
            || (connection && SUCCEEDED(connection->isSameConnection(each.get(), 0, &same)) && same);
    });
    // The group number is the position in m_connections. With two connections known, a third is
    // not found, gets number 2 and is then stored at index 2. The number must be taken before
    // push_back, which can invalidate the iterator.
    box.group = static_cast<int32_t>(found - m_connections.begin());
    if (found == m_connections.end())
        m_connections.push_back(std::move(connection));
    // Keys a source does not tell (one not logged on to yet among them) are
    // none: the diagram shows the table without marks and links it by name.
    ComPtr<IQETableKeys> keys;
    std::vector<QEColumnKey> columns;
    std::vector<QEForeignKey> foreign;
    // All three calls must succeed before the box is changed, so a failure leaves its marks and
    // foreign keys as they were.
    if (FAILED(source->QueryInterface(IID_IQETableKeys, reinterpret_cast<void**>(keys.out())))
        || FAILED(keys->getColumnKeys(columns)) || FAILED(keys->getForeignKeys(foreign))) {
        // Missing keys are an ordinary case, so no error from asking for them may linger and be
        // reported later.
        ClearCurrentError();
        return;
    }
    // Marks from an earlier reading are wiped first, because the loop below sets only the fields
    // that the key columns name.
    for (VLEField& field : box.fields)
        field.keyMark = VLENoKey;
    // A key column that is not among the box's fields is skipped.
    for (const QEColumnKey& column : columns) {
        const int32_t field = VLEDiagram::findField(box, column.column);
        if (field >= 0)
            box.fields[static_cast<size_t>(field)].keyMark = column.mark;
    }
    box.foreignKeys.clear();
    for (QEForeignKey& key : foreign)
        box.foreignKeys.push_back({std::move(key.fromColumn), std::move(key.toTable), std::move(key.toColumn)});
}

// Opens the connections before reading, because a source may not tell its keys until it is logged
// on. Without a data interface nothing happens.
void VLHostDialog::refreshKeys()
{
    if (!m_data)
        return;
    (void)m_dataCallback->openConnections();
    const auto count = static_cast<int32_t>(m_control.diagram().tables().size());
    for (int32_t index = 0; index < count; ++index) {
        // The keys are read into a copy, which is then handed back by its index. A table whose
        // alias the data interface no longer knows keeps its present keys.
        VLETable box = m_control.diagram().tables()[static_cast<size_t>(index)];
        if (const DBDatabaseTable* table = m_data->findTableByAlias(CString(box.alias.c_str()))) {
            readKeys(*table, box);
            (void)m_control.setTableKeys(index, box);
        }
    }
}

HRESULT VLHostDialog::addLink(const DBDatabaseLink& link)
{
    DBDatabaseField from;
    DBDatabaseField to;
    VLELink placed;
    // The two field calls return nonzero on failure. If either fails, or an end of the link is not
    // in the diagram, the control is left unchanged.
    if (link.getFromField(from) || link.getToField(to) || !placeLink(m_control.diagram(), from, to, placed))
        return E_FAIL;
    placed.comparison = link.getOperator();
    placed.joinType = link.getLinkType();
    return m_control.addLink(placed);
}

HRESULT VLHostDialog::getLinkCount(LONG* count) const
{
    return m_control.getLinkCount(count);
}

HRESULT VLHostDialog::getLink(const DBDataInterface& data, LONG index, DBDatabaseField& from, DBDatabaseField& to,
    int32_t& comparison, int32_t& joinType) const
{
    VLELink link;
    if (const HRESULT result = m_control.getLink(index, link); FAILED(result))
        return result;
    // This reverses placeLink: positions in the current diagram lead to alias and field name, and
    // those to the fields of the data interface passed in.
    const std::vector<VLETable>& tables = m_control.diagram().tables();
    const VLETable& fromBox = tables[static_cast<size_t>(link.fromTable)];
    const VLETable& toBox = tables[static_cast<size_t>(link.toTable)];
    const DBDatabaseTable* fromTable = data.findTableByAlias(CString(fromBox.alias.c_str()));
    const DBDatabaseTable* toTable = data.findTableByAlias(CString(toBox.alias.c_str()));
    if (!fromTable || !toTable
        || fromTable->getField(CString(fromBox.fields[static_cast<size_t>(link.fromField)].name.c_str()), from)
        || toTable->getField(CString(toBox.fields[static_cast<size_t>(link.toField)].name.c_str()), to))
        return E_FAIL;
    // These two are written only on success, whereas from may already be filled when looking up
    // the other field fails. The outputs count only with S_OK.
    comparison = link.comparison;
    joinType = link.joinType;
    return S_OK;
}

HRESULT VLHostDialog::getLayout(std::u16string& text) const
{
    return m_control.getLayout(text);
}

HRESULT VLHostDialog::setLayout(std::u16string_view text)
{
    return m_control.setLayout(text);
}

HRESULT VLHostDialog::getStoredValue(int16_t* value) const
{
    return m_control.getStoredValue(value);
}

HRESULT VLHostDialog::setStoredValue(int16_t value)
{
    return m_control.setStoredValue(value);
}

HRESULT VLHostDialog::autoArrange()
{
    return m_control.autoArrange();
}

void VLHostDialog::setLinkMethod(int32_t method)
{
    m_linkMethod = method;
    showLinkMethod();
}

void VLHostDialog::setLinkArguments(LONG byKeyArgument, LONG byNameArgument)
{
    m_byKeyArgument = byKeyArgument;
    m_byNameArgument = byNameArgument;
}

// Each radio is set by itself, because checking one by message does not clear the other. A method
// that is neither by name nor by key leaves both clear.
void VLHostDialog::showLinkMethod()
{
    if (!m_hWnd)
        return;
    ::SendMessageW(GetDlgItem(ByNameRadio), BM_SETCHECK, m_linkMethod == ByName ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(GetDlgItem(ByKeyRadio), BM_SETCHECK, m_linkMethod == ByKey ? BST_CHECKED : BST_UNCHECKED, 0);
}

// With neither radio checked, m_linkMethod keeps its value.
void VLHostDialog::readLinkMethod()
{
    if (::SendMessageW(GetDlgItem(ByNameRadio), BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_linkMethod = ByName;
    else if (::SendMessageW(GetDlgItem(ByKeyRadio), BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_linkMethod = ByKey;
}

// Links by the chosen method. The argument goes in with the stored value and is read again as an
// answer: if it is nonzero after linking by key, the method switches to by name, and the reverse,
// so the next press takes the other way. The control gets a copy, which keeps the stored arguments
// the same for every press.
void VLHostDialog::pressLink()
{
    readLinkMethod();
    if (m_linkMethod == ByKey) {
        // Keys that could not be read when the tables were added may be available now, so they are
        // read again. Linking by name does without this.
        refreshKeys();
        LONG argument = m_byKeyArgument;
        (void)m_control.linkByKey(&argument);
        if (argument)
            m_linkMethod = ByName;
    } else if (m_linkMethod == ByName) {
        LONG argument = m_byNameArgument;
        (void)m_control.linkByName(&argument);
        if (argument)
            m_linkMethod = ByKey;
    }
    showLinkMethod();
}

BOOL VLHostDialog::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED)
        return CSResizeDialog::OnCmdMsg(id, code);
    // A handled button answers TRUE whatever the control returned. Clicks on the two method radios
    // fall through to the base class, as their state is read only when Link is pressed.
    switch (id) {
    case LinkButton:
        pressLink();
        return TRUE;
    case AutoArrangeButton:
        (void)m_control.autoArrange();
        return TRUE;
    case ClearLinksButton:
        (void)m_control.clearLinks(0);
        return TRUE;
    case DeleteLinkButton:
        (void)m_control.deleteLink();
        return TRUE;
    case LinkOptionsButton:
        (void)m_control.showLinkOptions();
        return TRUE;
    case OrderLinksButton:
        (void)m_control.orderLinks();
        return TRUE;
    case IndexLegendButton:
        (void)m_control.showIndexLegend();
        return TRUE;
    default:
        return CSResizeDialog::OnCmdMsg(id, code);
    }
}

BOOL VLHostDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == 0x061A) {
        *result = 1;
        return TRUE;
    }
    if (message == WM_SHOWWINDOW && wParam) {
        // The base class handles the showing first, and only then is the control told, onShow
        // before afterShow. A nonzero wParam means the window is being shown; hiding takes the
        // ordinary way below.
        const BOOL handled = CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
        if (m_control.m_hWnd) {
            (void)m_control.onShow();
            (void)m_control.afterShow();
        }
        return handled;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}
