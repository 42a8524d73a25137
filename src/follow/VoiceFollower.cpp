/*
 * Keeps a Follower on a thread of its own and relays its results to the thread that owns
 * VoiceFollower. Scripts, sound and positions are posted to FollowWorker as calls that run in the
 * order posted, and its signals come back queued because the two objects live on different
 * threads. A generation number goes out with each build and returns with its answer, so that
 * answers for a replaced script are dropped.
 */
#include "follow/VoiceFollower.h"

#include "follow/Follower.h"

#include <memory>

namespace follow {

// Lives on the follower's thread; every slot runs there.
class FollowWorker : public QObject {
    Q_OBJECT
public:
    void build(const QString& text, int generation)
    {
        QString error;
        m_follower = Follower::create(text, ModelFiles::installed(), &error);
        m_lost = false;
        if (m_follower)
            emit built(generation);
        else
            emit failed(error, generation);
    }

    void feed(const QByteArray& samples)
    {
        if (!m_follower)
            return;
        // The byte count is halved into samples; an odd last byte is left out.
        const bool moved = m_follower->feed(reinterpret_cast<const std::int16_t*>(samples.constData()),
                                            std::size_t(samples.size()) / sizeof(std::int16_t));
        emit heard(m_follower->level(), m_follower->inSpeech());
        if (moved) {
            const Follower::Place place = m_follower->place();
            emit placed(place.position, place.paragraph);
        }
        // Only a change is reported, whereas heard goes out for each chunk.
        if (m_follower->lost() != m_lost) {
            m_lost = m_follower->lost();
            emit lostChanged(m_lost);
        }
    }

    void placeAt(int textPosition)
    {
        if (m_follower)
            m_follower->placeAt(textPosition);
    }

signals:
    void built(int generation);
    void failed(const QString& message, int generation);
    void placed(int textPosition, int paragraph);
    void heard(int level, bool inSpeech);
    void lostChanged(bool lost);

private:
    std::unique_ptr<Follower> m_follower;
    bool m_lost = false;
};

VoiceFollower::VoiceFollower(QObject* parent) : QObject(parent)
{
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    m_worker = new FollowWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &FollowWorker::built, this, [this](int generation) {
        if (generation != m_generation)
            return;
        m_ready = true;
        emit ready();
    });
    connect(m_worker, &FollowWorker::failed, this, [this](const QString& message, int generation) {
        if (generation == m_generation)
            emit failed(message);
    });
    connect(m_worker, &FollowWorker::placed, this, &VoiceFollower::placed);
    connect(m_worker, &FollowWorker::heard, this, &VoiceFollower::heard);
    connect(m_worker, &FollowWorker::lostChanged, this, &VoiceFollower::lostChanged);
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(rebuildDelayMs);
    connect(&m_rebuild, &QTimer::timeout, this, &VoiceFollower::build);
    m_thread.setObjectName(QStringLiteral("voice follower"));
    m_thread.start();
}

VoiceFollower::~VoiceFollower()
{
    // The worker finishes the call it is in before the thread ends, so this can block for the
    // length of a build.
    m_thread.quit();
    m_thread.wait();
}

void VoiceFollower::setScript(const QString& plainText)
{
    // The m_built test lets an empty first script through, although it equals the initial m_text.
    if (m_built && plainText == m_text)
        return;
    m_text = plainText;
    if (!m_built)
        build();
    else
        m_rebuild.start();
}

void VoiceFollower::build()
{
    m_built = true;
    // Stops sound from being posted until this build reports success; after a failed one it stays
    // stopped.
    m_ready = false;
    const int generation = ++m_generation;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, text = m_text, generation] { worker->build(text, generation); });
}

void VoiceFollower::feed(const QByteArray& samples)
{
    if (!m_ready)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, samples] { worker->feed(samples); });
}

void VoiceFollower::placeAt(int textPosition)
{
    // Not held back by m_ready: a position given during a build waits behind it and reaches the
    // new follower.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, textPosition] { worker->placeAt(textPosition); });
}

} // namespace follow

#include "VoiceFollower.moc"
