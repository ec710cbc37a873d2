#pragma once

#include <QString>

#include <functional>

// Every message box of the program goes through here, so that tests can record what would be
// shown instead of opening a modal box.
namespace ui {

enum class MessageKind
{
    Task, // task-style box with a title and an information icon
    Information, // plain information box with an OK button
    Centred, // simple box centred on the screen
    Error, // what the top-level error guard shows
};

inline constexpr auto AppTitle = "Korvan FingerPrint";

void showTask(const QString &title, const QString &text);
void showInformation(const QString &text);
void showCentred(const QString &text);
void showError(const QString &text);

// A question needs its answer, so it is always shown, also while a recorder is set; tests answer
// it as any modal window. No is the default.
bool askYesNo(const QString &text);

// The test seam: while a recorder is set, boxes are handed to it instead of being shown.
using MessageRecorder = std::function<void(MessageKind, const QString &title, const QString &text)>;
void setMessageRecorder(MessageRecorder recorder);

} // namespace ui
