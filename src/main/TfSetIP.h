#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The server address dialog: the user picks one of the two known server installations; saving
// writes the pair of hosts into BD1.ini and closes with OK, after which the main window checks
// the connection again. Destroyed on close.
class TfSetIP final : public QDialog
{
    Q_OBJECT

public:
    explicit TfSetIP(QWidget *parent = nullptr);

    void saveClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *cboIP;
    QPushButton *AdvGlassButton6; // "&Save"
    QPushButton *AdvGlowButton4; // "Click Here": closes without saving
};
