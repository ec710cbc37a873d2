/*
 * Sends the four message kinds through show, which either hands them to the recorder or builds a
 * QMessageBox. run then executes each box modally as plain text under an arrow cursor. The
 * recorder is a function-local static, created on first use, and askYesNo bypasses it.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace ui {

namespace {

MessageRecorder &recorder()
{
    static MessageRecorder r;
    return r;
}

int run(QMessageBox &box)
{
    // Texts may carry server data: shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // A box waits for the user, so no wait cursor of a running request may hide that.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // A wait cursor in force is covered with an arrow while the box is open and restored after, so
    // the override stack ends as it was.
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return answer;
}

void show(MessageKind kind, const QString &title, const QString &text)
{
    // While a recorder is set, each box of these kinds goes to it and nothing modal opens.
    if (recorder()) {
        recorder()(kind, title, text);
        return;
    }
    // A centred box has no parent and is placed by hand below; the others open over the active
    // window, which may be null.
    QWidget *parent = kind == MessageKind::Centred ? nullptr : QApplication::activeWindow();
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
        title, text, QMessageBox::Ok, parent);
    if (kind == MessageKind::Centred) {
        // adjustSize gives the box its real size first, so the screen's centre minus the box's
        // centre puts it in the middle of the available area.
        box.adjustSize();
        box.move(
            QGuiApplication::primaryScreen()->availableGeometry().center() - box.rect().center());
    }
    run(box);
}

} // namespace

void showTask(const QString &title, const QString &text)
{
    show(MessageKind::Task, title, text);
}

void showInformation(const QString &text)
{
    show(MessageKind::Information, QString::fromLatin1(AppTitle), text);
}

void showCentred(const QString &text)
{
    show(MessageKind::Centred, QString::fromLatin1(AppTitle), text);
}

void showError(const QString &text)
{
    show(MessageKind::Error, QStringLiteral("Error"), text);
}

bool askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(AppTitle), text,
        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    return run(box) == QMessageBox::Yes;
}

void setMessageRecorder(MessageRecorder r)
{
    // An empty function turns recording off again, since show tests the function for emptiness.
    recorder() = std::move(r);
}

} // namespace ui
