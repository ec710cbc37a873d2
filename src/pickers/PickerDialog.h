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
// closes with OK and the previous choice; Enter in the list moves the focus on (a picker may
// choose otherwise, see enterPressed()); Space in the list and a double-click choose the row;
// Escape cancels.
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
    QLineEdit *Edit1 = nullptr; // narrows the list down by the columns it searches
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
        std::vector<int> searched; // the columns the filter box narrows by
    };
    PickerDialog(const Setup &setup, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter in a text box (`inList` false) or in the list.
    virtual void enterPressed(bool inList);
    // Copies the row's cells into the choice and closes with OK; 1 is the first row.
    void choose(int row);
    // The row shown chosen in the list, 1 the first; 0 when none is.
    int highlightedRow() const;

private:
    QWidget *buildHeader(const QString &title);
    QWidget *buildList(const Setup &setup);

    api::ListResult (*m_read)(QByteArray reply);
    std::vector<int> m_searched;
};
