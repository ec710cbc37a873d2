#pragma once

#include "ui/ViewWindow.h"

namespace api {
struct TopTen;
}
class RowSet;

// Three rankings side by side: the ten leading branches, the logged-in branch's ten leading
// promoters and the ten leading promoters overall. One instance exists from the start; closing
// destroys it and the main window makes a fresh one for the next opening.
class TfSelTopTen final : public ViewWindow
{
    Q_OBJECT

public:
    explicit TfSelTopTen(QWidget *parent = nullptr);

    // Loads both rankings and fills the three grids.
    void Get_TopTen();

    QLabel *lblCapPro;
    StringGrid *asgData; // branches
    StringGrid *asgDtCabPro; // the branch's promoters
    StringGrid *asgDtPro; // all promoters

protected:
    void FormShow() override;

private:
    // Fills the grid from ranking elements; throws the error that stopped the filling.
    void fill(StringGrid *grid, const RowSet &ranking, bool withKe);
    void fillFirst(const api::TopTen &top);
};
