// The script control drawn mirrored: its view is the left-right flip of the unmirrored view, it
// keeps scrolling by moving pixels, and the mouse acts where the operator sees the text.
#include "MirrorCompare.h"
#include "RichTextBoxFixture.h"
#include "scriptview/OverlayOnView.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QSlider>
#include <QTextBlock>
#include <optional>

namespace {

QImage viewImage(platform::RichTextBox& box) { return box.viewport()->grab().toImage(); }

// What the screen itself shows of the view, as the desktop composed it.
QImage screenImage(platform::RichTextBox& box)
{
    QWidget* view = box.viewport();
    const QPoint origin = view->mapTo(view->window(), QPoint(0, 0));
    return view->screen()->grabWindow(view->window()->winId(), origin.x(), origin.y(), view->width(), view->height()).toImage();
}

// The regions the view is asked to paint.
struct PaintLog : QObject {
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Where the boundary before character `position` lies in the unmirrored view, and a point just
// right of it, inside that character.
QPoint insideCharacter(platform::RichTextBox& box, int position)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    const QRect caret = box.cursorRect(cursor);
    return {caret.x() + 2, caret.center().y()};
}

QPoint seenMirrored(platform::RichTextBox& box, QPoint unmirrored)
{
    return {box.viewport()->width() - 1 - unmirrored.x(), unmirrored.y()};
}

} // namespace

