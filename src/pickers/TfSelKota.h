#pragma once

#include "pickers/PickerDialog.h"

// The province and city picker: identifier and name of the provinces, or of one province's
// cities, as the URL it loads lists them. Each showing starts with the whole list and no choice,
// and the search box finds a row by its identifier or its name. Enter, in the list or a box,
// chooses the row shown chosen and does nothing while none is: a caller never receives a choice
// the user did not make in this showing.
class TfSelKota final : public PickerDialog
{
    Q_OBJECT

public:
    explicit TfSelKota(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void enterPressed(bool inList) override;
};
