/*
 * Checks how a rich text control reports and changes its selection, the formatting of that
 * selection, and its text. A typical test builds a control through ShownBox, fills it with plain
 * text or with the formatted document made here, moves the selection through SelStart and
 * SelLength, and reads the result back through the Sel getters. Getters of formatting return an
 * optional that is empty when the selection mixes values. Positions count characters from zero,
 * with a paragraph break as one, so expected numbers can be worked out from the literal strings.
 * Typing and clicking are simulated where the caret's format matters, since that format shows only
 * in the text typed next.
 */
#include "RichTextBoxFixture.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <vector>

#include "platform/Shell.h"

using platform::automaticTextColor;

namespace {

// Runs of the fixture document, by position:
//  0 "Plain "  default format          11 "Half "  10.5 pt              20 "Arial"  Arial, italic, underline, strike
//  6 "Bold "   bold                    16 "Red "   colour 0x0000FF      25 paragraph break, 26 "Next"
void buildFormattedScript(const ShownBox& box)
{
    // Each format sets only the properties its run is about. Whatever is left unset, such as the
    // size of the bold run, resolves to the document's default font, which is why the tests expect
    // 48 points there but 10.5 in the "Half " run.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat half;
    half.setFontPointSize(10.5);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setFontItalic(true);
    arial.setFontUnderline(true);
    arial.setFontStrikeOut(true);
    box.append(QStringLiteral("Plain "));
    box.append(QStringLiteral("Bold "), bold);
    box.append(QStringLiteral("Half "), half);
    box.append(QStringLiteral("Red "), red);
    box.append(QStringLiteral("Arial"), arial);
    box.append(QStringLiteral("\nNext"));
}

// The start has to be set before the length: setting the start collapses the selection, so in the
// other order the length would be lost. Values go through unchecked, which lets the clamping test
// pass out-of-range numbers here.
void select(platform::RichTextBox& box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

// QTextCursor::charFormat() describes the character before the cursor, so the cursor goes one past
// the wanted character: for position 17 it stands at 18. Don't ask for a paragraph break in front
// of a non-empty paragraph, because at a block's start Qt reports the character after the cursor
// instead.
QTextCharFormat formatOfCharacter(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// The class has no fields, and each test builds its own box, so tests can run in any order or
// alone. Qt Test calls a slot ending in _data first and then runs the slot of the same name once
// per row; QFETCH finds a column by its name and needs the exact type given to addColumn.
class tst_RichTextBoxSelection : public QObject {
    Q_OBJECT
private slots:
    void plainTextCountsOneCharacterPerParagraphBreak()
    {
        ShownBox box;
        box->setPlainText(QStringLiteral("ab\ncd\n\nef"));
        QCOMPARE(box->Text(), QStringLiteral("ab\ncd\n\nef"));
        QCOMPARE(box->Text().size(), 9);
        // The text is a, b, break, c, d, break, break, e, f at positions 0 to 8. Six characters
        // from position 1 therefore end with both breaks of the empty paragraph and stop before
        // the "e".
        select(*box, 1, 6);
        QCOMPARE(box->SelStart(), 1);
        QCOMPARE(box->SelLength(), 6);
        QCOMPARE(box->SelText(), QStringLiteral("b\ncd\n\n"));
        // Positions used for the selection must also index the string from Text(), so that a
        // caller can search the string and select what it found.
        QCOMPARE(box->SelText(), box->Text().mid(1, 6));
        // A line break inside a paragraph is one character as well.
        box->setPlainText(QStringLiteral("one") + QChar(QChar::LineSeparator) + QStringLiteral("two"));
        // Text() gives the line separator as a newline too, so a caller cannot tell it from a
        // paragraph break, but the positions after it stay the same.
        QCOMPARE(box->Text(), QStringLiteral("one\ntwo"));
        select(*box, 2, 3);
        QCOMPARE(box->SelText(), QStringLiteral("e\nt"));
    }

    // The start is clamped into 0 to 11 first, and the length then into what remains after it:
    // start 8 with length 100 leaves 11 - 8 = 3.
    void selectionSettersClamp_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("wantStart");
        QTest::addColumn<int>("wantLength");
        // The text "hello\nworld" has 11 characters.
        QTest::newRow("inside") << 2 << 3 << 2 << 3;
        QTest::newRow("start before the text") << -5 << 2 << 0 << 2;
        QTest::newRow("start past the end") << 50 << 0 << 11 << 0;
        QTest::newRow("length past the end") << 8 << 100 << 8 << 3;
        QTest::newRow("negative length") << 4 << -3 << 4 << 0;
        QTest::newRow("whole text") << 0 << 11 << 0 << 11;
        // Start plus length would not fit in an int here. The expected 10 is the text left after
        // position 1, so the limit has to be found without overflowing that sum.
        QTest::newRow("huge length") << 1 << std::numeric_limits<int>::max() << 1 << 10;
    }
    void selectionSettersClamp()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, wantStart);
        QFETCH(int, wantLength);
        ShownBox box;
        box->setPlainText(QStringLiteral("hello\nworld"));
        select(*box, start, length);
        QCOMPARE(box->SelStart(), wantStart);
        QCOMPARE(box->SelLength(), wantLength);
        QCOMPARE(box->SelText(), box->Text().mid(wantStart, wantLength));
    }

