#include "RichTextBoxFixture.h"

#include "PaintCounter.h"
#include "document/ScriptLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

constexpr int kHeight = 400;

bool atEnd(const platform::RichTextBox& box, const platform::ScrollBarInfo& info)
{
    return double(box.height()) - 1 + info.nPos == double(info.nMax);
}

// A long plain-text script on disk.
QString writeSpeech(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("speech.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(scriptParagraphs(3000, 4).toUtf8()) <= 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool caretInView(const platform::RichTextBox& box) { return box.viewport()->rect().contains(box.cursorRect()); }

} // namespace

class tst_RichTextBoxScroll : public QObject {
    Q_OBJECT
private slots:
    void pageHeightIsTheControlHeight()
    {
        ShownBox box(QSize(500, 333));
        QVERIFY(box.exposed);
        QCOMPARE(box->frameShape(), QFrame::NoFrame);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->viewport()->height(), 333);
        QCOMPARE(box->verticalScrollInfo().nPage, 333);
        box->resize(500, 720);
        QCOMPARE(box->verticalScrollInfo().nPage, 720);
    }

    void shortDocumentCountsAsBeingAtItsEnd()
    {
        ShownBox box(QSize(600, kHeight));
        box->setPlainText(QStringLiteral("One short line."));
        const platform::ScrollBarInfo info = box->verticalScrollInfo();
        QCOMPARE(info.cbSize, 28);
        QCOMPARE(info.fMask, 23);
        QCOMPARE(info.nMin, 0);
        QCOMPARE(info.nPage, kHeight);
        QCOMPARE(info.nPos, 0);
        QCOMPARE(info.nMax, kHeight - 1);
        QVERIFY(atEnd(*box, info));
        box->setScrollPos(QPoint(0, 500));
        QCOMPARE(box->scrollPos(), QPoint(0, 0));
    }

    void scrollInfoAtTopMiddleAndBottom()
    {
        ShownBox box(QSize(600, kHeight));
        box->setPlainText(scriptParagraphs(300));
        const int content = laidOutContentHeight(*box->document());
        QVERIFY(content > 10 * kHeight);

        platform::ScrollBarInfo info = box->verticalScrollInfo();
        QCOMPARE(info.nPos, 0);
        QCOMPARE(info.nMax, content - 1);
        QCOMPARE(info.nPage, kHeight);
        QVERIFY(!atEnd(*box, info));

        box->setScrollPos(QPoint(0, 1234));
        info = box->verticalScrollInfo();
        QCOMPARE(info.nPos, 1234);
        QCOMPARE(box->scrollPos(), QPoint(0, 1234));
        QCOMPARE(info.nMax, content - 1);
        QVERIFY(!atEnd(*box, info));

        // Past the bottom the position stops where the last page fills the view.
        box->setScrollPos(QPoint(0, content * 2));
        info = box->verticalScrollInfo();
        QCOMPARE(info.nPos, content - kHeight);
        QCOMPARE(info.nPos, info.nMax - info.nPage + 1);
        QVERIFY(atEnd(*box, info));

        box->setScrollPos(QPoint(0, -40));
        QCOMPARE(box->scrollPos(), QPoint(0, 0));
    }

    // The scroll engine's forward run, at each step size: it must meet the end exactly once the
    // last page is in view, never before.
    void forwardRunMeetsTheEnd_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("1 pixel") << 1;
        QTest::newRow("2 pixels") << 2;
        QTest::newRow("5 pixels") << 5;
    }
    void forwardRunMeetsTheEnd()
    {
        QFETCH(int, step);
        ShownBox box(QSize(600, kHeight));
        box->setPlainText(scriptParagraphs(40));
        const int lastTop = laidOutContentHeight(*box->document()) - kHeight;
        int y = 0;
        for (;;) {
            y += step;
            box->setScrollPos(QPoint(0, y));
            const platform::ScrollBarInfo info = box->verticalScrollInfo();
            if (atEnd(*box, info))
                break;
            QVERIFY2(y < lastTop, "the view went past the last page without meeting the end");
        }
        QVERIFY(y >= lastTop);
        QVERIFY(y < lastTop + step);
        QCOMPARE(box->scrollPos().y(), lastTop);
    }

    // Qt lays long documents out a slice at a time and meanwhile reports an estimated height.
    // Every report here must already be the real one, with no event loop run in between.
    void rangeIsTheFullLayoutHeight_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("2,000 paragraphs") << 2000 << false;
        QTest::newRow("about 4 MB") << 45000 << false;
        QTest::newRow("about 4 MB, loaded from a file") << 45000 << true;
    }
    void rangeIsTheFullLayoutHeight()
    {
        QFETCH(int, paragraphs);
        QFETCH(bool, fromFile);
        ShownBox box(QSize(900, kHeight));
        const QString script = scriptParagraphs(paragraphs) + QStringLiteral("\n__END__");
        QTemporaryDir dir;
        if (fromFile) {
            const QString path = dir.filePath(QStringLiteral("long.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script.toUtf8());
            file.close();
            box->setFileName(path);
        } else {
            box->setPlainText(script);
        }
        qInfo("range Qt itself reports before the layout is complete: %d", box->verticalScrollBar()->maximum());

        box->setScrollPos(QPoint(0, std::numeric_limits<int>::max()));
        const platform::ScrollBarInfo info = box->verticalScrollInfo();
        const int content = laidOutContentHeight(*box->document());
        QCOMPARE(info.nMax, content - 1);
        QCOMPARE(info.nPos, content - kHeight);
        QVERIFY(atEnd(*box, info));
        // The last paragraph, the marker, is what the view shows at the end.
        QCOMPARE(box->cursorForPosition(QPoint(20, kHeight - 30)).block(), box->document()->lastBlock());
    }

    void rangeFollowsWidthChangesAndEdits()
    {
        ShownBox box(QSize(900, kHeight));
        box->setPlainText(scriptParagraphs(3000));
        const int wide = box->verticalScrollInfo().nMax;
        QCOMPARE(wide, laidOutContentHeight(*box->document()) - 1);

        // A narrower control wraps into more lines; Qt lays it all out again, lazily.
        box->resize(500, kHeight);
        const int narrow = box->verticalScrollInfo().nMax;
        QVERIFY(narrow > wide);
        QCOMPARE(narrow, laidOutContentHeight(*box->document()) - 1);

        box->setSelStart(int(box->Text().size()));
        box->setSelText(QStringLiteral("\nOne more paragraph at the end\nand another"));
        const int longer = box->verticalScrollInfo().nMax;
        QVERIFY(longer > narrow);
        QCOMPARE(longer, laidOutContentHeight(*box->document()) - 1);
    }

    // A script loaded while the control is hidden at a narrow design size (the prompt's control
    // before its window is first shown) is not wrapped at that size, where a long script grows
    // tens of millions of pixels tall; once shown, it wraps at the control's own width.
    void hiddenLoadWaitsForTheShowingToWrapAtItsWidth()
    {
        platform::RichTextBox box;
        box.resize(100, 30);
        QTemporaryDir dir;
        box.setFileName(writeSpeech(dir));
        QVERIFY2(box.document()->textWidth() >= 1024, qPrintable(QString::number(box.document()->textWidth())));
        const int hiddenHeight = laidOutContentHeight(*box.document());
        QCOMPARE(box.verticalScrollInfo().nMax, std::max(hiddenHeight, box.viewport()->height()) - 1);

        box.resize(700, kHeight);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.document()->textWidth(), qreal(box.viewport()->width()));
        const int shownHeight = laidOutContentHeight(*box.document());
        QVERIFY(shownHeight > hiddenHeight);
        QCOMPARE(box.verticalScrollInfo().nMax, shownHeight - 1);
    }

    // A hidden control already at the width it will be shown at (the prompt places its script
    // before the window first shows) lays a loaded script out at that width, and showing it then
    // lays out nothing; shown at another width, the script is laid out again for it.
    void hiddenLoadAtTheShownWidthIsLaidOutOnce_data()
    {
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<bool>("laidOutAgain");
        QTest::newRow("shown at the width it was loaded for") << 700 << false;
        QTest::newRow("shown narrower") << 560 << true;
    }
    void hiddenLoadAtTheShownWidthIsLaidOutOnce()
    {
        QFETCH(int, shownWidth);
        QFETCH(bool, laidOutAgain);
        platform::RichTextBox box;
        box.resize(700, kHeight);
        QTemporaryDir dir;
        box.setFileName(writeSpeech(dir));
        const qreal loadedWidth = box.document()->textWidth();
        const int loadedHeight = laidOutContentHeight(*box.document());

        QSignalSpy layoutWork(box.document()->documentLayout(), &QAbstractTextDocumentLayout::update);
        box.resize(shownWidth, kHeight);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.document()->textWidth(), qreal(box.viewport()->width()));
        QCOMPARE(loadedWidth == box.document()->textWidth(), !laidOutAgain);
        QCOMPARE(!layoutWork.isEmpty(), laidOutAgain);
        const int shownHeight = laidOutContentHeight(*box.document());
        QCOMPARE(shownHeight > loadedHeight, laidOutAgain);
        QCOMPARE(box.verticalScrollInfo().nMax, shownHeight - 1);
    }

    // The prompt closed over a script typed into, with the view at its end, and another script
    // opened from the main window: the control wraps at its hidden width from then on, but the
    // old script, about to go, is not laid out again for it (a long one took minutes on the
    // user-interface thread), and the new one goes in as the loading thread laid it out, for the
    // width it is shown at next.
    void aHiddenReplaceLaysOutNeitherScriptAgain()
    {
        QTemporaryDir dir;
        ShownBox box(QSize(700, kHeight));
        QVERIFY(box.exposed);
        box->setFileName(writeSpeech(dir));
        box->setSelStart(int(box->Text().size()));
        box->setSelText(QStringLiteral(" and a few more words"));
        box->setScrollPos(QPoint(0, box->verticalScrollBar()->maximum()));
        QVERIFY(box->scrollPos().y() > 10 * kHeight);
        QCoreApplication::processEvents();
        box->hide();

        const QString otherPath = dir.filePath(QStringLiteral("other.txt"));
        QFile other(otherPath);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.write(scriptParagraphs(2000, 6).toUtf8() + "\nThe other script ends here.") > 0);
        other.close();

        const QPointer<QTextDocument> old = box->document();
        QSignalSpy oldLayoutWork(old->documentLayout(), &QAbstractTextDocumentLayout::update);
        QSignalSpy changes(&*box, &QTextEdit::textChanged);
        box->setFileName(otherPath);
        QVERIFY(box->Text().endsWith(QStringLiteral("The other script ends here.")));
        QVERIFY(old); // taken apart on a later turn of the event loop
        QCOMPARE(oldLayoutWork.count(), 0);
        QCOMPARE(changes.count(), 1);
        const qreal loadedWidth = box->document()->textWidth();
        QVERIFY(platform::isLaidOutCompletelyAt(*box->document(), loadedWidth));
        QCOMPARE(box->lineWrapMode(), QTextEdit::FixedPixelWidth);
        QCOMPARE(box->scrollPos(), QPoint(0, 0));
        QCOMPARE(box->verticalScrollInfo().nMax, laidOutContentHeight(*box->document()) - 1);

        QSignalSpy newLayoutWork(box->document()->documentLayout(), &QAbstractTextDocumentLayout::update);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*box));
        QCOMPARE(box->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(box->document()->textWidth(), loadedWidth);
        QCOMPARE(qreal(box->viewport()->width()), loadedWidth);
        QCOMPARE(newLayoutWork.count(), 0);
        QCOMPARE(box->verticalScrollInfo().nMax, laidOutContentHeight(*box->document()) - 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
    }

    // A script laid out in full at the width it is shown at needs no estimate of its height there
    // (a long one's first showing would otherwise spend tens of milliseconds on it); only a layout
    // finished at that very width, with nothing changed since, counts.
    void aFinishedLayoutCountsOnlyAtItsWidthAndUntilAChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("askedWidth");
        QTest::addColumn<bool>("finished");
        QTest::newRow("its width") << QString() << 600 << true;
        QTest::newRow("another width") << QString() << 601 << false;
        QTest::newRow("after an edit") << QStringLiteral("edit") << 600 << false;
        QTest::newRow("after a change of font") << QStringLiteral("font") << 600 << false;
        QTest::newRow("stopped half way") << QStringLiteral("stop") << 600 << false;
    }
    void aFinishedLayoutCountsOnlyAtItsWidthAndUntilAChange()
    {
        QFETCH(QString, change);
        QFETCH(int, askedWidth);
        QFETCH(bool, finished);
        QTextDocument document;
        document.setPlainText(scriptParagraphs(400));
        platform::useScriptLayout(document);
        document.setPageSize(QSizeF(600, -1));
        QVERIFY(!platform::isLaidOutCompletelyAt(document, 600));
        const bool done =
            platform::layOutCompletely(document, [&](double part) { return change != QStringLiteral("stop") || part < 0.5; });
        QCOMPARE(done, change != QStringLiteral("stop"));
        if (change == QStringLiteral("edit"))
            QTextCursor(&document).insertText(QStringLiteral("More words "));
        if (change == QStringLiteral("font"))
            document.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 30));
        QCOMPARE(platform::isLaidOutCompletelyAt(document, askedWidth), finished);
    }

    // A run moves the view a pixel at a time; the scroll bar's handle of a long script stays put
    // for hundreds of those, and the bar is repainted only when the handle moves.
    void theScrollBarRepaintsOnlyWhenItsHandleMoves()
    {
        ShownBox box(QSize(600, kHeight));
        QVERIFY(box.exposed);
        QScrollBar* bar = box->verticalScrollBar();
        PaintCounter settling(*bar);
        box->setPlainText(scriptParagraphs(2000));
        // Laid out whole, and the bar repainted for its final range: only the run's paints count.
        QVERIFY(platform::layOutCompletely(*box->document(), [](double) { return true; }));
        QTRY_VERIFY(settling.paints > 0);
        QCoreApplication::processEvents();
        PaintCounter counter(*bar);
        for (int y = 1; y <= 20; ++y) {
            box->setScrollPos(QPoint(0, y));
            QCoreApplication::processEvents();
        }
        QCOMPARE(bar->value(), 20);
        QCOMPARE(counter.paints, 0);
        box->setScrollPos(QPoint(0, bar->maximum() / 2));
        QTRY_VERIFY(counter.paints > 0);
    }

    void findBringsTheMatchIntoViewAndCollapsingItDoesNotScroll_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("marker at the end") << QStringLiteral("__END__");
        QTest::newRow("word in the middle") << QStringLiteral("Paragraph 2500:");
    }
    void findBringsTheMatchIntoViewAndCollapsingItDoesNotScroll()
    {
        QFETCH(QString, word);
        ShownBox box(QSize(900, kHeight));
        // Searched at once, before Qt has laid out the end of the script.
        box->setPlainText(scriptParagraphs(5000) + QStringLiteral("\n__END__"));
        const int position = box->Find(word);
        QVERIFY(position > 0);
        QCOMPARE(box->SelText(), word);
        QVERIFY(caretInView(*box));
        const QPoint view = box->scrollPos();
        QVERIFY(view.y() > 0);

        box->setSelLength(0);
        QCOMPARE(box->SelStart(), position);
        QCOMPARE(box->scrollPos(), view);
    }

    void selectionSettersScrollOnlyToKeepTheCaretVisible()
    {
        ShownBox box(QSize(900, kHeight));
        box->setPlainText(scriptParagraphs(300));
        box->setScrollPos(QPoint(0, 3000));
        const int visible = box->cursorForPosition(QPoint(50, kHeight / 2)).position();
        box->setSelStart(visible);
        box->setSelLength(3);
        QCOMPARE(box->scrollPos().y(), 3000);
        // Far away: the view follows the caret just far enough to show it.
        box->setSelStart(0);
        QVERIFY(box->scrollPos().y() <= box->document()->documentMargin());
        QVERIFY(caretInView(*box));
    }
};

QTEST_MAIN(tst_RichTextBoxScroll)
#include "tst_richtextbox_scroll.moc"
