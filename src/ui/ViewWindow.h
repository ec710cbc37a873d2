#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StringGrid;

// The frame of the program's small modal windows: borderless, of a fixed size, framed so that it
// shows where it ends, dragged by its header band, Escape closes it. Content goes into body();
// the bottom bar holds the close button and whatever the window adds to it.
class ViewWindow : public QDialog
{
    Q_OBJECT

public:
    // The window's instance name, its fixed size, the heading and the close button's caption.
    ViewWindow(const QString &name, QSize size, const QString &heading, const QString &closeCaption,
        QWidget *parent = nullptr);

    // The window has loaded what it shows (or failed to) since it was last shown; drivers that
    // read what it shows wait for this.
    bool hasLoaded() const { return m_loaded; }

protected:
    QVBoxLayout *body() const { return m_body; }
    QHBoxLayout *bottomBar() const { return m_bottomBar; }
    QLabel *heading() const { return m_heading; }
    QPushButton *closeButton() const { return m_close; }

    // The window loads its data once it is on the screen (so the user sees it while the request
    // runs); a failure shows in the error box and leaves the window open.
    void showEvent(QShowEvent *event) override;
    virtual void FormShow() = 0;

private:
    QVBoxLayout *m_body;
    QHBoxLayout *m_bottomBar;
    QLabel *m_heading;
    QPushButton *m_close;
    bool m_loaded = false;
};

namespace ui {

// A label for server or session texts: never read as markup.
QLabel *valueLabel(const QString &name, const QString &text = {}, QWidget *parent = nullptr);

// A read-only grid of `headers` over rows of `valueCount` values, with fixed column widths, cells
// centred and the header bold on a dark blue band.
StringGrid *viewGrid(const QString &name, const QStringList &headers, int valueCount,
    std::initializer_list<int> widths);

} // namespace ui
