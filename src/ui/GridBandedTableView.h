#pragma once
// The banded table view of a grid: a GridTableView whose columns sit in
// bands. The module's screens use one band without a caption, so the view
// shows exactly what a GridTableView shows; the type is what tells the
// listing report (and anything else that reads a grid) that it is the
// banded kind, whose hidden columns are left out of a printed listing.
//
// Ownership: as GridTableView.

#include "GridTableView.h"

namespace ui {

class GridBandedTableView : public GridTableView {
    Q_OBJECT

public:
    explicit GridBandedTableView(const QString& objectName, QWidget* parent = nullptr);
    ~GridBandedTableView() override;
};

}   // namespace ui
