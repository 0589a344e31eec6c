#include "writefailure.h"

#include "storelocks.h"

#include <QDir>
#include <QObject>

QString WriteFailureText()
{
    // A folder or a link that someone put there stays, and every save fails until it goes:
    // the user has to be told where it is.
    const QString inTheWay = LockInTheWay();
    if (!inTheWay.isEmpty())
        return QObject::tr("The file could not be written: %1 is in the way.").arg(QDir::toNativeSeparators(inTheWay));
    return QObject::tr("The file could not be written.");
}
