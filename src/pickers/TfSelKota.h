#pragma once

#include "pickers/PickerDialog.h"

// The province and city picker: identifier and name of the provinces, or of one province's
// cities, as the URL it loads lists them. Each showing starts with the whole list.
class TfSelKota final : public PickerDialog
{
    Q_OBJECT

public:
    explicit TfSelKota(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
