#pragma once

// Shared set-up for tests of the windows: a fixed screen, a private settings file, and a program
// state as fresh as at start-up.
#include "app/frmMain.h"
#include "platform/CommonDialog.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "prompt/Bindings.h"
#include "prompt/PromptPreferences.h"
#include "prompt/ScriptOperations.h"
#include "prompt/frmPrompt.h"
#include "script/ScriptSession.h"
#include "state/AppState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <vector>

namespace testsupport {

class ProgramFixture {
public:
    explicit ProgramFixture(QSize screen = QSize(1024, 768))
    {
        platform::setScreenSizeForTesting(screen);
        settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        recoveryFolder = dir.filePath(QStringLiteral("recovery"));
        frmPrompt::instance().scriptSession().recovery().setFolderForTesting(recoveryFolder);
        platform::settings::setFileForTesting(settingsPath);
        platform::setBeepForTesting([this] { ++beeps; });
        platform::setMessageBoxForTesting([this](const platform::MessageBoxCall& call) { messages.push_back(call); });
        // A question with no answer queued is answered No, the default button.
        platform::setQuestionForTesting([this](const platform::MessageBoxCall& call) {
            questions.push_back(call);
            if (answers.empty())
                return false;
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        });
        platform::setShellOpenForTesting([this](const QString& url) {
            opened.push_back(url);
            return true;
        });
        reset();
    }

    ~ProgramFixture()
    {
        reset();
        platform::setScreenSizeForTesting(QSize());
        platform::settings::setFileForTesting(QString());
        frmPrompt::instance().scriptSession().recovery().setFolderForTesting(QString());
        platform::setBeepForTesting({});
        platform::setMessageBoxForTesting({});
        platform::setQuestionForTesting({});
        platform::setShellOpenForTesting({});
        platform::CommonDialog::setAnswererForTesting({});
    }

    // Unloads every window and puts the shared state back to its start-up values.
    static void reset()
    {
        frmMain::instance().Unload();
        frmPrompt::instance().Unload();
        frmPrompt::instance().ScrollPoint = {};
        frmPrompt::instance().ReadPoint = {};
        frmPrompt::instance().CommonDialog1 = platform::CommonDialog();
        Module1::AppState = AppStateFields();
        // The bindings of the settings file in use: none changed in a fresh one.
        prompt::Bindings::instance().load();
        platform::setPromptScreenName(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void storePreference(const QString& key, const QString& value)
    {
        QSettings s(settingsPath, QSettings::IniFormat);
        s.setValue(QStringLiteral("Prefs/") + key, value);
    }

    QString storedPreference(const QString& key) const
    {
        QSettings s(settingsPath, QSettings::IniFormat);
        return s.value(QStringLiteral("Prefs/") + key, QStringLiteral("<absent>")).toString();
    }

    QTemporaryDir dir;
    QString settingsPath;
    QString recoveryFolder; // where unsaved scripts are kept
    int beeps = 0;
    std::vector<platform::MessageBoxCall> messages;
    std::vector<platform::MessageBoxCall> questions;
    std::deque<bool> answers; // to the questions, Yes as true, in turn
    std::vector<QString> opened;
};

} // namespace testsupport
