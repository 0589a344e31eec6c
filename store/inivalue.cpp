#include "inivalue.h"

#include <QDataStream>

int IniInt(const QSettings &settings, const QString &key, int fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return ok ? int(quint32(quint64(number))) : 0;
}

bool StoredColorSpecKnown(const QByteArray &variantBytes)
{
    // The variant's type (4 bytes), then QColor's spec as a signed byte.
    return variantBytes.size() > 4 && quint8(variantBytes.at(4)) <= quint8(QColor::ExtendedRgb);
}

QColor IniColor(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QColor) {
        // Written back as QSettings stored it, to check its colour model byte before the colour is used.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << value;
        if (!StoredColorSpecKnown(bytes))
            return QColor();
    }
    // A colour name text ("#ff0000") converts too; any other value gives the invalid colour.
    return value.value<QColor>();
}

QString IniString(const QSettings &settings, const QString &key) { return settings.value(key).toString(); }

bool IniHolds(const QSettings &settings, const QString &key, const QString &text)
{
    // Read from the file a value is text; written by this process it may still be the int.
    const QVariant stored = settings.value(key);
    const int type = stored.userType();
    return (type == QMetaType::QString || type == QMetaType::Int) && stored.toString() == text;
}
