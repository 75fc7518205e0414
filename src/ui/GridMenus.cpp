// The grid's own menus: a column header's, the group panel's and a footer
// cell's (a classic grid has a header menu with the export commands alone),
// worded by the pack's texts. Each is built anew when asked for, so a
// translation loaded since shows.

#include "DBGrid.h"
#include "GridExport.h"
#include "GridRowModel.h"
#include "GridTableView.h"
#include "GroupPanel.h"
#include "Guard.h"
#include "PackTexts.h"

#include <QAction>
#include <QMenu>

namespace ui {

namespace {

// Adds one command. The menu owns the action, and the object name stays the same in every
// language, so an action can be found by it whatever its caption says.
QAction* item(QMenu* menu, const char* name, const PackText& text, const std::function<void()>& work)
{
    QAction* action = menu->addAction(packText(text));
    action->setObjectName(QString::fromLatin1(name));
    ui::connect(action, &QAction::triggered, menu, work);
    return action;
}

// The tick shows the state at the time the menu is built. The actions are not in an exclusive
// group: alternatives such as the two sort directions show one tick because each compares itself
// with the same current value.
QAction* check(QMenu* menu, const char* name, const PackText& text, bool checked, const std::function<void()>& work)
{
    QAction* action = item(menu, name, text, work);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}   // namespace

// Shared by the header menus of both kinds of grid. The export runs when the command is chosen, so
// it takes the grid as it is then.
void DataTableView::addExportItems(QMenu* menu)
{
    item(menu, "ExportToXlsx", packtext::ExportToXlsx, [this] { exportGrid(*this, ExportFormat::Xlsx); });
    item(menu, "ExportToCsv", packtext::ExportToCsv, [this] { exportGrid(*this, ExportFormat::Csv); });
}

QMenu* DBGrid::headerMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("HeaderMenu"));
    addExportItems(menu);
    return menu;
}

// Builds the menu from the column's present state: whether it is grouped decides which commands
// appear and how sorting acts. Each call makes another child of the view, which stays until it is
// deleted or the view goes.
QMenu* GridTableView::headerMenu(int column)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("HeaderMenu"));
    const bool grouped = groupIndex(column) >= 0;
    const SortOrder order = sortOrder(column);
    // A grouped column turns its group round; another sorts the rows alone.
    const auto sortBy = [this, column, grouped](SortOrder o) {
        if (grouped)
            setSortOrder(column, o);
        else
            sortByColumn(column, o);
    };
    check(menu, "SortAscending", packtext::SortAscending, order == SortOrder::Ascending,
          [sortBy] { sortBy(SortOrder::Ascending); });
    check(menu, "SortDescending", packtext::SortDescending, order == SortOrder::Descending,
          [sortBy] { sortBy(SortOrder::Descending); });
    // Off for a grouped column, whose order is that of its groups, and for a column with nothing
    // to clear.
    item(menu, "ClearSorting", packtext::ClearSorting, [this, column] {
        setSortOrder(column, SortOrder::None);
    })->setEnabled(!grouped && order != SortOrder::None);
    menu->addSeparator();
    if (grouped)
        item(menu, "RemoveThisGroupItem", packtext::RemoveThisGroupItem, [this, column] { ungroupColumn(column); });
    else
        item(menu, "GroupByThisField", packtext::GroupByThisField, [this, column] { groupByColumn(column); });
    // The visibility is read again when the command runs, so it turns round the state of that
    // moment and not the one ticked here.
    check(menu, "GroupByBox", packtext::GroupByBox, isGroupPanelVisible(),
          [this] { setGroupPanelVisible(!isGroupPanelVisible()); });
    check(menu, "Footer", packtext::Footer, isFooterVisible(), [this] { setFooterVisible(!isFooterVisible()); });
    menu->addSeparator();
    addExportItems(menu);
    return menu;
}

// groupItem is a position among the grouping columns, not a column number. With two grouping
// columns, 0 and 1 get the sorting and removing commands as well; -1 or 2 gives only those for the
// whole panel.
QMenu* GridTableView::groupPanelMenu(int groupItem)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("GroupPanelMenu"));
    const bool grouped = !groupColumns_.empty();
    if (groupItem >= 0 && size_t(groupItem) < groupColumns_.size()) {
        // The actions capture the column rather than the position, so they still mean the same
        // column if the grouping changes while the menu exists.
        const int column = groupColumns_[size_t(groupItem)];
        const SortOrder order = sortOrder(column);
        check(menu, "SortAscending", packtext::SortAscending, order == SortOrder::Ascending,
              [this, column] { setSortOrder(column, SortOrder::Ascending); });
        check(menu, "SortDescending", packtext::SortDescending, order == SortOrder::Descending,
              [this, column] { setSortOrder(column, SortOrder::Descending); });
        item(menu, "RemoveThisGroupItem", packtext::RemoveThisGroupItem, [this, column] { ungroupColumn(column); });
        menu->addSeparator();
    }
    // The whole-panel commands stay listed without any grouping, but disabled.
    item(menu, "FullExpand", packtext::FullExpand, [this] { expandAllGroups(); })->setEnabled(grouped);
    item(menu, "FullCollapse", packtext::FullCollapse, [this] { collapseAllGroups(); })->setEnabled(grouped);
    item(menu, "ClearGrouping", packtext::ClearGrouping, [this] { clearGrouping(); })->setEnabled(grouped);
    menu->addSeparator();
    item(menu, "HideGroupByBox", packtext::HideGroupByBox, [this] { setGroupPanelVisible(false); });
    return menu;
}

// Offers the summaries as alternatives, with the cell's current one ticked. The footer widget must
// exist, since it decides which of them suit the column's field.
QMenu* GridTableView::footerMenu(int column)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("FooterMenu"));
    using Summary = GridFooter::Summary;
    // The texts are held by reference and put into words only when each item is made, so they come
    // in the language in force at that time.
    const struct {
        const char* name;
        const PackText& text;
        Summary summary;
    } entries[] = {
        {"SumMenuItem", packtext::SumMenuItem, Summary::Sum},
        {"MinMenuItem", packtext::MinMenuItem, Summary::Min},
        {"MaxMenuItem", packtext::MaxMenuItem, Summary::Max},
        {"CountMenuItem", packtext::CountMenuItem, Summary::Count},
        {"AvgMenuItem", packtext::AvgMenuItem, Summary::Average},
        {"NoneMenuItem", packtext::NoneMenuItem, Summary::None},
    };
    for (const auto& e : entries) {
        // A copy for the action to capture: the table is local to this call and gone by the time
        // the user chooses.
        const Summary summary = e.summary;
        QAction* action = check(menu, e.name, e.text, footerSummary(column) == summary,
                                [this, column, summary] { setFooterSummary(column, summary); });
        action->setEnabled(footer_->canSummarize(column, summary));
    }
    return menu;
}

}   // namespace ui
