#pragma once

#include "api/Replies.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// A modal list to choose one record from: the promoter picker and the province and city picker
// are this window with their own columns and looks. Created once, reused: the choice stays from
// one use to the next.
//
// Keys: the filter box has the focus first and Down leaves it for the list. Enter in a text box
// closes with OK and the previous choice; Enter in the list moves the focus on; Space in the list
// and a double-click choose the row; Escape cancels.
class PickerDialog : public QDialog
{
    Q_OBJECT

public:
    // The last choice, overwritten only by choosing a row: its first three cells (a list without
    // a third column leaves pArea empty).
    QString pKode, pNama, pArea;

    // Empties the list and fills it from the reply at `aFile`, a complete URL. A failed request
    // throws, leaving the list empty; a reply that cannot be read keeps the rows read so far,
    // shows their count and writes the diagnostic line.
    void Load_Dt(const QString &aFile);

    QLineEdit *txtKode = nullptr, *txtNama = nullptr;
    QLineEdit *Edit1 = nullptr; // narrows the list down by the first column
    QLabel *lblJml = nullptr;
    StringGrid *asgData = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

protected:
    struct Setup
    {
        const char *name;
        QString title;
        QSize size;
        QStringList headers;
        std::vector<int> widths;
        QString filterCaption;
        QString countCaption;
        api::ListResult (*read)(QByteArray reply);
    };
    PickerDialog(const Setup &setup, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(const QString &title);
    QWidget *buildList(const Setup &setup);
    void choose(int row);

    api::ListResult (*m_read)(QByteArray reply);
};
