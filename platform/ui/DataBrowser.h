// Data browser (list view): columns with a property ID, header text and width; rows
// identified by caller-chosen item IDs (never 0), whose cell text comes from the
// caller's callback; single or multiple selection, remembered in the order the rows
// were selected. Selection changes made in code send no notifications; the user's do
// (UserInput.h).
//
// Rows are shown in the order they were added until the browser is sorted by a column;
// then by that column, ascending or descending, rows that compare equal keeping their
// list order. A column compares its cell texts byte for byte unless the caller gives an
// order of its own (setSortOrder). Row positions (1 is the top row) count shown rows.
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
    // True when row a sorts before row b in column property, ascending.
    using SortLess = std::function<bool(DataBrowserItemID a, DataBrowserItemID b, FourCC property)>;

    DataBrowser() : Control(ControlKind::DataBrowser) {}

    const std::vector<DataBrowserColumn>& columns() const { return columns_; }
    void addColumn(DataBrowserColumn c);
    void removeAllColumns();

    bool multipleSelection() const { return multiple_; }
    void setMultipleSelection(bool m) { multiple_ = m; }

    void setCellText(CellText fn) {
        cellText_ = std::move(fn);
        shownValid_ = false;
        ++revision_;
    }
    // Text of one cell; "" without a callback.
    std::string cellText(DataBrowserItemID item, FourCC property) const;

    const std::vector<DataBrowserItemID>& items() const { return items_; }
    int itemCount() const { return int(items_.size()); }
    bool containsItem(DataBrowserItemID id) const;
    // Appends the IDs not yet present (0 is ignored).
    void addItems(const std::vector<DataBrowserItemID>& ids);
    // Replaces every row by ids (0 and repeats are ignored), in one change; rows that go
    // leave the selection.
    void setItems(const std::vector<DataBrowserItemID>& ids);
    // Removes these rows; an empty list removes all. Removed rows leave the selection.
    void removeItems(const std::vector<DataBrowserItemID>& ids);
    // The caller's data for these rows changed (the front end re-reads their cells).
    void updateItems();
    // Counts the changes of rows, columns, order and cell texts (the callback or the
    // caller's data): a front end redraws the cells when it moved, not at every refresh.
    std::uint64_t revision() const { return revision_; }

    // Selected rows in the order they were selected.
    const std::vector<DataBrowserItemID>& selection() const { return selection_; }
    bool isSelected(DataBrowserItemID id) const;
    // Applies op with ids (unknown rows are ignored; single selection keeps the last).
    void setSelection(const std::vector<DataBrowserItemID>& ids, SelectionOp op = SelectionOp::Assign);

    // Sorting. An empty property (FourCC()) shows the list order.
    FourCC sortProperty() const { return sortProperty_; }
    bool sortDescending() const { return descending_; }
    // False (nothing changed) when property is neither empty nor a column.
    bool setSortProperty(FourCC property, bool descending = false);
    void setSortOrder(SortLess less);
    // The rows in the order shown.
    const std::vector<DataBrowserItemID>& shownItems() const;
    // The row at a shown position (from 1), or 0.
    DataBrowserItemID itemAtPosition(int position) const;
    bool hasColumn(FourCC property) const;

    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    void invalidateOrder();
    void itemsChanged();

    std::vector<DataBrowserColumn> columns_;
    bool multiple_ = false;
    CellText cellText_;
    std::vector<DataBrowserItemID> items_;
    std::vector<DataBrowserItemID> selection_;
    FourCC sortProperty_;
    bool descending_ = false;
    SortLess sortLess_;
    mutable std::vector<DataBrowserItemID> shown_;  // shownItems(), made when first asked for
    mutable bool shownValid_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace ard::ui
