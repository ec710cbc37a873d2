/*
 * Returns the documents folder, made if missing, or else the home folder.
 */
#include "ui/ExportFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace ui {

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

} // namespace ui
