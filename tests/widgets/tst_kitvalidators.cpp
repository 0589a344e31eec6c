// Both validators: empty and below-range text stays open, non-numbers are refused, above
// the top is replaced by the top. A field hands on the number typed, a group separator of its
// validator's locale too.
#include "myintvalidator.h"
#include "../debuglines.h"

#include <QLineEdit>
#include <QtTest>

// Category handed to FieldValue below; its debug lines are switched on only around that one call,
// so the test can compare the single line a clamp writes.
Q_LOGGING_CATEGORY(lcFields, "test.fields")

class TestKitValidators : public QObject {
    Q_OBJECT
private slots:
    // Every row runs twice, once per validator, and both cover 1 to 120: empty text and "0" stay
    // Intermediate, "121" and "99999" are accepted with the text replaced by "120", and the
    // eleven-digit row stays Invalid and untouched.
    void acceptOrClamp_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("output");
        const struct {
            const char *input;
            QValidator::State state;
            const char *output;
        } table[] = {
            {"", QValidator::Intermediate, ""},     {"0", QValidator::Intermediate, "0"},
            {"1", QValidator::Acceptable, "1"},     {"120", QValidator::Acceptable, "120"},
            {"121", QValidator::Acceptable, "120"}, {"99999", QValidator::Acceptable, "120"},
            {"abc", QValidator::Invalid, "abc"},    {"-", QValidator::Invalid, "-"},
            {"-5", QValidator::Intermediate, "-5"}, {"12a", QValidator::Invalid, "12a"},
            {" 5", QValidator::Invalid, " 5"},      {"99999999999", QValidator::Invalid, "99999999999"},
        };
        // 12 rows twice gives 24 rows, named like "MyIntValidator2 '121'".
        for (bool second : {false, true})
            for (const auto &row : table)
                QTest::newRow(qPrintable(QString("%1 '%2'").arg(second ? "MyIntValidator2" : "MyIntValidator").arg(row.input)))
                    << second << QString(row.input) << int(row.state) << QString(row.output);
    }
    void acceptOrClamp()
    {
        QFETCH(bool, second);
        QFETCH(QString, input);
        QFETCH(int, state);
        QFETCH(QString, output);
        // The casts give both branches of the conditional the common type QIntValidator*;
        // QScopedPointer deletes the validator at the end of each row, since it has no parent.
        QScopedPointer<QIntValidator> validator(second ? static_cast<QIntValidator *>(new MyIntValidator2(1, 120, nullptr))
                                                       : new MyIntValidator(1, 120, nullptr));
        int pos = 0;
        QCOMPARE(int(validator->validate(input, pos)), state);
        QCOMPARE(input, output);
        // Replacing "99999" by "120" must not move the cursor: pos stays 0.
        QCOMPARE(pos, 0);
    }

    // Through a real field: insert() runs the validator, which rewrites the text to the top, and
    // the field then counts the rewritten text as acceptable.
    void pastedNumberLeavesTheTop()
    {
        QLineEdit edit;
        MyIntValidator validator(1, 120, &edit);
        edit.setValidator(&validator);
        edit.insert("99999");
        QCOMPARE(edit.text(), QString("120"));
        QVERIFY(edit.hasAcceptableInput());
    }
    // Plain Qt validators take a number with their locale's group separator: the field hands on
    // that number, not 0 clamped to the bottom, and a clamp's log names the text typed.
    void fieldHandsOnTheTypedNumber_data()
    {
        // The range is 10 to 65535. "5" is below it and becomes 10. "10,00" passes the validator
        // but reads as 0, so it is clamped to 10, and the log quotes the text as typed.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("log");  // empty: none
        QTest::newRow("C, comma") << "C" << "1,000" << 1000 << "";
        QTest::newRow("en_US, comma") << "en_US" << "1,000" << 1000 << "";
        QTest::newRow("de_DE, dot") << "de_DE" << "1.000" << 1000 << "";
        QTest::newRow("fr_FR, space") << "fr_FR" << "1 000" << 1000 << "";
        QTest::newRow("en_US, plain") << "en_US" << "2000" << 2000 << "";
        QTest::newRow("en_US, below") << "en_US" << "5" << 10 << "delayEdit 5 out of range, clamped to 10";
        QTest::newRow("en_US, misplaced comma")
            << "en_US" << "10,00" << 10 << "delayEdit typed \"10,00\" 0 out of range, clamped to 10";
    }
    void fieldHandsOnTheTypedNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, log);
        QLineEdit field;
        field.setObjectName("delayEdit");
        // Owned by the field, so it goes when the field does.
        auto *validator = new QIntValidator(10, 65535, &field);
        validator->setLocale(QLocale(locale));
        field.setValidator(validator);
        field.insert(typed);
        QCOMPARE(field.text(), typed);  // the validator let it through
        // FieldNumber gives the number without logging, so only FieldValue's output falls inside
        // the window opened below.
        QCOMPARE(FieldNumber(&field), value);
        QLoggingCategory::setFilterRules("test.fields.debug=true");
        DebugLines lines;
        QCOMPARE(FieldValue(&field, lcFields), value);
        QLoggingCategory::setFilterRules(QString());
        // One line, prefixed by the category name, when the row expects a clamp; otherwise none.
        QCOMPARE(lines.take(), log.isEmpty() ? QStringList() : QStringList{"test.fields: " + log});
        // FieldValue also writes the number back into the field, for example "1,000" becomes
        // "1000" and "5" becomes "10".
        QCOMPARE(field.text(), QString::number(value));
    }
};

QTEST_MAIN(TestKitValidators)
#include "tst_kitvalidators.moc"
