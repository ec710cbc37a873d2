/*
 * Builds the shared frame of the program's small borderless dialogs, plus two helpers that give
 * their contents one look. The constructor puts a boxed frame inside a margin-free outer layout,
 * then stacks the heading and the body layout over a dark blue bottom bar that holds the close
 * button. showEvent hands FormShow to the event loop and sets the loaded flag after the guarded
 * call returns. valueLabel and viewGrid build the labels and grids that windows put into body().
 */
#include "ui/ViewWindow.h"

#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/StringGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by the bottom bar and the grid header band, so the two always match.
const QColor DarkBlue(0x1f, 0x4e, 0x79);

} // namespace

ViewWindow::ViewWindow(const QString &name, QSize size, const QString &heading,
    const QString &closeCaption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(name);
    setFixedSize(size);
    // Closing deletes the dialog, so a pointer to it must not be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    // No margins, so the box frame lies along the window's edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_heading = new QLabel(heading, frame);
    m_heading->setObjectName(QStringLiteral("lblJudul"));
    ui::setFontLook(m_heading, 1.4);
    // Has no parent yet; it is owned once it is added to `top` further down.
    m_body = new QVBoxLayout;

    auto *bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("pnBottom"));
    ui::setBackground(bar, DarkBlue);
    ui::setTextColour(bar, Qt::white);
    m_bottomBar = new QHBoxLayout(bar);
    m_bottomBar->setContentsMargins(8, 4, 8, 4);
    m_bottomBar->addStretch();
    m_close = new QPushButton(closeCaption, bar);
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Kept from becoming the default button, so Enter pressed inside the content does not press
    // Close.
    m_close->setAutoDefault(false);
    // Without this the bar's white text colour would carry over to the button caption.
    ui::setTextColour(m_close, Qt::black);
    m_bottomBar->addWidget(m_close);
    ui::connectGuarded(m_close, &QPushButton::clicked, this, [this] { close(); });

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(10, 8, 10, 0);
    top->addWidget(m_heading);
    // Stretch factor 1 gives all spare height to the heading-and-body part, which keeps the bar at
    // the bottom.
    top->addLayout(m_body, 1);
    layout->addLayout(top, 1);
    layout->addWidget(bar);

    ui::installHeaderDrag(this);
}

void ViewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset on every showing, so hasLoaded reads false until this showing's load has run.
    m_loaded = false;
    // A zero timer fires once control is back in the event loop, so the window is already on
    // screen while FormShow runs.
    QTimer::singleShot(0, this, [this] {
        ui::guarded([this] { FormShow(); });
        m_loaded = true;
    });
}

namespace ui {

QLabel *valueLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so characters that look like markup show as they were sent.
    label->setTextFormat(Qt::PlainText);
    return label;
}

StringGrid *viewGrid(const QString &name, const QStringList &headers, int valueCount,
    std::initializer_list<int> widths)
{
    auto *grid = new StringGrid(headers, valueCount);
    grid->setObjectName(name);
    grid->setColumnWidths(widths, 64);
    grid->setAlternatingRowColors(true);
    QPalette bands = grid->palette();
    bands.setColor(QPalette::AlternateBase, QColor(0xee, 0xf3, 0xf8));
    grid->setPalette(bands);
    QHeaderView *header = grid->horizontalHeader();
    ui::setFontLook(header, 1.0);
    // The header draws with the Button and ButtonText roles, so these two give it the dark band
    // and white text.
    QPalette band = header->palette();
    band.setColor(QPalette::Button, DarkBlue);
    band.setColor(QPalette::ButtonText, Qt::white);
    header->setPalette(band);
    return grid;
}

} // namespace ui
