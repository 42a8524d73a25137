/*
 * Drives the font dialog through the prompt window and checks what it shows, what it records in
 * AppState and what it does to the text. FontFixture brings up the windows, setScript() fills the
 * rich text box, select() makes the selection whose format AppState records, and open()
 * right-clicks it and runs a callback while the dialog is up. Seen keeps the dialog's opening
 * state, and looks() reads the text back character by character for comparison. The selection has
 * to come before open(), and a test that overrides a recorded value does so between the two.
 * AppState and the windows outlive a single test, so each test sets its own script and selection.
 */
#include "TestSupport.h"
#include "format/frmFont.h"
#include "platform/Color.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "widgets/Palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>
#include <functional>

using Module1::AppState;

namespace {

// One character's look, as the operator would describe it.
struct Look {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor colour;
    // Compares points exactly, as doubles. That works here because the sizes used are whole
    // numbers, which go through QTextCharFormat unchanged.
    bool operator==(const Look&) const = default;
};

// A flag that is off prints as an empty string, so only the attributes that are on appear by name
// between the size and the colour.
QDebug operator<<(QDebug d, const Look& l)
{
    return d << l.family << l.points << (l.bold ? "bold" : "") << (l.italic ? "italic" : "") << (l.underline ? "underline" : "")
             << (l.strike ? "strike" : "") << l.colour.name();
}

// Reads back what formatOf() writes. A format without a family list gives an empty family, since
// value(0) returns an empty string on an empty list. Any weight above Medium counts as bold, so
// DemiBold does too.
Look lookOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return {families.value(0), f.fontPointSize(), f.fontWeight() > QFont::Medium, f.fontItalic(),
            f.fontUnderline(), f.fontStrikeOut(), f.foreground().color()};
}

