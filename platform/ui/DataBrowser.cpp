/*
 * Keeps the rows, columns and selection of a list view and works out the order in which rows are
 * shown. items_ holds the caller's order and is not rearranged by sorting; shownItems() sorts a
 * copy on demand and keeps it until a change of rows, sort settings or cell data marks it stale.
 * Code that affects the order drops the cached copy first and announces the change afterwards, so
 * an observer asking for the shown rows gets fresh ones. The selection is a separate list of IDs,
 * trimmed when rows go.
 */
#include "platform/ui/DataBrowser.h"

#include <algorithm>
#include <unordered_set>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::DataBrowser, [] { return std::make_unique<DataBrowser>(); });

namespace {

// The row IDs present. Rows are mostly numbered from 1 by the caller, so while the largest
// ID is not far above the number of rows a bit per ID stands in for a hash set: a refill of
// thousands of rows then costs no allocation per row.
class ItemSet {
public:
    // The caller must pass the greatest ID it will insert, because insert() indexes bits_ without
    // a bound check. With 10 rows the bit form serves IDs up to 1064; a largest ID of 5000
    // switches to hashing.
    ItemSet(DataBrowserItemID largest, std::size_t rows) {
        if (largest <= 4 * rows + 1024) bits_.assign(std::size_t(largest) + 1, false);
        else hashed_.reserve(rows);
    }
    // False when id was present already.
    bool insert(DataBrowserItemID id) {
        // The bit form has at least one entry, even for a largest ID of 0, so an empty bits_ means
        // the hash form is in use.
        if (bits_.empty()) return hashed_.insert(id).second;
        if (bits_[id]) return false;
        bits_[id] = true;
        return true;
    }
    bool contains(DataBrowserItemID id) const {
        if (bits_.empty()) return hashed_.count(id) != 0;
        // Unlike insert(), this may be asked about an ID above the largest, such as a selected row
        // that a refill drops, hence the bound check.
        return id < bits_.size() && bits_[id];
    }

private:
    std::vector<bool> bits_;
    std::unordered_set<DataBrowserItemID> hashed_;
};

DataBrowserItemID largestOf(const std::vector<DataBrowserItemID>& ids) {
    return ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

}  // namespace

void DataBrowser::invalidateOrder() { shownValid_ = false; }

void DataBrowser::itemsChanged() {
    ++revision_;
    notify(ControlChange::Items);
}

bool DataBrowser::hasColumn(FourCC property) const {
    return std::any_of(columns_.begin(), columns_.end(), [&](const DataBrowserColumn& c) { return c.property == property; });
}

bool DataBrowser::setSortProperty(FourCC property, bool descending) {
    if (property != FourCC() && !hasColumn(property)) return false;
    sortProperty_ = property;
    descending_ = descending;
    invalidateOrder();
    itemsChanged();
    return true;
}

void DataBrowser::setSortOrder(SortLess less) {
    sortLess_ = std::move(less);
    invalidateOrder();
    itemsChanged();
}

// The reference is to a member vector, items_ or shown_, so later edits or sorting change what it
// shows; copy it to keep an order.
const std::vector<DataBrowserItemID>& DataBrowser::shownItems() const {
    if (sortProperty_ == FourCC()) return items_;
    if (shownValid_) return shown_;
    shown_ = items_;
    const FourCC property = sortProperty_;
    if (sortLess_) {
        // Rows the caller added in order cost one pass.
        auto less = [&](DataBrowserItemID a, DataBrowserItemID b) { return sortLess_(a, b, property); };
        auto more = [&](DataBrowserItemID a, DataBrowserItemID b) { return less(b, a); };
        if (descending_ && !std::is_sorted(shown_.begin(), shown_.end(), more))
            std::stable_sort(shown_.begin(), shown_.end(), more);
        else if (!descending_ && !std::is_sorted(shown_.begin(), shown_.end(), less))
            std::stable_sort(shown_.begin(), shown_.end(), less);
    } else {
        // The cell texts once per row, not once per comparison.
        std::vector<std::pair<std::string, DataBrowserItemID>> keyed;
        keyed.reserve(items_.size());
        for (auto id : items_) keyed.emplace_back(cellText(id, property), id);
        auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
        // Descending swaps the arguments instead of reversing an ascending result, which would
        // turn equal rows round. With texts a, b, a for rows 1, 2, 3 the order is 2, 1, 3.
        if (descending_) std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(b, a); });
        else std::stable_sort(keyed.begin(), keyed.end(), less);
        for (std::size_t i = 0; i < keyed.size(); ++i) shown_[i] = keyed[i].second;
    }
    shownValid_ = true;
    return shown_;
}

