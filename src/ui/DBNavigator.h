#pragma once
// A row of small buttons that move through and change a DataSource's
// dataset: First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel. A
// screen shows the buttons it wants (setVisibleButtons); the hidden ones do
// nothing.
//
// Each button is enabled when its action makes sense now: moving needs an
// open dataset and somewhere to go; Insert an open dataset that can be
// written (cached updates); Delete and Edit a current row as well; Post and
// Cancel a row being edited. The states follow every change of the dataset.
//
// Delete asks "Excluir o registro?" (Yes/No, through ui::messages()) unless
// confirmation is turned off. The buttons take no focus: before acting, what
// the focused data control of the window has typed is written into its field
// (see PendingInput.h). Errors of an action go to ui::guard.
//
// Buttons keep the names of their kind ("First", "Prior", ... "Cancel") as
// their objectName, children of the navigator.
//
// Ownership: a Qt widget (parent-owned); it observes its DataSource, which
// must outlive the binding or be unbound first (setDataSource(nullptr)).
//
//   auto* nav = new ui::DBNavigator("DBNavigator1", panel);
//   nav->setVisibleButtons({ui::DBNavigator::Insert, ui::DBNavigator::Delete});
//   nav->setConfirmDelete(false);
//   nav->setDataSource(&DS_Criterio);

#include "data/DataSource.h"

#include <QWidget>
#include <array>
#include <initializer_list>

class QToolButton;

namespace ui {

class DBNavigator : public QWidget, private data::DataLink {
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    static constexpr int ButtonCount = 9;

    explicit DBNavigator(const QString& objectName, QWidget* parent = nullptr);
    ~DBNavigator() override;

    data::DataSource* dataSource() const { return source_; }
    void setDataSource(data::DataSource* source);

    void setVisibleButtons(std::initializer_list<Button> buttons);
    QToolButton* button(Button which) const { return buttons_[size_t(which)]; }

    bool confirmDelete() const { return confirmDelete_; }
    void setConfirmDelete(bool on) { confirmDelete_ = on; }

    // What a click on the button does; nothing while the button is disabled.
    void click(Button which);

private:
    void dataEvent(data::DataEvent event, int info) override;
    void sourceDestroyed(data::DataSource& source) override;
    void updateButtons();
    void layoutButtons();

    data::DataSource* source_ = nullptr;
    std::array<QToolButton*, ButtonCount> buttons_{};
    bool confirmDelete_ = true;
};

}   // namespace ui
