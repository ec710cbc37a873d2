#pragma once

#include <QString>

namespace ui {

// Where export file dialogs start: the user's documents folder, made if it is missing, else the
// home folder; never the working folder, which is often the program's.
QString documentsFolder();

} // namespace ui