DataBrowserItemID DataBrowser::itemAtPosition(int position) const {
    const auto& shown = shownItems();
    // 0 can stand for no row because addItems() and setItems() never store it.
    return position >= 1 && std::size_t(position) <= shown.size() ? shown[std::size_t(position - 1)] : 0;
}

void DataBrowser::addColumn(DataBrowserColumn c) {
    columns_.push_back(std::move(c));
    itemsChanged();
}

void DataBrowser::removeAllColumns() {
    columns_.clear();
    sortProperty_ = FourCC();
    invalidateOrder();
    itemsChanged();
}

std::string DataBrowser::cellText(DataBrowserItemID item, FourCC property) const {
    return cellText_ ? cellText_(item, property) : std::string();
}

bool DataBrowser::containsItem(DataBrowserItemID id) const {
    return std::find(items_.begin(), items_.end(), id) != items_.end();
}

bool DataBrowser::isSelected(DataBrowserItemID id) const {
    return std::find(selection_.begin(), selection_.end(), id) != selection_.end();
}

void DataBrowser::addItems(const std::vector<DataBrowserItemID>& ids) {
    // One set of the rows held, so that filling a long list stays linear.
    ItemSet held(std::max(largestOf(items_), largestOf(ids)), items_.size() + ids.size());
    for (auto id : items_) held.insert(id);
    items_.reserve(items_.size() + ids.size());
    for (auto id : ids)
        if (id != 0 && held.insert(id)) items_.push_back(id);
    invalidateOrder();
    itemsChanged();
}

void DataBrowser::setItems(const std::vector<DataBrowserItemID>& ids) {
    // Built from the new rows alone, so after the refill it also tells which selected rows
    // survive.
    ItemSet held(largestOf(ids), ids.size());
    items_.clear();
    items_.reserve(ids.size());
    for (auto id : ids)
        if (id != 0 && held.insert(id)) items_.push_back(id);
    const std::size_t selected = selection_.size();
    std::erase_if(selection_, [&](DataBrowserItemID id) { return !held.contains(id); });
    invalidateOrder();
    itemsChanged();
    // Erasing can only shrink the selection, so comparing sizes is enough to detect a change.
    if (selection_.size() != selected) notify(ControlChange::Selection);
}

void DataBrowser::removeItems(const std::vector<DataBrowserItemID>& ids) {
    // A caller whose computed list may come out empty has to check first, since that clears the
    // whole browser.
    if (ids.empty()) {
        items_.clear();
        selection_.clear();
    } else {
        for (auto id : ids) {
            std::erase(items_, id);
            std::erase(selection_, id);
        }
    }
    invalidateOrder();
    itemsChanged();
    notify(ControlChange::Selection);
}

void DataBrowser::updateItems() {
    invalidateOrder();
    itemsChanged();
}

void DataBrowser::setSelection(const std::vector<DataBrowserItemID>& ids, SelectionOp op) {
    if (op == SelectionOp::Assign) selection_.clear();
    for (auto id : ids) {
        if (!containsItem(id)) continue;
        bool selected = isSelected(id);
        bool add = op == SelectionOp::Assign || op == SelectionOp::Add || (op == SelectionOp::Toggle && !selected);
        if (add && !selected) {
            // This runs for each ID, so assigning 3 and 5 in single mode selects 3, drops it and
            // ends with 5.
            if (!multiple_) selection_.clear();
            selection_.push_back(id);
        } else if (!add && selected) {
            std::erase(selection_, id);
        }
    }
    notify(ControlChange::Selection);
}

bool DataBrowser::configure(const InterfaceNode& node, std::string& error) {
    if (!readBool(node, "multipleSelection", multiple_, error)) return false;
    for (const auto& child : node.children) {
        if (child.tag != "column") continue;
        DataBrowserColumn col;
        const std::string* prop = child.attr("property");
        if (!prop || !FourCC::parse(*prop, col.property)) {
            error = "line " + std::to_string(child.line) + ": a column needs a four-character property";
            return false;
        }
        readText(child, "title", col.title);
        std::string err;
        if (!readInt(child, "width", col.width, err)) {
            error = "line " + std::to_string(child.line) + ": " + err;
            return false;
        }
        // Columns are added as they are read, so those before a rejected one remain when false is
        // returned.
        columns_.push_back(std::move(col));
    }
    return true;
}

}  // namespace ard::ui
