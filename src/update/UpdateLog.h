#pragma once

#include <QString>

// WUPDATE.LOG in the data folder: one dated line per update step. Logging never stops an update;
// false when the line could not be written.
bool logUpdateStep(const QString &line);
