// The capabilities beside the prompt work on the prompt they are handed, not on the program's
// window: here a stand-in with a script control, a reader cue and an engine of its own, whose tick
// the test calls directly. The timing follows that engine and each script control the stand-in
// makes; the voice follower listens while the stand-in is shown and steers its engine.
#include "SilentRecording.h"
#include "platform/RichTextBox.h"
#include "platform/Settings.h"
#include "platform/Shape.h"
#include "platform/Shell.h"
#include "platform/Slider.h"
#include "platform/Timer.h"
#include "prompt/PromptTiming.h"
#include "prompt/PromptView.h"
#include "prompt/ScrollEngine.h"
#include "prompt/VoiceFollowing.h"
#include "prompt/VoiceIndicator.h"
#include "state/Preferences.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

QString paragraphs(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Paragraph %1 of a script long enough to scroll for a while.").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// A prompt that is no window of the program's: its widgets are made on first use, as the
// window's are, and can be made anew.
class StandInPrompt : public prompt::PromptView {
public:
    StandInPrompt()
        : m_engine({[this]() -> platform::RichTextBox& { return load().script; },
                    [this]() -> platform::Slider& { return load().speed; }, [this]() -> platform::Timer& { return load().step; },
                    [this]() -> platform::Timer& { return load().second; },
                    [this]() -> QPushButton& { return load().startStop; }})
    {}

    bool isLoaded() const override { return m_widgets != nullptr; }
    bool isVisible() const override { return m_widgets && m_widgets->form.isVisible(); }
    QWidget& form() override { return load().form; }
    platform::RichTextBox& script() override { return load().script; }
    platform::Shape& readerCue() override { return load().cue; }
    prompt::ScrollEngine& engine() override { return m_engine; }
    void takeKeysFrom(QWidget&) override {}

    platform::Slider& speed() { return load().speed; }
    platform::Timer& stepTimer() { return load().step; }

    // On the screen with this script, the speed applied as the window applies it.
    void showWith(const QString& text, int speedValue)
    {
        script().setPlainText(text);
        form().show();
        speed().setValue(speedValue);
        m_engine.applySpeed();
        QCoreApplication::processEvents();
    }
    void unload() { m_widgets.reset(); }

private:
    struct Widgets {
        QWidget form;
        platform::RichTextBox script{&form};
        platform::Shape cue{&form};
        platform::Slider speed{&form};
        platform::Timer step{&form};
        platform::Timer second{&form};
        QPushButton startStop{&form};
    };
    Widgets& load()
    {
        if (!m_widgets) {
            m_widgets = std::make_unique<Widgets>();
            m_widgets->form.setGeometry(0, 0, 800, 600);
            m_widgets->script.setGeometry(0, 0, 700, 600);
            m_widgets->cue.setGeometry(0, 200, 20, 20);
            m_widgets->speed.setRange(prefs::scrollSpeedMinimum, prefs::scrollSpeedMaximum);
            m_engine.watch();
            emit Loaded();
        }
        return *m_widgets;
    }

    prompt::ScrollEngine m_engine;
    std::unique_ptr<Widgets> m_widgets;
};

} // namespace

class tst_PromptWatchers : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        platform::settings::setFileForTesting(m_dir.filePath(QStringLiteral("settings.ini")));
        platform::setBeepForTesting([] {});
    }

    void theTimingFollowsTheEngineItIsHanded()
    {
        StandInPrompt standIn;
        prompt::PromptTiming timing;
        timing.watch(standIn);
        // Nothing loaded yet, and watching loads nothing: there is nothing to time.
        QVERIFY(!standIn.isLoaded());
        QVERIFY(!timing.timing().totalSeconds);
        QVERIFY(!timing.fitToDuration(60));

        standIn.showWith(paragraphs(200), 41);
        prompt::ScrollEngine& engine = standIn.engine();
        QSignalSpy changed(&timing, &prompt::PromptTiming::Changed);
        engine.point.y = 100;
        engine.tick();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(standIn.script().scrollPos().y(), 101);
        // Stopped, the figures are read from the view.
        QCOMPARE(timing.scrollState().position, 101);
        QCOMPARE(timing.scrollState().sliderValue, 41);
        QVERIFY(!timing.moving());
        QVERIFY(timing.timing().secondsLeft.value_or(-1) > 0);

        // During a run, from the engine's accumulator, even where the view cannot follow it.
        standIn.stepTimer().setEnabled(true);
        QVERIFY(timing.moving());
        const int beyond = standIn.script().verticalScrollBar()->maximum() + 500;
        engine.point.y = beyond;
        engine.sendPoint();
        QCOMPARE(timing.scrollState().position, beyond);
        standIn.stepTimer().setEnabled(false);
        QVERIFY(!timing.moving());
    }

    void theTimingFollowsEachScriptControlMadeAnew()
    {
        StandInPrompt standIn;
        prompt::PromptTiming timing;
        timing.watch(standIn);
        standIn.showWith(paragraphs(20), 41);
        const std::size_t shortScript = timing.lines().size();
        QVERIFY(shortScript > 0);

        standIn.unload();
        QVERIFY(!timing.timing().totalSeconds);
        QSignalSpy layouts(&timing, &prompt::PromptTiming::LayoutChanged);
        standIn.showWith(paragraphs(300), 41);
        QVERIFY(!layouts.isEmpty());
        QVERIFY(timing.lines().size() > shortScript);
        // The new control's geometry is watched as the first one's was.
        QSignalSpy changed(&timing, &prompt::PromptTiming::Changed);
        standIn.script().resize(600, 600);
        QVERIFY(!changed.isEmpty());
    }

    void sentToTopStartsTheReadingOver()
    {
        StandInPrompt standIn;
        prompt::PromptTiming timing;
        timing.watch(standIn);
        standIn.showWith(paragraphs(200), 41);
        standIn.stepTimer().setEnabled(true);
        QTRY_VERIFY(timing.elapsedSeconds() > 0);
        standIn.stepTimer().setEnabled(false);
        const double held = timing.elapsedSeconds();
        QCOMPARE(timing.elapsedSeconds(), held);
        emit standIn.SentToTop();
        QCOMPARE(timing.elapsedSeconds(), 0.0);
    }

    void theFollowerListensWhileThePromptIsShown()
    {
        StandInPrompt standIn;
        standIn.showWith(paragraphs(80), 10);
        VoiceFollowing& following = VoiceFollowing::instance();
        following.watch(standIn);
        following.useRecording(silentRecording(m_dir.path()));
        standIn.stepTimer().setEnabled(true);

        emit standIn.Shown();
        QVERIFY(following.isListening());
        QVERIFY(following.isFollowing());
        // The voice and a run would fight over the text: the engine it was handed stops.
        QVERIFY(!standIn.engine().running());
        QVERIFY(standIn.form().findChild<VoiceIndicator*>());

        // The operator's wheel over that prompt's script wins at once.
        QWidget* view = standIn.script().viewport();
        const QPointF at = QPointF(view->rect().center());
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &wheel);
        QVERIFY(!following.isFollowing());
        QVERIFY(following.isListening());

        emit standIn.Hiding();
        QVERIFY(!following.isListening());
        following.setFollowVoice(false);
    }
};

QTEST_MAIN(tst_PromptWatchers)
#include "tst_promptwatchers.moc"