// Sets every attribute, the ones that are off included, so that a run states its whole look and
// takes nothing from the box's default font or from the run before it.
QTextCharFormat formatOf(const Look& l)
{
    QTextCharFormat f;
    f.setFontFamilies({l.family});
    f.setFontPointSize(l.points);
    f.setFontWeight(l.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(l.italic);
    f.setFontUnderline(l.underline);
    f.setFontStrikeOut(l.strike);
    f.setForeground(l.colour);
    return f;
}

// What the dialog showed while it was open.
struct Seen {
    // Empty when the list has no current entry, which is how a test recognises a font that matched
    // nothing. The same holds for fontSize.
    QString fontName;
    QString fontSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Indexes of the swatches whose outline shape is shown, in ascending order. A list rather than
    // one number, so that two outlines at once or none at all can be told from the expected one.
    QList<int> outlined;
    QFont sampleFont;
    QColor sampleColour;
    QColor sampleBack;
};

// An installed family other than the dialogs' own font, so that a preselection shows.
QString installedFamily()
{
    const QStringList families = QFontDatabase::families();
    // The first name that is installed wins. Callers get an empty string when none is, and skip
    // their test.
    for (const char* name : {"Liberation Serif", "DejaVu Serif", "Nimbus Roman"})
        if (families.contains(QString::fromLatin1(name)))
            return QString::fromLatin1(name);
    return QString();
}

// Sets up the windows a test needs and offers static helpers that act on the one prompt window.
// The helpers need a live fixture, because its constructor is what shows that window.
class FontFixture : public testsupport::ProgramFixture {
public:
    FontFixture()
    {
        // The hook is a global of the dialog, so it is emptied before the windows come up and
        // again on destruction. A callback from one test must not run in the next.
        frmFont::setShownHookForTesting({});
        frmMain::instance().Show();
        frmMain::instance().ShowPrompt();
        // Tests that check the active window or send keys depend on this activation. A failure
        // only warns, as a constructor cannot end a test, and the checks that need focus then fail
        // by themselves.
        if (!QTest::qWaitForWindowActive(&frmPrompt::instance().form()))
            qWarning("the prompt window did not become active");
    }
    ~FontFixture() { frmFont::setShownHookForTesting({}); }

    static platform::RichTextBox& box() { return frmPrompt::instance().RichTextBox1(); }

    // Replaces the script with runs of text, each in its own look.
    static void setScript(const std::vector<std::pair<QString, Look>>& runs)
    {
        box().clear();
        // Starts at position 0 of the emptied document. insertText() leaves the cursor behind the
        // inserted text, so the runs follow one another in the order given.
        QTextCursor c(box().document());
        for (const auto& [text, look] : runs)
            c.insertText(text, formatOf(look));
    }

    // Gives one Look per visible character. Whitespace is left out, so an index into the result
    // equals a text position only for a script without spaces: "Say HELLO now" has 13 characters
    // but gives 11 looks.
    static std::vector<Look> looks()
    {
        std::vector<Look> result;
        QTextCursor c(box().document());
        // characterCount() includes the paragraph separator that ends every document, which is not
        // part of the script.
        const int end = box().document()->characterCount() - 1;
        // charFormat() describes the character before the cursor, so position i stands for
        // character i - 1. Starting at 0 would read the first character twice.
        for (int i = 1; i <= end; ++i) {
            c.setPosition(i);
            if (!box().document()->characterAt(i - 1).isSpace())
                result.push_back(lookOf(c.charFormat()));
        }
        return result;
    }

    // Selects in one step, as a drag of the mouse ends: one selection change, recorded at once.
    static void select(int start, int length)
    {
        // The cursor is moved on its own copy and handed to the box only when both ends are set.
        // Moving the box's cursor in two steps would report an empty selection at the start
        // position first.
        QTextCursor c(box().document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        box().setTextCursor(c);
    }

    // Opens the dialog the way the operator does (a right click on the selection), records what
    // it shows, does `act` and returns once the dialog has closed.
    static Seen open(const std::function<void()>& act)
    {
        Seen seen;
        bool shown = false;
        // The hook captures locals of this function by reference. That is sound because the mouse
        // handler below does not return before the dialog has closed, and the hook is removed
        // right after it.
        frmFont::setShownHookForTesting([&] {
            shown = true;
            frmFont& d = frmFont::instance();
            // The index decides, not the text: an editable combo box can show text that matches no
            // entry, and that must read as nothing selected.
            seen.fontName = d.lstFontName().currentIndex() >= 0 ? d.lstFontName().currentText() : QString();
            seen.fontSize = d.lstFontSize().currentIndex() >= 0 ? d.lstFontSize().currentText() : QString();
            seen.bold = d.chkBold().isChecked();
            seen.italic = d.chkItalic().isChecked();
            seen.underline = d.chkUnderline().isChecked();
            seen.strike = d.chkStrike().isChecked();
            // isHidden() reports the state set on the shape itself. It does not depend on whether
            // the windows around it are visible at this moment.
            for (int i = 0; i < palette::swatchCount; ++i)
                if (!d.Shape1(i).isHidden())
                    seen.outlined << i;
            seen.sampleFont = d.lblSample().font();
            seen.sampleColour = d.lblSample().palette().color(QPalette::WindowText);
            seen.sampleBack = d.lblSample().palette().color(QPalette::Window);
            // Runs last, so that Seen describes the dialog as it opened and not what the test then
            // did to it. A test that wants a later state reads it inside its own callback.
            act();
            // Whatever happened, the test goes on.
            if (d.isLoaded() && d.form().isVisible())
                d.form().reject();
        });
        // A blocking call: the dialog opens, the hook runs and the dialog closes before the next
        // line is reached.
        frmPrompt::instance().RichTextBox1_MouseDown(platform::vbRightButton, 0, 10, 10);
        frmFont::setShownHookForTesting({});
        // Without the hook, Seen keeps its defaults and the callback has not run. The warning
        // explains the comparisons that fail afterwards.
        if (!shown)
            qWarning("the dialog was not shown");
        return seen;
    }

    // Static and without parameters, so that its address can be passed to open() when a test only
    // confirms the dialog.
    static void clickOK() { QTest::mouseClick(&frmFont::instance().cmdOK(), Qt::LeftButton); }
};

const QColor red(255, 0, 0);

} // namespace

// Each test makes its own FontFixture. The ones that depend on an installed serif family look for
// it first and skip before any window is shown.
class tst_FontDialog : public QObject {
    Q_OBJECT
private slots:
    void theDialogAndItsControls()
    {
        FontFixture fx;
        FontFixture::setScript(
            {{QStringLiteral("Words"), {QStringLiteral("DejaVu Sans"), 12, false, false, false, false, Qt::white}}});
        FontFixture::select(0, 5);
        QStringList sizes;
        QStringList fonts;
        // Each flag starts at the opposite of the value expected below, so the checks also fail if
        // the callback never ran.
        bool editableSize = false, editableName = true, modal = false, fixed = false;
        QSize client;
        QString caption;
        QList<QRect> places;
        QList<QRect> swatchCells;
        FontFixture::open([&] {
            frmFont& d = frmFont::instance();
            QDialog& w = d.form();
            caption = w.windowTitle();
            client = w.size();
            modal = w.isModal();
            // Equal minimum and maximum sizes mean that the window cannot be resized.
            fixed = w.minimumSize() == w.maximumSize();
            for (int i = 0; i < d.lstFontSize().count(); ++i)
                sizes << d.lstFontSize().itemText(i);
            for (int i = 0; i < d.lstFontName().count(); ++i)
                fonts << d.lstFontName().itemText(i);
            editableSize = d.lstFontSize().isEditable();
            editableName = d.lstFontName().isEditable();
            // The order must be that of the design table below, which is compared index by index.
            // Positions are mapped to the dialog because the sample label may sit inside its
            // frame, where its own coordinates would start from the frame's corner.
            for (QWidget* c : std::initializer_list<QWidget*>{
                     &d.Label1(), &d.lstFontName(), &d.Label2(), &d.lstFontSize(), &d.chkBold(), &d.chkItalic(),
                     &d.chkUnderline(), &d.chkStrike(), &d.Frame1(), &d.lblSample(), &d.Frame2(), &d.cmdOK(), &d.cmdCancel()})
                places << QRect(c->mapTo(&w, QPoint(0, 0)), c->size());
            for (int i = 0; i < palette::swatchCount; ++i)
                swatchCells << QRect(d.lblColor(i).mapTo(&d.Frame2(), QPoint(0, 0)), d.lblColor(i).size());
            // A failing check in here returns from the lambda only, not from the test. The later
            // statements of the lambda are skipped, open() still closes the dialog, and the test
            // is marked as failed.
            QCOMPARE(d.Label1().text(), QStringLiteral("Font Name"));
            QCOMPARE(d.Label2().text(), QStringLiteral("Font Size"));
            QCOMPARE(d.chkBold().text(), QStringLiteral("Bold"));
            QCOMPARE(d.chkItalic().text(), QStringLiteral("Italic"));
            QCOMPARE(d.chkUnderline().text(), QStringLiteral("Underline"));
            QCOMPARE(d.chkStrike().text(), QStringLiteral("Strike Through"));
            QCOMPARE(d.Frame1().title(), QStringLiteral("Sample"));
            QCOMPARE(d.lblSample().text(), QStringLiteral("AaBbYyZz"));
            QCOMPARE(d.Frame2().title(), QStringLiteral("Font Color:"));
            QCOMPARE(d.cmdOK().text(), QStringLiteral("OK"));
            QCOMPARE(d.cmdCancel().text(), QStringLiteral("Cancel"));
            QVERIFY(!w.windowIcon().isNull());
            QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(d.lblColor(17).palette().color(QPalette::Window), red);
        });
        QCOMPARE(caption, QStringLiteral("Edit Selected Text"));
        QCOMPARE(client, QSize(588, 268));
        QVERIFY(modal);
        QVERIFY(fixed);
        QVERIFY(!frmFont::instance().isLoaded()); // destroyed on closing
        QCOMPARE(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "64",
                                     "72"}));
        QVERIFY(editableSize);
        QVERIFY(!editableName);
        // The fonts the project installs stand in this order, written out by hand: alphabetical, a
        // shorter name before the longer one it begins (fontNamesArePlainFamilies checks the rest).
        QStringList known;
        // Keeps the families this machine has, in the order written here. The list from the dialog
        // is then cut down to the same families, so other installed fonts between them do not
        // matter, while a wrong order or a repeated name does.
        for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Mono", "Liberation Sans",
                                   "Liberation Sans Narrow", "Liberation Serif"})
            if (fonts.contains(QString::fromLatin1(family)))
                known << QString::fromLatin1(family);
        // With fewer than two families there would be no order to compare.
        QVERIFY2(known.size() >= 2, "the fonts that build.sh installs are missing");
        QStringList listed;
        for (const QString& f : fonts)
            if (known.contains(f))
                listed << f;
        QCOMPARE(listed, known);
        // Left, top, width and height of each control, in the order in which the places were
        // collected.
        const QList<QRect> design = {{8, 8, 129, 25},   {8, 24, 209, 21},   {224, 8, 81, 25},    {224, 24, 81, 21},
                                     {312, 24, 41, 17}, {360, 24, 49, 17},  {408, 20, 65, 25},   {480, 24, 97, 17},
                                     {8, 48, 297, 177}, {16, 64, 281, 153}, {312, 48, 265, 177}, {440, 232, 65, 25},
                                     {512, 232, 65, 25}};
        // The check boxes may widen into the gap before their right-hand neighbour, never further.
        QCOMPARE(places.size(), design.size());
        for (int i = 0; i < design.size(); ++i) {
            // Rows 4 to 7 are Bold, Italic, Underline and Strike Through. Their labels need more
            // or less room depending on the font and style.
            const bool checkBox = i >= 4 && i <= 7;
            if (!checkBox) {
                QCOMPARE(places[i], design[i]);
                continue;
            }
            QCOMPARE(places[i].topLeft(), design[i].topLeft());
            QCOMPARE(places[i].height(), design[i].height());
            QVERIFY(places[i].width() >= design[i].width());
            // QRect::right() is left + width - 1. Bold starts at 312 and Italic at 360, so Bold
            // may grow to a width of 48, whose right edge is 359. Strike Through has no neighbour
            // and is held by the dialog's width.
            QVERIFY(places[i].width() == design[i].width() ||
                    places[i].right() < (i < 7 ? design[i + 1].left() : client.width()));
        }
        // Eight swatches to a row, 32 pixels apart across and 24 down. Swatch 17 is in column 1 of
        // row 2, at x = 8 + 32 = 40 and y = 24 + 48 = 72.
        for (int i = 0; i < palette::swatchCount; ++i)
            QCOMPARE(swatchCells[i], QRect(8 + 32 * (i % 8), 24 + 24 * (i / 8), 25, 17));
    }

    // Each installed family once, by the plain name a font is asked for by, in sorted order. The
    // expectation comes from fontconfig, not from the list's own rule.
    void fontNamesArePlainFamilies()
    {
        FontFixture fx;
        FontFixture::setScript(
            {{QStringLiteral("Words"), {QStringLiteral("DejaVu Sans"), 12, false, false, false, false, Qt::white}}});
        FontFixture::select(0, 5);
        QStringList fonts;
        FontFixture::open([&] {
            QComboBox& names = frmFont::instance().lstFontName();
            for (int i = 0; i < names.count(); ++i)
                fonts << names.itemText(i);
            FontFixture::clickOK();
        });
        QVERIFY(!fonts.isEmpty());
        // Neighbours that compare equal pass here, so a repeated name gets through this loop. The
        // set below catches it, as its size would be smaller than the list's.
        for (int i = 1; i < fonts.size(); ++i)
            QVERIFY2(fonts[i - 1].compare(fonts[i], Qt::CaseInsensitive) <= 0, qPrintable(fonts[i - 1] + " / " + fonts[i]));
        QCOMPARE(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
        // Qt writes a family that several foundries supply as "Family [Foundry]". Such a name must
        // not reach the list.
        for (const QString& name : fonts)
            QVERIFY2(!name.contains(QLatin1Char('[')), qPrintable(name));

        // Every entry is a family fontconfig knows by that name; families that more than one
        // foundry supplies on this machine appear once, plainly.
        QProcess fcList;
        // Prints one line per font, the family names before the bar and the foundry after it. The
        // doubled backslash leaves the \n for fc-list to interpret.
        fcList.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{family}|%{foundry}\\n")});
        if (!fcList.waitForFinished(20000) || fcList.exitCode() != 0)
            QSKIP("fc-list is not available to say which families are installed");
        // Qt offers fontconfig's generic aliases too.
        QSet<QString> known = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};
        QHash<QString, QSet<QString>> foundries;
        for (const QByteArray& line : fcList.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('|');
            // Also drops the empty piece that split() yields after the last line break.
            if (parts.size() != 2 || parts[0].isEmpty())
                continue;
            // One font can carry several family names, separated by commas. All of them are
            // accepted as known, but the foundries are gathered under the first name only.
            const QStringList names = QString::fromUtf8(parts[0]).split(QLatin1Char(','));
            for (const QString& n : names)
                known.insert(n);
            foundries[names.first()].insert(QString::fromUtf8(parts[1]));
        }
        for (const QString& name : fonts)
            QVERIFY2(known.contains(name), qPrintable(name));
        int shared = 0;
        for (auto it = foundries.cbegin(); it != foundries.cend(); ++it) {
            // A family from a single foundry has no suffix to lose, so only shared families test
            // the rule.
            if (it.value().size() < 2)
                continue;
            ++shared;
            QCOMPARE(fonts.count(it.key()), 1);
        }
        // Warns instead of skipping, because the earlier checks have already run and their result
        // should count.
        if (shared == 0)
            qWarning(
                "no family here comes from two foundries (fonts-urw-base35 has some); the plain-name checks above still ran");
    }
    void opensWithTheRecordedFormat()
    {
        const QString family = installedFamily();
        if (family.isEmpty())
            QSKIP("none of the serif families this test uses is installed");
        FontFixture fx;
        const Look boldRed{family, 24, true, false, false, false, red};
        const Look plain{QStringLiteral("DejaVu Sans"), 12, false, false, false, false, Qt::white};
        FontFixture::setScript(
            {{QStringLiteral("Say "), plain}, {QStringLiteral("HELLO"), boldRed}, {QStringLiteral(" now"), plain}});
        const std::vector<Look> before = FontFixture::looks();
        // "Say " takes positions 0 to 3, so this selects exactly "HELLO".
        FontFixture::select(4, 5);
        // The format is recorded by the selection itself, before the dialog opens. Pure red is 255
        // because red is the lowest byte of the recorded colour.
        QCOMPARE(AppState.SelFontSize, std::int16_t(24));
        QCOMPARE(AppState.SelColor, 255);

        const Seen seen = FontFixture::open(&FontFixture::clickOK);
        QCOMPARE(seen.fontName, family);
        QCOMPARE(seen.fontSize, QStringLiteral("24"));
        QVERIFY(seen.bold && !seen.italic && !seen.underline && !seen.strike);
        // Swatch 17 is the red one, as the test of the controls checks.
        QCOMPARE(seen.outlined, QList<int>{17});
        QCOMPARE(seen.sampleFont.family(), family);
        QCOMPARE(seen.sampleFont.pointSizeF(), 24.0);
        QVERIFY(seen.sampleFont.bold());
        QCOMPARE(seen.sampleColour, red);
        QCOMPARE(seen.sampleBack, platform::colorFromValue(4194304));

        // OK rewrote the same seven attributes: nothing looks different, the caret is at the start.
        QCOMPARE(FontFixture::looks(), before);
        QCOMPARE(FontFixture::box().SelLength(), 0);
        QCOMPARE(FontFixture::box().SelStart(), 4);
        // Activation comes from the window system some time after the dialog has closed, so the
        // check is repeated until it holds or times out.
        QTRY_COMPARE(QApplication::activeWindow(), &frmPrompt::instance().form());
    }

    // Italic on a partly italic selection: untouched, OK leaves each run as it was; the box
    // clicked (on, or on and off again) gives the whole selection what it then shows.
    void okAppliesItalicOnlyWhenChanged_data()
    {
        QTest::addColumn<bool>("recordedItalic");
        QTest::addColumn<int>("clicks");
        QTest::newRow("italic recorded, untouched: runs kept") << true << 0;
        QTest::newRow("upright recorded, untouched: runs kept") << false << 0;
        QTest::newRow("upright recorded, clicked: all italic") << false << 1;
        QTest::newRow("italic recorded, clicked: all upright") << true << 1;
        QTest::newRow("clicked twice: all as recorded") << false << 2;
    }
    void okAppliesItalicOnlyWhenChanged()
    {
        QFETCH(bool, recordedItalic);
        QFETCH(int, clicks);
        FontFixture fx;
        const Look upright{QStringLiteral("DejaVu Sans"), 20, false, false, false, false, Qt::white};
        Look slanted = upright;
        slanted.italic = true;
        FontFixture::setScript({{QStringLiteral("plain"), upright}, {QStringLiteral("slanted"), slanted}});
        // The last selection that had one value for italic leaves it recorded.
        FontFixture::select(recordedItalic ? 6 : 0, 1);
        QCOMPARE(AppState.SelItalic, recordedItalic);
        const std::vector<Look> before = FontFixture::looks();
        FontFixture::select(2, 8); // "ainslant": partly italic
        const Seen seen = FontFixture::open([&] {
            for (int i = 0; i < clicks; ++i)
                QTest::mouseClick(&frmFont::instance().chkItalic(), Qt::LeftButton);
            FontFixture::clickOK();
        });
        QCOMPARE(seen.italic, recordedItalic);
        const std::vector<Look> after = FontFixture::looks();
        // An odd number of clicks flips the box. Two clicks bring it back to the recorded value,
        // yet the selection still gets that value throughout, unlike with no click at all.
        const bool chosen = clicks % 2 ? !recordedItalic : recordedItalic;
        // The script has no spaces, so i is also the text position. The selection of 8 characters
        // from position 2 covers positions 2 to 9.
        for (std::size_t i = 0; i < after.size(); ++i) {
            const bool selected = i >= 2 && i < 10;
            QCOMPARE(after[i].italic, selected && clicks > 0 ? chosen : before[i].italic);
        }
    }

    // A selection of runs in different fonts, sizes and colours made italic: each run keeps its
    // own font, size and colour.
    void italicKeepsEachRunsFontSizeAndColour()
    {
        FontFixture fx;
        const Look first{QStringLiteral("DejaVu Sans"), 20, true, false, false, false, Qt::white};
        const Look second{QStringLiteral("DejaVu Serif"), 36, false, false, true, false, red};
        const Look third{QStringLiteral("Liberation Mono"), 12, false, false, false, true, Qt::green};
        FontFixture::setScript(
            {{QStringLiteral("one "), first}, {QStringLiteral("two "), second}, {QStringLiteral("three"), third}});
        // The expected result is the text as it stood with italic switched on, so weight,
        // underline and strike-through are held to each run's own value as well.
        std::vector<Look> expected = FontFixture::looks();
        for (Look& l : expected)
            l.italic = true;
        // 4 + 4 + 5 characters: the whole script.
        FontFixture::select(0, 13);
        FontFixture::open([] {
            QTest::mouseClick(&frmFont::instance().chkItalic(), Qt::LeftButton);
            FontFixture::clickOK();
        });
        QCOMPARE(FontFixture::looks(), expected);
    }

    // Select All and OK: the view stays at the reading place instead of following the caret.
    void selectAllAndOkKeepTheView()
    {
        FontFixture fx;
        const Look look{QStringLiteral("DejaVu Sans"), 28, false, false, false, false, Qt::white};
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("Line %1 of a long script.\n").arg(i);
        FontFixture::setScript({{text, look}});
        platform::RichTextBox& box = FontFixture::box();
        box.setScrollPos(QPoint(0, 3000));
        // Read back rather than assumed, as the box may limit the position to its scroll range. It
        // must be above 0, or a view that jumps to the start would go unnoticed.
        const QPoint reading = box.scrollPos();
        QVERIFY(reading.y() > 0);
        frmPrompt::instance().cmdAll_Click();
        FontFixture::open([] {
            QTest::mouseClick(&frmFont::instance().chkBold(), Qt::LeftButton);
            FontFixture::clickOK();
        });
        // Shows that OK did change the text. Without this, an unmoved view would prove nothing.
        QVERIFY(FontFixture::looks().front().bold);
        QCOMPARE(box.scrollPos(), reading);
    }

    void struckTextStaysStruck()
    {
        FontFixture fx;
        // Underline is on together with strike-through, so the test would also notice one of the
        // two being lost while the other is kept.
        const Look struck{QStringLiteral("DejaVu Sans"), 18, false, false, true, true, Qt::white};
        FontFixture::setScript({{QStringLiteral("gone"), struck}});
        const std::vector<Look> before = FontFixture::looks();
        FontFixture::select(0, 4);
        const Seen seen = FontFixture::open(&FontFixture::clickOK);
        QVERIFY(seen.strike);
        QVERIFY(seen.underline);
        QCOMPARE(FontFixture::looks(), before);
    }

    void noRecordedSizeSelectsTheSmallest()
    {
        FontFixture fx;
        const Look small{QStringLiteral("DejaVu Sans"), 10, false, false, false, false, Qt::white};
        Look large = small;
        large.points = 30;
        FontFixture::setScript({{QStringLiteral("ab"), small}, {QStringLiteral("cd"), large}});
        // Mixed sizes keep the recorded size; as at start-up, when every selection so far had
        // mixed sizes, none is recorded.
        FontFixture::select(1, 2);
        // Set after the selection, which could otherwise record a size over it.
        AppState.SelFontSize = 0;
        const Seen seen = FontFixture::open(&FontFixture::clickOK);
        QCOMPARE(seen.fontSize, QStringLiteral("8"));
        QCOMPARE(seen.sampleFont.pointSizeF(), 8.0);
        // The size shown was not chosen: OK leaves each run its own.
        const std::vector<Look> after = FontFixture::looks();
        // Characters 1 and 2 were selected, with 10 and 30 points. Character 3 lies outside the
        // selection and shows that nothing spread beyond it.
        QCOMPARE(after[1].points, 10.0);
        QCOMPARE(after[2].points, 30.0);
        QCOMPARE(after[3].points, 30.0);
    }

    void aSystemColourSelectsWhite()
    {
        FontFixture fx;
        FontFixture::setScript(
            {{QStringLiteral("text"), {QStringLiteral("DejaVu Sans"), 12, false, false, false, false, Qt::green}}});
        FontFixture::select(0, 4);
        // Set after select(), which records the text's own green. The value has its top bit set
        // and does not fit a positive 32-bit integer, hence the cast.
        AppState.SelColor = static_cast<std::int32_t>(0x80000008u); // the window-text system colour
        std::int32_t during = 0;
        const Seen seen = FontFixture::open([&] {
            during = AppState.SelColor;
            FontFixture::clickOK();
        });
        QCOMPARE(seen.outlined, QList<int>{0});
        QCOMPARE(seen.sampleColour, QColor(Qt::white));
        // 16777215 is 0xFFFFFF. Opening the dialog replaced the system colour in AppState itself,
        // not just in the sample.
        QCOMPARE(during, 16777215);
        // White only stands in for the colour in the dialog; not chosen, it is not applied.
        QCOMPARE(FontFixture::looks().front().colour, QColor(Qt::green));
    }

    void typingASizeChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        // The rows cover text that matches no entry, text that an autocompleting box would extend
        // to "20", and text equal to an entry. The last is the hardest case, since the box could
        // select that entry by itself.
        QTest::newRow("30, no entry, Enter") << QStringLiteral("30") << true;
        QTest::newRow("2, the start of 20, Enter") << QStringLiteral("2") << true;
        QTest::newRow("2, the start of 20, focus moves on") << QStringLiteral("2") << false;
        QTest::newRow("36, an entry, Enter") << QStringLiteral("36") << true;
        QTest::newRow("36, an entry, focus moves on") << QStringLiteral("36") << false;
    }
    void typingASizeChangesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        FontFixture fx;
        FontFixture::setScript(
            {{QStringLiteral("text"), {QStringLiteral("DejaVu Sans"), 24, false, false, false, false, Qt::white}}});
        FontFixture::select(0, 4);
        double sampleAfterTyping = 0;
        std::int16_t recordedAfterTyping = 0;
        QString shown;
        FontFixture::open([&] {
            QLineEdit* edit = frmFont::instance().lstFontSize().lineEdit();
            edit->setFocus();
            // The typed keys replace the 24 shown in the box instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // Taken before Enter and before the focus moves, so that it shows whether typing alone
            // completed the text.
            shown = edit->text();
            if (enter)
                QTest::keyClick(edit, Qt::Key_Return);
            // The OK button takes the focus as a click on it would; the size box loses it.
            frmFont::instance().cmdOK().setFocus();
            // Sample and record are read before OK is clicked, when Enter and the loss of focus
            // have had their effect.
            sampleAfterTyping = frmFont::instance().lblSample().font().pointSizeF();
            recordedAfterTyping = AppState.SelFontSize;
            FontFixture::clickOK();
        });
        QCOMPARE(shown, typed); // what was typed, not completed to an entry
        QCOMPARE(sampleAfterTyping, 24.0);
        QCOMPARE(recordedAfterTyping, std::int16_t(24));
        QCOMPARE(FontFixture::looks().front().points, 24.0);
    }

    void choosingChangesTheSampleAndOkAppliesIt()
    {
        const QString family = installedFamily();
        if (family.isEmpty())
            QSKIP("none of the serif families this test uses is installed");
        FontFixture fx;
        FontFixture::setScript(
            {{QStringLiteral("text"), {QStringLiteral("DejaVu Sans"), 24, false, false, false, false, Qt::white}}});
        FontFixture::select(0, 4);
        Seen during;
        FontFixture::open([&] {
            frmFont& d = frmFont::instance();
            // Choose through the lists' own keys: the entry below, then the same way back.
            QComboBox& names = d.lstFontName();
            const int target = names.findText(family);
            // Puts the list next to the wanted family so that one arrow key lands on it. A key
            // press makes the combo box emit activated(), which setCurrentIndex() alone does not.
            // The first entry has none above it and is reached from below.
            names.setCurrentIndex(target > 0 ? target - 1 : target + 1);
            QTest::keyClick(&names, target > 0 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(&d.lstFontSize(), Qt::Key_Down); // 24 -> 26
            QTest::mouseClick(&d.chkItalic(), Qt::LeftButton);
            QTest::mouseClick(&d.chkUnderline(), Qt::LeftButton);
            QTest::mouseClick(&d.lblColor(40), Qt::LeftButton);
            // Comes from AppState, unlike in open(): a choice in the list is recorded at once,
            // before OK.
            during.fontName = AppState.SelFontName;
            during.sampleFont = d.lblSample().font();
            during.sampleColour = d.lblSample().palette().color(QPalette::WindowText);
            for (int i = 0; i < palette::swatchCount; ++i)
                if (!d.Shape1(i).isHidden())
                    during.outlined << i;
            FontFixture::clickOK();
        });
        QCOMPARE(during.fontName, family);
        QCOMPARE(during.sampleFont.family(), family);
        QCOMPARE(during.sampleFont.pointSizeF(), 26.0);
        // Bold was not clicked and has to stay off while the two clicked boxes take effect.
        QVERIFY(during.sampleFont.italic() && during.sampleFont.underline() && !during.sampleFont.bold());
        QCOMPARE(during.sampleColour, QColor(Qt::black));
        QCOMPARE(during.outlined, QList<int>{40});
        // All the attributes are compared, so strike-through, which was never touched, must still
        // be off.
        const Look expected{family, 26, false, true, true, false, Qt::black};
        for (const Look& l : FontFixture::looks())
            QCOMPARE(l, expected);
        QCOMPARE(FontFixture::box().SelLength(), 0);
        QCOMPARE(FontFixture::box().SelStart(), 0);
    }

    void cancelAndTheCloseBoxChangeNoText_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel: the selection collapses") << false;
        QTest::newRow("close box: the selection stays") << true;
    }
    void cancelAndTheCloseBoxChangeNoText()
    {
        QFETCH(bool, closeBox);
        FontFixture fx;
        const Look plain{QStringLiteral("DejaVu Sans"), 16, false, false, false, false, Qt::white};
        FontFixture::setScript({{QStringLiteral("keep this as it is"), plain}});
        const std::vector<Look> before = FontFixture::looks();
        // Selects "this", which starts at position 5.
        FontFixture::select(5, 4);
        FontFixture::open([&] {
            frmFont& d = frmFont::instance();
            // Two choices are made first, so that there is something for Cancel or the close box
            // to leave unapplied.
            QTest::mouseClick(&d.lblColor(5), Qt::LeftButton);
            QTest::mouseClick(&d.chkBold(), Qt::LeftButton);
            if (closeBox)
                d.form().close();
            else
                QTest::mouseClick(&d.cmdCancel(), Qt::LeftButton);
        });
        QVERIFY(!frmFont::instance().isLoaded());
        QCOMPARE(FontFixture::looks(), before);
        QCOMPARE(FontFixture::box().SelStart(), 5);
        // Both ways out keep the start at 5. Cancel collapses the selection to that point, the
        // close box keeps all 4 characters selected.
        QCOMPARE(FontFixture::box().SelLength(), closeBox ? 4 : 0);
        // The prompt window has the keyboard again, so its keys work at once.
        QTRY_COMPARE(QApplication::activeWindow(), &frmPrompt::instance().form());
        // Checked for the close box alone: Cancel collapses the selection, which is a selection
        // change and may record anew.
        if (closeBox) {
            // The dialog's last choice stays recorded until the selection changes.
            QCOMPARE(AppState.SelColor, palette::colours[5]);
            QCOMPARE(AppState.SelBold, true);
        }
    }

    // A name, size or colour that no entry or swatch matches stays as it was through OK.
    void unmatchedValuesAreKept()
    {
        FontFixture fx;
        // The size lies between the entries 12 and 14, so neither the size list nor the font list
        // has an entry for this text.
        const Look odd{QStringLiteral("No Such Family 7"), 13, false, false, false, false, QColor(0x40, 0xE2, 0x01)};
        FontFixture::setScript({{QStringLiteral("odd"), odd}});
        FontFixture::select(0, 3);
        QCOMPARE(AppState.SelFontName, odd.family);
        const Seen seen = FontFixture::open(&FontFixture::clickOK);
        QCOMPARE(seen.fontName, QString());
        QCOMPARE(seen.fontSize, QString());
        QCOMPARE(seen.outlined, QList<int>{});
        // QFont::family() returns the name that was asked for, not the font the system
        // substitutes, so the unknown name can be compared directly.
        QCOMPARE(seen.sampleFont.family(), odd.family);
        QCOMPARE(seen.sampleFont.pointSizeF(), 13.0);
        QCOMPARE(seen.sampleColour, odd.colour);
        for (const Look& l : FontFixture::looks())
            QCOMPARE(l, odd);
    }
};

// Creates the QApplication that the widgets need, then runs the slots. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_FontDialog)
#include "tst_fontdialog.moc"
