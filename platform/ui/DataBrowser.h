// Data browser (list view): columns with a property ID, header text and width; rows
// identified by caller-chosen item IDs (never 0), whose cell text comes from the
// caller's callback; single or multiple selection, remembered in the order the rows
// were selected. Selection changes made in code send no notifications; the user's do
// (UserInput.h).
#pragma once
#include <functional>
#include <vector>

#include "platform/core/FourCC.h"
#include "platform/ui/Control.h"

namespace ard::ui {

using DataBrowserItemID = std::uint32_t;

struct DataBrowserColumn {
    FourCC property;
    std::string title;
    int width = 100;
};

enum class SelectionOp { Assign, Add, Remove, Toggle };

class DataBrowser : public Control {
public:
    using CellText = std::function<std::string(DataBrowserItemID item, FourCC property)>;

    DataBrowser() : Control(ControlKind::DataBrowser) {}

    const std::vector<DataBrowserColumn>& columns() const { return columns_; }
    void addColumn(DataBrowserColumn c);
    void removeAllColumns();

    bool multipleSelection() const { return multiple_; }
    void setMultipleSelection(bool m) { multiple_ = m; }

    void setCellText(CellText fn) { cellText_ = std::move(fn); }
    // Text of one cell; "" without a callback.
    std::string cellText(DataBrowserItemID item, FourCC property) const;

    const std::vector<DataBrowserItemID>& items() const { return items_; }
    int itemCount() const { return int(items_.size()); }
    bool containsItem(DataBrowserItemID id) const;
    // Appends the IDs not yet present (0 is ignored).
    void addItems(const std::vector<DataBrowserItemID>& ids);
    // Removes these rows; an empty list removes all. Removed rows leave the selection.
    void removeItems(const std::vector<DataBrowserItemID>& ids);
    // The caller's data for these rows changed (the front end re-reads their cells).
    void updateItems();

    // Selected rows in the order they were selected.
    const std::vector<DataBrowserItemID>& selection() const { return selection_; }
    bool isSelected(DataBrowserItemID id) const;
    // Applies op with ids (unknown rows are ignored; single selection keeps the last).
    void setSelection(const std::vector<DataBrowserItemID>& ids, SelectionOp op = SelectionOp::Assign);

    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    std::vector<DataBrowserColumn> columns_;
    bool multiple_ = false;
    CellText cellText_;
    std::vector<DataBrowserItemID> items_;
    std::vector<DataBrowserItemID> selection_;
};

}  // namespace ard::ui
