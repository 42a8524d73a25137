/*
 * Checks the conversion between integer colour values and QColor in both directions, and the
 * reading of such a value from text. A slot with a _data partner runs once per row added there and
 * fetches the columns by name, so names and types must agree between the two. Non-negative values
 * hold red, green and blue from the low byte up, while negative ones select a colour from the
 * application palette.
 */
#include "platform/Color.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

class tst_Color : public QObject {
    Q_OBJECT
private slots:
    void valuesAndColours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
        QTest::newRow("red is the low byte") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
        QTest::newRow("blue is the high byte") << 0xFF0000 << QColor(0, 0, 255);
        // 4194304 is 0x400000, so the high byte gives blue 0x40, which is 64, and the other two
        // bytes are zero.
        QTest::newRow("the prompt's dark blue") << 4194304 << QColor(0, 0, 64);
        QTest::newRow("a mixture") << 0x00336699 << QColor(0x99, 0x66, 0x33);
    }
    void valuesAndColours()
    {
        // QColor equality also compares alpha and the colour model, so the converted colour must
        // be opaque and in RGB form, not merely look the same.
        QFETCH(int, value);
        QFETCH(QColor, color);
        QCOMPARE(platform::colorFromValue(value), color);
        QCOMPARE(platform::valueFromColor(color), value);
    }

    void conversionIgnoresWhatAColourValueCannotHold()
    {
        // The top byte of a positive value carries nothing; alpha is not part of a value.
        QCOMPARE(platform::colorFromValue(0x01336699), QColor(0x99, 0x66, 0x33));
        QCOMPARE(platform::valueFromColor(QColor(0x99, 0x66, 0x33, 10)), 0x00336699);
        // Hue 0 at full saturation and value is pure red, so a colour held as HSV must come out as
        // its RGB equivalent.
        QCOMPARE(platform::valueFromColor(QColor::fromHsv(0, 255, 255)), 0x0000FF);
    }

    void negativeValuesAreSystemColours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("role");
        QTest::newRow("window text") << int(0x80000008u) << int(QPalette::Text);
        QTest::newRow("window background") << int(0x80000005u) << int(QPalette::Base);
        QTest::newRow("button face") << int(0x8000000Fu) << int(QPalette::Button);
        QTest::newRow("button text") << int(0x80000012u) << int(QPalette::ButtonText);
        QTest::newRow("selection") << int(0x8000000Du) << int(QPalette::Highlight);
    }
    void negativeValuesAreSystemColours()
    {
        QFETCH(int, value);
        QFETCH(int, role);
        QCOMPARE(platform::colorFromValue(value), QApplication::palette().color(QPalette::ColorRole(role)));
    }

    void colourValuesFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // No row that parses expects this number, so a result equal to it shows that the text was
        // refused. It must match the literal passed in colourValuesFromText().
        const int fallback = 4194304;
        QTest::newRow("decimal") << QStringLiteral("255") << 255;
        // Zeros in front do not switch to octal, where these digits would give 173.
        QTest::newRow("leading zeros") << QStringLiteral("000255") << 255;
        QTest::newRow("all zeros") << QStringLiteral("0000") << 0;
        QTest::newRow("surrounding blanks") << QStringLiteral("  16777215 \t") << 16777215;
        QTest::newRow("negative: a system colour") << QStringLiteral("-2147483640") << int(0x80000008u);
        QTest::newRow("plus sign") << QStringLiteral("+65280") << 65280;
        QTest::newRow("trailing junk") << QStringLiteral("255abc") << fallback;
        QTest::newRow("leading junk") << QStringLiteral("x255") << fallback;
        QTest::newRow("fraction") << QStringLiteral("255.5") << fallback;
        QTest::newRow("hexadecimal") << QStringLiteral("0xFF") << fallback;
        QTest::newRow("blank in the middle") << QStringLiteral("25 5") << fallback;
        QTest::newRow("empty") << QString() << fallback;
        // This is 2 to the power 32, which would become 0 if it were cut to 32 bits instead of
        // refused.
        QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << fallback;
        QTest::newRow("below 32 bits") << QStringLiteral("-2147483649") << fallback;
        QTest::newRow("the largest value") << QStringLiteral("2147483647") << 2147483647;
    }
    void colourValuesFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(platform::colorValueFromText(text, 4194304), value);
    }
};

QTEST_MAIN(tst_Color)
#include "tst_color.moc"
