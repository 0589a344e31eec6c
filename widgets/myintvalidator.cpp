#include "myintvalidator.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

QValidator::State clampToTop(QString &input, int bottom, int top)
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    bool ok = false;
    const int value = input.toInt(&ok, 10);
    if (!ok || input.trimmed() != input)  // toInt would let blanks around the digits pass
        return QValidator::Invalid;
    if (value < bottom)
        return QValidator::Intermediate;
    if (value > top)
        input = QString::number(top);
    return QValidator::Acceptable;
}

struct FieldRange {
    qint64 low = std::numeric_limits<int>::min();
    qint64 high = std::numeric_limits<int>::max();
};

FieldRange fieldRange(const QLineEdit *field)
{
    const auto *range = qobject_cast<const QIntValidator *>(field->validator());
    return range ? FieldRange{range->bottom(), range->top()} : FieldRange{};
}

// The number a field's text stands for, read as its validator reads it: a QIntValidator lets a
// group separator of its locale through ("1,000", "1.000", "1 000"), which toInt() refuses.
// 0 for a text that is no number.
qint64 typedNumber(const QLineEdit *field)
{
    bool ok = false;
    const qint64 value = field->text().toLongLong(&ok);
    if (ok || !field->validator())
        return value;
    return field->validator()->locale().toLongLong(field->text());
}

} // namespace

MyIntValidator::MyIntValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

QValidator::State MyIntValidator::validate(QString &input, int &) const { return clampToTop(input, bottom(), top()); }

MyIntValidator2::MyIntValidator2(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

QValidator::State MyIntValidator2::validate(QString &input, int &) const { return clampToTop(input, bottom(), top()); }

int FieldNumber(const QLineEdit *field)
{
    const FieldRange range = fieldRange(field);
    return int(std::clamp(typedNumber(field), range.low, range.high));
}

int FieldValue(QLineEdit *field, LogCategory category)
{
    const FieldRange range = fieldRange(field);
    const QString typed = field->text();
    const qint64 number = typedNumber(field);
    // The log names the text as typed where it is not the plain number ("10,00"); an empty
    // field stands for 0.
    const QString what = typed.isEmpty() || typed == QString::number(number)
                             ? field->objectName()
                             : QString("%1 typed \"%2\"").arg(field->objectName(), typed);
    const int value = int(ClampLogged(number, range.low, range.high, qPrintable(what), category));
    const QString shown = QString::number(value);
    if (typed != shown) {
        const QSignalBlocker block(field);  // the value went on already
        field->setText(shown);
    }
    return value;
}
