#include "app/Version.h"

QString programVersion()
{
    return QStringLiteral(KORVAN_VERSION);
}
