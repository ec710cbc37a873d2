#pragma once

#include "pickers/PickerDialog.h"

// The promoter picker: code, name and area of the promoters a URL lists. The report windows fill
// their promoter code box from it.
class TfSelect final : public PickerDialog
{
    Q_OBJECT

public:
    explicit TfSelect(QWidget *parent = nullptr);
};
