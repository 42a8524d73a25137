#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

// The follower as the windows use it: the model is built and the recogniser runs on a thread of
// their own, so neither loading a script nor the recogniser's pauses at the end of an utterance
// hold up the window. Results come back as queued signals.
namespace follow {

class FollowWorker;

class VoiceFollower : public QObject {
    Q_OBJECT
public:
    explicit VoiceFollower(QObject* parent = nullptr);
    ~VoiceFollower() override;

    // The script to follow. Edits come in bursts: the model is rebuilt once the text has stood
    // still a moment; the first script is taken at once.
    void setScript(const QString& plainText);
    // Sound to recognise (16 kHz mono int16). Ignored until a script's model is ready.
    void feed(const QByteArray& samples);
    // The operator moved the text: expect the reader at the first word from this offset.
    void placeAt(int textPosition);

    bool isReady() const { return m_ready; }

    // How long the script's text must stand still before the model is built again.
    static constexpr int rebuildDelayMs = 400;

signals:
    void ready();                        // the script's model is built and the recogniser listens
    void failed(const QString& message); // no model, an unreadable script: a sentence for the user
    void placed(int textPosition, int paragraph);
    void heard(int level, bool inSpeech); // after every chunk of sound
    void lostChanged(bool lost);

private:
    void build();

    QThread m_thread;
    FollowWorker* m_worker = nullptr;
    QTimer m_rebuild;
    QString m_text;
    bool m_built = false;
    bool m_ready = false;
    int m_generation = 0;
};

} // namespace follow
