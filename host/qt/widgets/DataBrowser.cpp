// Data browsers: a table model over the browser's shown rows, in a tree view. Cells are
// read from the model when Qt draws them, so a refill of thousands of rows costs one
// model reset; selecting, double-clicking rows and clicking column headers go through
// the model.
#include "host/qt/widgets/Widgets.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

namespace {

// The rows and columns last taken from the browser; cell texts come from it when shown.
class BrowserModel : public QAbstractTableModel {
public:
    BrowserModel(ui::DataBrowser& browser, QObject* parent) : QAbstractTableModel(parent), browser_(browser) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || std::size_t(index.row()) >= rows_.size() ||
            std::size_t(index.column()) >= columns_.size())
            return {};
        return q(browser_.cellText(rows_[std::size_t(index.row())], columns_[std::size_t(index.column())].property));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || std::size_t(section) >= columns_.size())
            return {};
        return q(columns_[std::size_t(section)].title);
    }

    ui::DataBrowserItemID row(int r) const { return r >= 0 && std::size_t(r) < rows_.size() ? rows_[std::size_t(r)] : 0; }
    const std::vector<ui::DataBrowserItemID>& rows() const { return rows_; }
    FourCC property(int column) const {
        return column >= 0 && std::size_t(column) < columns_.size() ? columns_[std::size_t(column)].property : FourCC();
    }

    // Takes the browser's rows and columns: a reset when they differ, else the cells are
    // drawn again when the browser changed since (their texts may have). A refresh for
    // another reason draws nothing. True when the columns changed.
    bool take() {
        const auto& shown = browser_.shownItems();
        const auto& columns = browser_.columns();
        bool sameColumns = columns.size() == columns_.size();
        for (std::size_t i = 0; sameColumns && i < columns.size(); ++i)
            sameColumns = columns[i].property == columns_[i].property && columns[i].title == columns_[i].title;
        const bool changed = !taken_ || browser_.revision() != revision_;
        taken_ = true;
        revision_ = browser_.revision();
        if (sameColumns && shown == rows_) {
            if (changed && !rows_.empty() && !columns_.empty())
                emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(columns_.size()) - 1), {Qt::DisplayRole});
            return false;
        }
        beginResetModel();
        rows_ = shown;
        if (!sameColumns) columns_ = columns;
        endResetModel();
        return !sameColumns;
    }

private:
    ui::DataBrowser& browser_;
    std::vector<ui::DataBrowserItemID> rows_;
    std::vector<ui::DataBrowserColumn> columns_;
    bool taken_ = false;
    std::uint64_t revision_ = 0;
};

BrowserModel* modelOf(QTreeView* view) { return static_cast<BrowserModel*>(view->model()); }

}  // namespace

QWidget* createDataBrowser(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
    auto* view = new QTreeView(parent);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* model = new BrowserModel(*browser, view);
    view->setModel(model);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(true);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [view, model, browser, &c, &host] {
        if (host.refreshing()) return;
        // The rows already selected keep their order; new ones follow in the view's order.
        std::vector<ui::DataBrowserItemID> picked;
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) picked.push_back(model->row(index.row()));
        std::vector<ui::DataBrowserItemID> pickedSorted = picked, keptSorted;
        std::sort(pickedSorted.begin(), pickedSorted.end());
        std::vector<ui::DataBrowserItemID> rows;
        for (auto id : browser->selection())
            if (std::binary_search(pickedSorted.begin(), pickedSorted.end(), id)) rows.push_back(id);
        keptSorted = rows;
        std::sort(keptSorted.begin(), keptSorted.end());
        for (auto id : picked)
            if (!std::binary_search(keptSorted.begin(), keptSorted.end(), id)) rows.push_back(id);
        host.userInput(c, [browser, rows] { ui::selectRows(*browser, rows); });
    });
    QObject::connect(view, &QTreeView::doubleClicked, view, [model, browser, &c, &host](const QModelIndex& index) {
        ui::DataBrowserItemID row = index.isValid() ? model->row(index.row()) : 0;
        host.userInput(c, [browser, row] { ui::doubleClickRow(*browser, row); });
    });
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [model, browser, &c, &host](int section) {
        if (host.refreshing()) return;
        FourCC property = model->property(section);
        host.userInput(c, [browser, property] { ui::clickColumnHeader(*browser, property); });
    });
    return view;
}

void refreshDataBrowser(ui::Control& c, QWidget* w) {
    auto* view = static_cast<QTreeView*>(w);
    auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
    if (!browser) return;
    BrowserModel* model = modelOf(view);
    const QSignalBlocker blockSelection(view->selectionModel());
    const QSignalBlocker blockHeader(view->header());
    if (model->take()) {
        const auto& columns = browser->columns();
        view->header()->setVisible(!columns.empty());
        // Columns laid out to fill the browser's frame would overrun the view by its border
        // and scroll bar, showing a horizontal scroll bar for a few pixels: there the last
        // column takes the room that is left.
        int total = 0;
        for (const auto& column : columns) total += column.width;
        const bool fits = !columns.empty() && total <= c.frame().width();
        view->header()->setStretchLastSection(false);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const bool stretch = fits && i + 1 == columns.size();
            view->header()->setSectionResizeMode(int(i), stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
            if (!stretch) view->setColumnWidth(int(i), columns[i].width);
        }
    }
    view->setSelectionMode(browser->multipleSelection() ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    int sorted = -1;
    for (std::size_t i = 0; i < browser->columns().size(); ++i)
        if (browser->columns()[i].property == browser->sortProperty()) sorted = int(i);
    view->header()->setSortIndicator(sorted, browser->sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The model's selection, where the view shows another, as ranges of consecutive rows.
    // The selection model's signals are blocked, so the view is told to redraw.
    std::vector<ui::DataBrowserItemID> selected = browser->selection(), inView;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) inView.push_back(model->row(index.row()));
    std::sort(selected.begin(), selected.end());
    std::sort(inView.begin(), inView.end());
    if (selected == inView) return;
    if (selected.empty()) {
        view->selectionModel()->clearSelection();
        view->viewport()->update();
        return;
    }
    auto isSelected = [&](ui::DataBrowserItemID id) { return std::binary_search(selected.begin(), selected.end(), id); };
    QItemSelection selection;
    const auto& rows = model->rows();
    const int last = int(model->columnCount({})) - 1;
    for (int r = 0; r < int(rows.size()) && last >= 0;) {
        if (!isSelected(rows[std::size_t(r)])) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < int(rows.size()) && isSelected(rows[std::size_t(end + 1)])) ++end;
        selection.select(model->index(r, 0), model->index(end, last));
        r = end + 1;
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view->viewport()->update();
}

}  // namespace ard::host::qt
