// Data browsers: a list with the browser's columns; selecting and double-clicking rows go
// through the model.
#include "host/qt/widgets/Widgets.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createDataBrowser(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree, &c, &host] {
        if (host.refreshing()) return;
        auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
        std::vector<ui::DataBrowserItemID> rows;
        for (auto* item : tree->selectedItems()) rows.push_back(item->data(0, Qt::UserRole).toUInt());
        host.userInput(c, [browser, rows] { ui::selectRows(*browser, rows); });
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [&c, &host](QTreeWidgetItem* item, int) {
        auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
        ui::DataBrowserItemID row = item ? item->data(0, Qt::UserRole).toUInt() : 0;
        host.userInput(c, [browser, row] { ui::doubleClickRow(*browser, row); });
    });
    return tree;
}

void refreshDataBrowser(ui::Control& c, QWidget* w) {
    auto* tree = static_cast<QTreeWidget*>(w);
    auto* browser = dynamic_cast<ui::DataBrowser*>(&c);
    if (!browser) return;
    // Refreshes run inside the tree's own selection signal: rebuilding the rows there
    // would delete the item whose signal is running, so rows that already match the
    // model only take the model's selection.
    const auto& ids = browser->items();
    bool same = tree->topLevelItemCount() == int(ids.size()) &&
                tree->columnCount() == std::max(1, int(browser->columns().size()));
    for (std::size_t col = 0; same && col < browser->columns().size(); ++col)
        same = tree->headerItem()->text(int(col)) == q(browser->columns()[col].title);
    for (int row = 0; same && row < int(ids.size()); ++row) {
        auto* item = tree->topLevelItem(row);
        same = item->data(0, Qt::UserRole).toULongLong() == ids[row];
        for (std::size_t col = 0; same && col < browser->columns().size(); ++col)
            same = item->text(int(col)) == q(browser->cellText(ids[row], browser->columns()[col].property));
    }
    if (same) {
        QSignalBlocker block(tree);
        for (int row = 0; row < int(ids.size()); ++row) tree->topLevelItem(row)->setSelected(browser->isSelected(ids[row]));
        return;
    }
    tree->clear();
    tree->setSelectionMode(browser->multipleSelection() ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const auto& col : browser->columns()) headers << q(col.title);
    tree->setColumnCount(std::max(1, int(headers.size())));
    tree->setHeaderLabels(headers);
    tree->header()->setVisible(!headers.isEmpty());
    for (std::size_t i = 0; i < browser->columns().size(); ++i) tree->setColumnWidth(int(i), browser->columns()[i].width);
    for (auto id : browser->items()) {
        auto* item = new QTreeWidgetItem(tree);
        item->setData(0, Qt::UserRole, id);
        for (std::size_t col = 0; col < browser->columns().size(); ++col)
            item->setText(int(col), q(browser->cellText(id, browser->columns()[col].property)));
        item->setSelected(browser->isSelected(id));
    }
}

}  // namespace ard::host::qt
