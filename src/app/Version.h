#pragma once

#include <QString>

// The version of the running program, as the header shows it after "Ver. ".
QString programVersion();