    void settingTheStartCollapsesTheSelection()
    {
        ShownBox box;
        box->setPlainText(QStringLiteral("hello world"));
        select(*box, 2, 5);
        box->setSelStart(4);
        QCOMPARE(box->SelStart(), 4);
        QCOMPARE(box->SelLength(), 0);
        QVERIFY(box->SelText().isEmpty());
        // The length always counts from the start, also after the operator selected backwards.
        QTextCursor backwards = box->textCursor();
        // Anchor at 9 and caret at 3 make a selection whose start is 3. Were the length counted
        // from the anchor, setSelLength(2) would not give the "lo" at positions 3 and 4.
        backwards.setPosition(9);
        backwards.setPosition(3, QTextCursor::KeepAnchor);
        box->setTextCursor(backwards);
        box->setSelLength(2);
        QCOMPARE(box->SelStart(), 3);
        QCOMPARE(box->SelText(), QStringLiteral("lo"));
    }

    // The rows take slices of the document from buildFormattedScript and list what the getters
    // should say. A property is mixed as soon as two characters in the slice differ: 6 to 15
    // covers the bold and the 10.5-point run, so both size and weight are mixed, while name and
    // colour still agree.
    void attributesOfTheSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // An invalid QVariant stands for "mixed".
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QVariant>("bold");
        QTest::addColumn<QVariant>("italic");
        QTest::addColumn<QVariant>("underline");
        QTest::addColumn<QVariant>("strike");
        QTest::addColumn<QVariant>("color");
        const QVariant mixed;
        const QVariant tnr = QStringLiteral("Times New Roman");
        const QVariant arial = QStringLiteral("Arial");
        const QVariant auto_ = automaticTextColor;
        const QVariant no = false;
        const QVariant yes = true;
        QTest::newRow("plain run: the document's default font")
            << 0 << 6 << tnr << QVariant(48.0) << no << no << no << no << auto_;
        QTest::newRow("bold run") << 6 << 5 << tnr << QVariant(48.0) << yes << no << no << no << auto_;
        QTest::newRow("plain and bold") << 0 << 11 << tnr << QVariant(48.0) << mixed << no << no << no << auto_;
        QTest::newRow("10.5 points stay 10.5") << 11 << 5 << tnr << QVariant(10.5) << no << no << no << no << auto_;
        QTest::newRow("48 and 10.5 points") << 6 << 10 << tnr << mixed << mixed << no << no << no << auto_;
        // Colours are integers with red in the lowest byte, so 0x0000FF is the QColor(255, 0, 0)
        // that the run was given.
        QTest::newRow("red") << 16 << 4 << tnr << QVariant(48.0) << no << no << no << no << QVariant(0x0000FF);
        QTest::newRow("automatic and red") << 11 << 9 << tnr << mixed << no << no << no << no << mixed;
        QTest::newRow("Arial, italic, underlined, struck")
            << 20 << 5 << arial << QVariant(48.0) << no << yes << yes << yes << auto_;
        QTest::newRow("one character of the Arial run") << 22 << 1 << arial << QVariant(48.0) << no << yes << yes << yes << auto_;
        QTest::newRow("red and Arial") << 16 << 9 << mixed << QVariant(48.0) << no << mixed << mixed << mixed << mixed;
        QTest::newRow("everything") << 0 << 30 << mixed << mixed << mixed << mixed << mixed << mixed << mixed;
        // Characters 22 to 27 are "ial", the paragraph break and "Ne". The size stays 48 because
        // neither run sets one, and the colour stays automatic for the same reason.
        QTest::newRow("end of one paragraph into the next")
            << 22 << 6 << mixed << QVariant(48.0) << no << mixed << mixed << mixed << auto_;
        QTest::newRow("paragraph break and plain text") << 25 << 5 << tnr << QVariant(48.0) << no << no << no << no << auto_;
        // A caret reports what typing there would use: the format of the character before it.
        QTest::newRow("caret in the plain run") << 3 << 0 << tnr << QVariant(48.0) << no << no << no << no << auto_;
        // Position 11 lies between the bold and the 10.5-point run. The expected 48 points and
        // bold both come from the left side, so taking the format of the character after the caret
        // would fail here.
        QTest::newRow("caret after the bold run") << 11 << 0 << tnr << QVariant(48.0) << yes << no << no << no << auto_;
        QTest::newRow("caret after the red run")
            << 20 << 0 << tnr << QVariant(48.0) << no << no << no << no << QVariant(0x0000FF);
    }
    void attributesOfTheSelection()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QVariant, name);
        QFETCH(QVariant, size);
        QFETCH(QVariant, bold);
        QFETCH(QVariant, italic);
        QFETCH(QVariant, underline);
        QFETCH(QVariant, strike);
        QFETCH(QVariant, color);
        ShownBox box;
        buildFormattedScript(box);
        select(*box, start, length);
        // Confirms that the row's range fits the text and was not clamped, as otherwise the
        // attributes below would describe a shorter slice than the row names.
        QCOMPARE(box->SelLength(), length);

        // Turns an empty optional into an invalid QVariant, so that "mixed" and a real value such
        // as false stay distinct and one comparison serves getters of different types.
        const auto asVariant = [](const auto& optional) { return optional ? QVariant::fromValue(*optional) : QVariant(); };
        QCOMPARE(asVariant(box->SelFontName()), name);
        QCOMPARE(asVariant(box->SelFontSize()), size);
        QCOMPARE(asVariant(box->SelBold()), bold);
        QCOMPARE(asVariant(box->SelItalic()), italic);
        QCOMPARE(asVariant(box->SelUnderline()), underline);
        QCOMPARE(asVariant(box->SelStrikeThru()), strike);
        QCOMPARE(asVariant(box->SelColor()), color);
    }

    // Starts from a selection in which all seven attributes are mixed. After the setters each
    // getter must return a single value, which shows that the runs and the break between the
    // paragraphs were all reached.
    void settersApplyToTheWholeSelection()
    {
        ShownBox box;
        buildFormattedScript(box);
        select(*box, 0, 30);
        box->setSelFontName(QStringLiteral("Arial"));
        box->setSelFontSize(10.5);
        box->setSelBold(true);
        box->setSelItalic(false);
        box->setSelUnderline(true);
        box->setSelStrikeThru(false);
        box->setSelColor(0x00FF00);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(10.5));
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QCOMPARE(box->SelItalic(), std::optional<bool>(false));
        QCOMPARE(box->SelUnderline(), std::optional<bool>(true));
        QCOMPARE(box->SelStrikeThru(), std::optional<bool>(false));
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(0x00FF00));
        // The selection itself is not touched by formatting it.
        QCOMPARE(box->SelStart(), 0);
        QCOMPARE(box->SelLength(), 30);
        QCOMPARE(box->Text(), QStringLiteral("Plain Bold Half Red Arial\nNext"));
        // Text outside the selection keeps its format.
        select(*box, 6, 5);
        box->setSelItalic(true);
        box->setSelFontSize(30);
        // The runs on both sides of the reformatted "Bold " are read back: 0 to 5 before it and 11
        // to 29 after it. Both must still hold the values set for the whole text.
        select(*box, 0, 6);
        QCOMPARE(box->SelItalic(), std::optional<bool>(false));
        QCOMPARE(box->SelFontSize(), std::optional<double>(10.5));
        select(*box, 11, 19);
        QCOMPARE(box->SelItalic(), std::optional<bool>(false));
        QCOMPARE(box->SelFontSize(), std::optional<double>(10.5));
    }

    void automaticColourIsTheAbsenceOfAColour()
    {
        ShownBox box;
        buildFormattedScript(box);
        // Red and the automatic colour, then the automatic colour over both.
        select(*box, 11, 9);
        // Characters 11 to 19 are the "Half " run, with no colour, and the red run, so no single
        // colour can be reported.
        QCOMPARE(box->SelColor(), std::nullopt);
        box->setSelColor(automaticTextColor);
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(automaticTextColor));
        // The getter alone could not show this: the red run must lose its foreground property
        // altogether, not receive a brush that happens to look like the default. Position 17 is
        // inside "Red ".
        QVERIFY(!formatOfCharacter(box->document(), 17).hasProperty(QTextFormat::ForegroundBrush));
        // Its other attributes survive.
        QCOMPARE(formatOfCharacter(box->document(), 12).fontPointSize(), 10.5);
        // Any negative value means the automatic colour; black is a colour of its own.
        box->setSelColor(0);
        // Zero has to come back as black and not be taken for "no colour set", since only negative
        // values select the automatic colour.
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(0));
        box->setSelColor(-1);
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(automaticTextColor));
    }

    // The same selection, its formatting changed behind the control's back.
    void attributesFollowChangesUnderTheSelection()
    {
        ShownBox box;
        buildFormattedScript(box);
        select(*box, 0, 6);
        QCOMPARE(box->SelBold(), std::optional<bool>(false));
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        // A second cursor on the same document makes characters 2 and 3 bold without going through
        // the control. Start and length stay 0 and 6, so an answer remembered for an unchanged
        // selection would wrongly still say "not bold".
        QTextCursor other(box->document());
        other.setPosition(2);
        other.setPosition(4, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        other.mergeCharFormat(bold);
        QCOMPARE(box->SelStart(), 0);
        QCOMPARE(box->SelLength(), 6);
        QCOMPARE(box->SelBold(), std::nullopt);
        // The control's font is the document's default font.
        box->setFont(QFont(QStringLiteral("Arial"), 20));
        // The selected characters have no family or size of their own, even after the merge of the
        // bold weight, so a new default font shows through at once.
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(20));
    }

    void unusableSizesAndNamesAreIgnored_data()
    {
        QTest::addColumn<double>("points");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -12.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    // Each row tries one bad size and, with it, a null font name. The bold run has to keep
    // reporting the default 48 points and Times New Roman, so neither call may leave a partial
    // change behind.
    void unusableSizesAndNamesAreIgnored()
    {
        QFETCH(double, points);
        ShownBox box;
        buildFormattedScript(box);
        select(*box, 6, 5);
        box->setSelFontSize(points);
        box->setSelFontName(QString());
        QCOMPARE(box->SelFontSize(), std::optional<double>(48.0));
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    }

    // A change of size over much of a long script would start a layout the control cannot finish:
    // it is refused before anything changes, with the "Error" box; what can be laid out goes in.
    void aSizeTheLayoutCannotFinishIsRefused_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("selectedShare");
        QTest::addColumn<bool>("applied");
        QTest::newRow("the whole script made 72 pt") << 72.0 << 1.0 << false;
        QTest::newRow("the whole script made the largest size") << 1638.0 << 1.0 << false;
        QTest::newRow("a twentieth of it made 72 pt") << 72.0 << 0.05 << true;
        QTest::newRow("the whole script made 14 pt") << 14.0 << 1.0 << true;
    }
    void aSizeTheLayoutCannotFinishIsRefused()
    {
        QFETCH(double, points);
        QFETCH(double, selectedShare);
        QFETCH(bool, applied);
        std::vector<platform::MessageBoxCall> messages;
        // Message boxes are collected here instead of being shown, so the test can count them and
        // compare their wording. The vector is declared before the guard and so outlives the
        // handler that refers to it.
        platform::setMessageBoxForTesting([&](const platform::MessageBoxCall& call) { messages.push_back(call); });
        // A failed QCOMPARE or QVERIFY returns from the function at once. The guard removes the
        // handler on that path as well, so later tests don't call into a vector that is gone.
        const auto restore = qScopeGuard([] { platform::setMessageBoxForTesting({}); });
        // A narrow control, so that a script of modest length is a long one at 72 pt.
        ShownBox box(QSize(200, 300));
        QTextCharFormat small;
        small.setFontPointSize(12);
        QString text;
        for (int line = 0; line < 5000; ++line)
            text += QStringLiteral("Line %1 of a long script read at a steady pace today.\n").arg(line, 5, 10, QLatin1Char('0'));
        box.append(text, small);
        // The RTF carries text and formatting together. Comparing it afterwards shows whether
        // anything changed, including a part of the selection resized before the refusal.
        const QString rtfBefore = box->TextRTF();

        // Line numbers are padded to five digits, so each line has 57 characters with its break
        // and the text has 285,000. A share of 0.05 selects about 14,250 characters, or 250 lines.
        select(*box, 0, int(double(text.size()) * selectedShare));
        box->setSelFontSize(points);

        if (applied) {
            QVERIFY(messages.empty());
            QCOMPARE(box->SelFontSize(), std::optional<double>(points));
            QVERIFY(box->TextRTF() != rtfBefore);
        } else {
            QCOMPARE(messages.size(), std::size_t(1));
            QCOMPARE(messages.front().title, QStringLiteral("Error"));
            QCOMPARE(messages.front().text, QStringLiteral("The script is too long for the prompt to show."));
            QCOMPARE(box->TextRTF(), rtfBefore);
        }
    }

    void caretFormatIsWhatTypingUses()
    {
        ShownBox box;
        box->setFocus();
        box->setPlainText(QStringLiteral("abc"));
        box->setSelStart(3);
        // Nothing is selected here, so the setters must not touch "abc"; they change the format
        // waiting at the caret. The getters report it before anything is typed, and "de" then
        // takes it while the first three characters stay as they were.
        box->setSelBold(true);
        box->setSelFontSize(20);
        box->setSelColor(0x0000FF);
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QCOMPARE(box->SelFontSize(), std::optional<double>(20));
        QTest::keyClicks(box.box.get(), QStringLiteral("de"));
        QCOMPARE(box->Text(), QStringLiteral("abcde"));
        select(*box, 3, 2);
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QCOMPARE(box->SelFontSize(), std::optional<double>(20));
        QCOMPARE(box->SelColor(), std::optional<std::int32_t>(0x0000FF));
        select(*box, 0, 3);
        QCOMPARE(box->SelBold(), std::optional<bool>(false));
    }

    // A new script: the whole text selected, its font set, then replaced by nothing. What the
    // operator types next comes out in that font.
    void emptiedScriptKeepsTheChosenFontForTyping_data()
    {
        QTest::addColumn<QString>("initialText");
        QTest::newRow("text in the default font") << QStringLiteral("An old script\nwith two paragraphs");
        QTest::newRow("already empty") << QString();
    }
    // The size 64 differs from the default 48, so reading it back shows that the chosen format
    // outlived the text it was applied to. In the row with no text there is never a selection, and
    // the format has to be kept from the caret alone.
    void emptiedScriptKeepsTheChosenFontForTyping()
    {
        QFETCH(QString, initialText);
        ShownBox box;
        box->setPlainText(initialText);
        box->setSelStart(0);
        box->setSelLength(int(box->Text().size()));
        box->setSelFontSize(64);
        box->setSelFontName(QStringLiteral("Times New Roman"));
        box->setSelText(QString());
        QVERIFY(box->Text().isEmpty());
        box->setFocus();
        QTest::keyClicks(box.box.get(), QStringLiteral("abc"));
        QCOMPARE(box->Text(), QStringLiteral("abc"));
        select(*box, 0, 3);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(64));
    }

    void emptiedParagraphKeepsTheFontAfterAClick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QPoint>("click");
        // "Words" is 5 characters and its break the sixth, so the second paragraph starts at 6 and
        // has 8 characters, 14 in all. Deleting 6 to 13 leaves the break, and with it an empty
        // second paragraph.
        const QString twoParagraphs = QStringLiteral("Words\nThe rest");
        QTest::newRow("the whole script") << twoParagraphs << 0 << 14 << QPoint(40, 20);
        QTest::newRow("the second paragraph") << twoParagraphs << 6 << 8 << QPoint(40, 100);
        QTest::newRow("a script that was empty already") << QString() << 0 << 0 << QPoint(40, 20);
    }
    void emptiedParagraphKeepsTheFontAfterAClick()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QPoint, click);
        ShownBox box;
        box->setPlainText(text);
        select(*box, start, length);
        box->setSelFontName(QStringLiteral("Arial"));
        box->setSelFontSize(30);
        box->setSelText(QString());
        box->setFocus();
        // A click puts the caret back where it was; the paragraph's own format then applies.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, click);
        // Checks that the click landed in the emptied paragraph. Had it hit the other one, the
        // text typed next would say nothing about the format kept here.
        QCOMPARE(box->SelStart(), start);
        QTest::keyClicks(box.box.get(), QStringLiteral("xy"));
        select(*box, start, 2);
        QCOMPARE(box->SelText(), QStringLiteral("xy"));
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelFontSize(), std::optional<double>(30));
    }

    // With the bold run gone, the caret stands at 6 between "Plain " and "Half ", neither of which
    // is bold. The expected bold can only come from the deleted text, so it must be carried over
    // to the caret.
    void typingAfterDeletingASelectionKeepsItsFormat()
    {
        ShownBox box;
        buildFormattedScript(box);
        // The bold run: typing at the caret goes on in bold, not in the plain text before it.
        select(*box, 6, 5);
        box->setSelText(QString());
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        box->setFocus();
        QTest::keyClicks(box.box.get(), QStringLiteral("zz"));
        select(*box, 6, 2);
        QCOMPARE(box->SelText(), QStringLiteral("zz"));
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
    }

    void replacedTextTakesTheFormatOfTheSelectionStart()
    {
        ShownBox box;
        buildFormattedScript(box);
        // From the bold run into the 10.5-point run.
        select(*box, 6, 7);
        // Seven characters, "Bold Ha", are replaced. The CR LF pair becomes one paragraph break,
        // so three characters go in and the caret ends at 6 + 3 = 9. All three take the format of
        // the "B" at the start, not the 10.5 points at the end.
        box->setSelText(QStringLiteral("X\r\nY"));
        QCOMPARE(box->Text(), QStringLiteral("Plain X\nYlf Red Arial\nNext"));
        QCOMPARE(box->SelStart(), 9);
        QCOMPARE(box->SelLength(), 0);
        select(*box, 6, 3);
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QCOMPARE(box->SelFontSize(), std::optional<double>(48));
        // Inserting at a caret uses the caret's format.
        box->setSelStart(20);
        // The text is now four characters shorter, so "Arial" begins at 16 instead of 20. Position
        // 20 is between its "a" and "l", and the inserted mark takes over that run's italic and
        // family.
        box->setSelText(QStringLiteral("!"));
        select(*box, 20, 1);
        QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
        QCOMPARE(box->SelItalic(), std::optional<bool>(true));
    }

    // The caret is put at 25 before the search, inside the second "__END__". The expected 10 shows
    // that the search starts at the beginning of the text and not at the caret, and the lower-case
    // row must pass over 10 and 20 to reach 30.
    void findSelectsTheFirstExactOccurrence_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("position");
        QTest::newRow("first of two") << QStringLiteral("__END__") << 10;
        QTest::newRow("case matters") << QStringLiteral("__end__") << 30;
        QTest::newRow("absent") << QStringLiteral("__FIN__") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("at the very start") << QStringLiteral("Opening") << 0;
    }
    void findSelectsTheFirstExactOccurrence()
    {
        QFETCH(QString, word);
        QFETCH(int, position);
        ShownBox box;
        box->setPlainText(QStringLiteral("Opening a\n__END__ b\n__END__ c __end__"));
        box->setSelStart(25);
        QCOMPARE(box->Find(word), position);
        if (position < 0) {
            // A failed search has to leave the caret where it was, with nothing selected.
            QCOMPARE(box->SelStart(), 25);
            QCOMPARE(box->SelLength(), 0);
            return;
        }
        QCOMPARE(box->SelStart(), position);
        QCOMPARE(box->SelText(), word);
    }

    void selChangeComesOncePerChange()
    {
        ShownBox box;
        box->setPlainText(QStringLiteral("hello world\nsecond line"));
        box->setSelStart(0);
        // The spy is created after the caret has been put at 0, so the counts start from a known
        // selection and leave out the signals from loading the text.
        QSignalSpy changes(box.box.get(), &platform::RichTextBox::SelChange);
        QList<int> starts;
        // The handler reads the selection while the signal is being delivered and packs it as
        // start * 100 + length, so start 3 with length 4 is 304. This works because the lengths
        // here stay below 100.
        connect(box.box.get(), &platform::RichTextBox::SelChange, this,
                [&] { starts << box->SelStart() * 100 + box->SelLength(); });

        box->setSelStart(3);
        QCOMPARE(changes.count(), 1);
        box->setSelStart(3);
        QCOMPARE(changes.count(), 1);
        box->setSelLength(4);
        QCOMPARE(changes.count(), 2);
        // Formatting changes no selection.
        box->setSelBold(true);
        QCOMPARE(changes.count(), 2);
        box->setFocus();
        // An arrow key without Shift collapses the selection 3 to 7 to its right end, giving 700.
        // With Shift it then extends by one character to 701, and typing replaces that character
        // and leaves the caret at 8.
        QTest::keyClick(box.box.get(), Qt::Key_Right);
        QCOMPARE(changes.count(), 3);
        QTest::keyClick(box.box.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(changes.count(), 4);
        QTest::keyClick(box.box.get(), Qt::Key_X);
        QCOMPARE(changes.count(), 5);
        box->setSelText(QStringLiteral("abc"));
        QCOMPARE(changes.count(), 6);
        // One "o" was replaced by "x" and "abc" was inserted, so "second" moved from 12 to 15.
        // Together with its length of 6 that is the last recorded value, 1506, and the move and
        // the selecting must arrive as a single signal.
        box->Find(QStringLiteral("second"));
        QCOMPARE(changes.count(), 7);
        // Each handler saw the selection as it was after its change.
        QCOMPARE(starts, (QList<int>{300, 304, 700, 701, 800, 1100, 1506}));
    }
};

// Supplies main() with an application object, which widgets need before they can be created, and
// runs the private slots of the class as tests.
QTEST_MAIN(tst_RichTextBoxSelection)
#include "tst_richtextbox_selection.moc"