class tst_RichTextBoxMirror : public QObject {
    Q_OBJECT
private slots:
    void theMirroredViewIsTheFlipOfTheUnmirrored_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("top") << 0 << 0 << 0;
        QTest::newRow("scrolled") << 333 << 0 << 0;
        QTest::newRow("scrolled, with a selection in view") << 333 << 260 << 40;
    }
    void theMirroredViewIsTheFlipOfTheUnmirrored()
    {
        QFETCH(int, scroll);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        ShownBox box;
        QVERIFY(box.exposed);
        box->setPlainText(scriptParagraphs(40));
        box->setSelStart(selStart);
        box->setSelLength(selLength);
        box->setScrollPos(QPoint(0, scroll));
        const QImage plain = viewImage(*box);

        box->setMirrored(true);
        QVERIFY(box->Mirrored());
        QCOMPARE(box->scrollPos().y(), scroll);
        const QImage mirrored = viewImage(*box);
        QCOMPARE(imagesUnlike(mirrored, plain.mirrored(true, false)), 0);
        // The comparison tells a mirror from the plain view and from a view two pixels off.
        QVERIFY(imagesUnlike(mirrored, plain) > 1000);
        QVERIFY(imagesUnlike(mirrored, plain.mirrored(true, false).copy(2, 0, plain.width(), plain.height())) > 500);

        // Same document, same scroll range: mirroring is only drawing.
        QCOMPARE(box->SelStart(), selStart);
        QCOMPARE(box->SelLength(), selLength);
        box->setMirrored(false);
        QCOMPARE(viewImage(*box), plain);
    }

    void aMirroredViewScrollsByMovingItsPixels()
    {
        ShownBox box;
        QVERIFY(box.exposed);
        box->setPlainText(scriptParagraphs(60));
        box->setMirrored(true);
        box->setScrollPos(QPoint(0, 100));
        QCoreApplication::processEvents();
        PaintLog log;
        box->viewport()->installEventFilter(&log);
        // Whatever was still waiting to be drawn is drawn now, before the scrolling is watched.
        box->viewport()->repaint();
        log.regions.clear();
        for (int y = 101; y <= 140; ++y) {
            box->setScrollPos(QPoint(0, y));
            QTRY_VERIFY(!log.regions.isEmpty());
            // Only the strip that scrolled into view is drawn; the rest was moved up.
            for (const QRegion& region : std::as_const(log.regions)) {
                QCOMPARE(region.boundingRect().width(), box->viewport()->width());
                QVERIFY2(region.boundingRect().height() <= 2,
                         qPrintable(QStringLiteral("painted %1 rows").arg(region.boundingRect().height())));
            }
            log.regions.clear();
        }
        box->viewport()->removeEventFilter(&log);

        // After forty moved frames the screen still shows the exact mirror of the view there.
        const QImage shown = screenImage(*box);
        box->setMirrored(false);
        QCOMPARE(box->scrollPos().y(), 140);
        QCOMPARE(imagesUnlike(shown, viewImage(*box).mirrored(true, false)), 0);
    }

    // The prompt's speed slider stands over the script while the toolbar is hidden. The view
    // still moves by copying, clear of the slider; only what lies beneath it is drawn again, and
    // only where the script draws there, from a copy of that column kept while nothing but the
    // text can show there (no caret, no selection). After a run of one-pixel steps, with the
    // script or its colours changed halfway, the screen must be exactly what drawing the whole
    // window afresh gives.
    void aViewUnderAWidgetScrollsByMovingItsPixels_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("shaded");
        QTest::addColumn<bool>("rowsOnly");      // nothing but the row scrolled into view is drawn
        QTest::addColumn<QString>("midway");     // what changes halfway through the run
        QTest::addColumn<bool>("scriptFocused"); // the script has the keyboard and a selection
        QTest::addColumn<bool>("inView");        // the slider is a child of the view, not of the window
        QTest::newRow("text short of the slider") << 2 << false << int(Qt::AlignLeft) << false << true << "" << false << false;
        QTest::newRow("text under the slider") << 12 << false << int(Qt::AlignLeft) << false << false << "" << false << false;
        QTest::newRow("short text set right, under the slider")
            << 2 << false << int(Qt::AlignRight) << false << false << "" << false << false;
        QTest::newRow("short text, shaded paragraphs")
            << 2 << false << int(Qt::AlignLeft) << true << false << "" << false << false;
        QTest::newRow("mirrored: line starts under the slider")
            << 2 << true << int(Qt::AlignLeft) << false << false << "" << false << false;
        QTest::newRow("mirrored, short text set right: clear of it")
            << 2 << true << int(Qt::AlignRight) << false << true << "" << false << false;
        QTest::newRow("text under the slider, edited halfway")
            << 12 << false << int(Qt::AlignLeft) << false << false << "edit" << false << false;
        QTest::newRow("mirrored, recoloured halfway")
            << 12 << true << int(Qt::AlignLeft) << false << false << "colour" << false << false;
        QTest::newRow("mirrored, resized halfway")
            << 12 << true << int(Qt::AlignLeft) << false << false << "width" << false << false;
        QTest::newRow("text under the slider, selected, with the keyboard")
            << 12 << false << int(Qt::AlignLeft) << false << false << "" << true << false;
        QTest::newRow("in the view: text short of the slider")
            << 2 << false << int(Qt::AlignLeft) << false << true << "" << false << true;
        QTest::newRow("in the view: text under the slider")
            << 12 << false << int(Qt::AlignLeft) << false << false << "" << false << true;
        QTest::newRow("in the view, mirrored, resized halfway")
            << 12 << true << int(Qt::AlignLeft) << false << false << "width" << false << true;
        QTest::newRow("in the view, selected, with the keyboard")
            << 12 << false << int(Qt::AlignLeft) << false << false << "" << true << true;
    }
    void aViewUnderAWidgetScrollsByMovingItsPixels()
    {
        QFETCH(int, words);
        QFETCH(bool, mirrored);
        QFETCH(int, alignment);
        QFETCH(bool, shaded);
        QFETCH(bool, rowsOnly);
        QFETCH(QString, midway);
        QFETCH(bool, scriptFocused);
        QFETCH(bool, inView);
        QWidget window;
        window.resize(600, 400);
        platform::RichTextBox box(&window);
        box.setGeometry(0, 0, 600, 400);
        QSlider slider(Qt::Vertical, &window);
        slider.setGeometry(500, 20, 41, 225);
        slider.raise();
        std::optional<scriptview::OverlayOnView> place;
        if (inView)
            place.emplace(slider, box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(place && place->inView(), inView);
        QFont font = box.font();
        font.setPixelSize(20);
        box.setFont(font);
        box.setPlainText(scriptParagraphs(80, words));
        QTextBlockFormat format;
        format.setAlignment(Qt::Alignment(alignment));
        if (shaded)
            format.setBackground(Qt::yellow);
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
            // Every other paragraph: the edges of the shading move under the slider.
            if (!shaded || b.blockNumber() % 2 == 0)
                QTextCursor(b).mergeBlockFormat(format);
        }
        box.setMirrored(mirrored);
        if (scriptFocused) {
            box.setFocus();
            QTextCursor selection(box.document()->findBlockByNumber(8));
            selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            box.setTextCursor(selection);
        } else {
            slider.setFocus();
        }
        box.setScrollPos(QPoint(0, 100));
        QCoreApplication::processEvents();
        PaintLog log;
        box.viewport()->installEventFilter(&log);
        box.viewport()->repaint();
        log.regions.clear();
        for (int y = 101; y <= 160; ++y) {
            if (y == 130 && midway == QLatin1String("edit"))
                QTextCursor(box.document()->findBlockByNumber(9)).insertText(QStringLiteral("Inserted words, long enough. "));
            else if (y == 130 && midway == QLatin1String("colour"))
                box.setBackColor(0x00C0FFFF);
            else if (y == 130 && midway == QLatin1String("width"))
                box.resize(box.width() - 30, box.height());
            box.setScrollPos(QPoint(0, y));
            QCoreApplication::processEvents();
            // Only what a step brings into view at the foot of the view is painted, a row or two
            // high, and beside the slider, the rows it stands in and those between it and one end
            // of the view (the longer stretch moves by copying): at most two strips (where the
            // text stays clear of the slider, nothing beside the slider changes, so nothing there
            // is painted).
            const QRect sliderInView(box.viewport()->mapFrom(&window, slider.mapTo(&window, QPoint(0, 0))), slider.size());
            // A change halfway repaints the view once or twice as it settles.
            const bool settling = !midway.isEmpty() && (y == 130 || y == 131);
            for (const QRegion& region : std::as_const(log.regions)) {
                for (const QRect& rect : region) {
                    const bool besideTheSlider = rect.left() >= sliderInView.left() &&
                                                 (rect.bottom() <= sliderInView.bottom() || rect.top() >= sliderInView.top());
                    QVERIFY2(settling || rect.height() <= 2 || besideTheSlider,
                             qPrintable(QStringLiteral("painted %1 x %2 at %3, %4 at %5")
                                            .arg(rect.width())
                                            .arg(rect.height())
                                            .arg(rect.left())
                                            .arg(rect.top())
                                            .arg(y)));
                }
                QRegion rows;
                for (const QRect& rect : region)
                    rows += QRect(0, rect.top(), 1, rect.height());
                QVERIFY2(!rowsOnly || rows.rectCount() <= 2,
                         qPrintable(QStringLiteral("painted %1 strips at %2").arg(rows.rectCount()).arg(y)));
                for (const QRect& strip : rows) {
                    QVERIFY2(
                        !rowsOnly || strip.height() <= 2,
                        qPrintable(QStringLiteral("painted %1 rows from %2 at %3").arg(strip.height()).arg(strip.top()).arg(y)));
                }
            }
            log.regions.clear();
        }
        // Forward the same way back: the rows scroll in at the top.
        for (int y = 159; y >= 120; --y) {
            box.setScrollPos(QPoint(0, y));
            QCoreApplication::processEvents();
        }
        box.viewport()->removeEventFilter(&log);
        const auto screenOfWindow = [&window] { return window.screen()->grabWindow(window.winId()).toImage(); };
        const QImage moved = screenOfWindow();
        // The view's background is opaque: drawing the window afresh asks the view itself too. A
        // highlight that marks nothing has the editor draw the covered column itself, not the copy.
        QTextEdit::ExtraSelection nothing;
        nothing.cursor = QTextCursor(box.document());
        box.setExtraSelections({nothing});
        box.viewport()->update();
        window.repaint();
        QCOMPARE(moved, screenOfWindow());
    }

    void aClickPlacesTheCaretWhereTheOperatorSeesIt_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("first line, near its start") << 3;
        QTest::newRow("first line, further on") << 14;
        QTest::newRow("a later line") << 70;
    }
    void aClickPlacesTheCaretWhereTheOperatorSeesIt()
    {
        QFETCH(int, position);
        ShownBox box;
        QVERIFY(box.exposed);
        box->setPlainText(scriptParagraphs(10));
        const QPoint unmirrored = insideCharacter(*box, position);
        box->setMirrored(true);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, seenMirrored(*box, unmirrored));
        QCOMPARE(box->SelStart(), position);
        QCOMPARE(box->SelLength(), 0);
    }

    void aDragSelectsWhatItCoversOnScreen()
    {
        ShownBox box;
        QVERIFY(box.exposed);
        box->setPlainText(scriptParagraphs(10));
        const QPoint from = insideCharacter(*box, 5);
        const QPoint to = insideCharacter(*box, 40);
        box->setMirrored(true);
        QWidget* view = box->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, seenMirrored(*box, from));
        QMouseEvent move(QEvent::MouseMove, seenMirrored(*box, to), view->mapToGlobal(seenMirrored(*box, to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, seenMirrored(*box, to));
        QCOMPARE(box->SelStart(), 5);
        QCOMPARE(box->SelLength(), 35);
    }
};

QTEST_MAIN(tst_RichTextBoxMirror)
#include "tst_richtextbox_mirror.moc"
