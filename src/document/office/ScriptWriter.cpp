#include "ScriptWriter.h"

#include "document/rtf/DocumentBuilder.h"
#include "document/rtf/Tables.h"

#include <QTextBlock>
#include <QTextDocument>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace office {

namespace {

// A hostile file can name any number of fonts and colours; the tables stop growing here and
// further ones fall back to the default font and the automatic colour.
constexpr int MaxFonts = 4096;
constexpr int MaxColours = 4096;
constexpr int MaxLandmarks = 100000;
// Commands per batch, and batches the builder may have waiting.
constexpr size_t BatchSize = 2048;
constexpr size_t MaxQueuedBatches = 16;

} // namespace

QFont::StyleHint fontKindByFamily(QStringView family)
{
    if (family == u"roman")
        return QFont::Serif;
    if (family == u"swiss")
        return QFont::SansSerif;
    if (family == u"modern")
        return QFont::TypeWriter;
    if (family == u"script")
        return QFont::Cursive;
    if (family == u"decorative")
        return QFont::Decorative;
    return QFont::AnyStyle;
}

QFont::StyleHint fontKindByName(const QString& name)
{
    static const char* const serif[] = {"serif", "times",    "roman",  "georgia",     "cambria",    "garamond",
                                        "book",  "palatino", "minion", "baskerville", "constantia", "mincho",
                                        "song",  "batang",   "david",  "naskh"};
    static const char* const mono[] = {"mono", "courier", "consolas", "code", "typewriter", "menlo", "fixed"};
    const QString lower = name.toLower();
    for (const char* word : mono)
        if (lower.contains(QLatin1String(word)))
            return QFont::TypeWriter;
    if (lower.contains(QLatin1String("sans")))
        return QFont::SansSerif;
    for (const char* word : serif)
        if (lower.contains(QLatin1String(word)))
            return QFont::Serif;
    return QFont::SansSerif;
}

std::vector<MarkerPlace> markerPlaces(const std::vector<Landmark>& landmarks)
{
    std::vector<MarkerPlace> places;
    for (const Landmark& mark : landmarks) {
        const bool heading = mark.kind == Landmark::Kind::Heading && !mark.name.isEmpty();
        if (!heading && mark.kind == Landmark::Kind::Heading)
            continue;
        if (!places.empty() && places.back().paragraph == mark.paragraph) {
            // A heading's text names it whatever bookmarks stand in it (pandoc and LibreOffice put
            // one made of its words in every heading).
            if (heading)
                places.back().name = mark.name;
            continue;
        }
        places.push_back({mark.paragraph, mark.name});
    }
    return places;
}

struct ScriptWriter::Command {
    enum class Kind { Text, EndParagraph, LineInCell, EndCell, DeclareFont };
    Kind kind;
    QString text; // a font's name; a text's characters stand in the batch's text, from `from` on
    RunLook run;
    ParaLook para;
    QFont::StyleHint fontKind = QFont::AnyStyle;
    qsizetype from = 0, length = 0;
};

// The commands of one batch, and the characters of all its texts in one string: one allocation
// for the lot, not one for each run.
struct ScriptWriter::Batch {
    std::vector<Command> commands;
    QString text;
};

// The other side: turns looks into the builder's properties and builds, on its own thread.
class ScriptWriter::Builder {
public:
    explicit Builder(QTextDocument& document) : m_builder(document, m_fonts, m_colours)
    {
        m_colours.add(std::nullopt); // entry 0: the automatic colour
        m_thread = std::thread([this] { run(); });
    }
    ~Builder() { stop(); }

    void push(Batch&& batch)
    {
        std::unique_lock lock(m_mutex);
        m_roomLeft.wait(lock, [this] { return m_queue.size() < MaxQueuedBatches; });
        m_queue.push_back(std::move(batch));
        m_work.notify_one();
    }

    // Waits until everything sent is built; rethrows what the builder failed with.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_work.notify_one();
        m_thread.join();
    }
    void finish()
    {
        stop();
        if (m_failure)
            std::rethrow_exception(m_failure);
        m_builder.finish(rtf::ParaProps(), rtf::CharProps());
    }

private:
    void run()
    {
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [this] { return m_closing || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
                m_roomLeft.notify_one();
            }
            if (m_failure)
                continue; // what is still sent is let go, so that the reader is not kept waiting
            try {
                for (const Command& c : batch.commands)
                    execute(c, batch.text);
            } catch (...) {
                m_failure = std::current_exception();
            }
        }
    }

    void execute(const Command& c, const QString& text)
    {
        switch (c.kind) {
        case Command::Kind::Text:
            m_builder.appendText(QStringView(text).mid(c.from, c.length), props(c.run));
            break;
        case Command::Kind::EndParagraph:
            m_builder.endParagraph(paraProps(c.para), props(c.run));
            break;
        case Command::Kind::LineInCell:
            m_builder.lineBreakInCell();
            break;
        case Command::Kind::EndCell:
            m_builder.cellEnd();
            break;
        case Command::Kind::DeclareFont:
            if (m_fontKinds.size() < MaxFonts)
                m_fontKinds.insert(c.text, c.fontKind);
            break;
        }
    }

    int colourIndex(QRgb rgb)
    {
        auto it = m_colourNumbers.constFind(rgb);
        if (it != m_colourNumbers.constEnd())
            return *it;
        if (m_colourNumbers.size() >= MaxColours)
            return 0;
        const int index = int(m_colourNumbers.size()) + 1;
        m_colours.add(rgb);
        m_colourNumbers.insert(rgb, index);
        return index;
    }

    rtf::CharProps props(const RunLook& look)
    {
        rtf::CharProps p;
        if (look.font && !look.font->isEmpty()) {
            auto it = m_fontNumbers.constFind(*look.font);
            if (it != m_fontNumbers.constEnd()) {
                p.font = *it;
            } else if (m_fontNumbers.size() < MaxFonts) {
                const int number = int(m_fontNumbers.size()) + 1;
                rtf::FontEntry& entry = m_fonts.entry(number);
                entry.name = *look.font;
                entry.named = true;
                // As the RTF reader gives its fonts their family: where the font is missing, a face of
                // the same kind stands in; and the layout skips shaping Latin text.
                entry.kind = m_fontKinds.value(*look.font, fontKindByName(*look.font));
                m_fontNumbers.insert(*look.font, number);
                p.font = number;
            }
        }
        p.halfPoints = look.halfPoints.value_or(24);
        p.bold = look.bold.value_or(false);
        p.italic = look.italic.value_or(false);
        p.underline = look.underline.value_or(false);
        p.strike = look.strike.value_or(false);
        p.hidden = look.hidden.value_or(false);
        if (look.colour && !look.colour->none)
            p.colour = colourIndex(look.colour->rgb);
        if (look.highlight && !look.highlight->none)
            p.highlight = colourIndex(look.highlight->rgb);
        return p;
    }

    static rtf::ParaProps paraProps(const ParaLook& look)
    {
        rtf::ParaProps p;
        p.align = look.align.value_or(rtf::Align::Left);
        p.leftIndent = look.left.value_or(0);
        p.rightIndent = look.right.value_or(0);
        p.firstIndent = look.first.value_or(0);
        p.spaceBefore = look.before.value_or(0);
        p.spaceAfter = look.after.value_or(0);
        return p;
    }

    rtf::FontTable m_fonts;
    rtf::ColourTable m_colours;
    QHash<QString, int> m_fontNumbers;
    QHash<QString, QFont::StyleHint> m_fontKinds;
    QHash<QRgb, int> m_colourNumbers;
    rtf::DocumentBuilder m_builder;

    std::mutex m_mutex;
    std::condition_variable m_work, m_roomLeft;
    std::deque<Batch> m_queue;
    bool m_closing = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

ScriptWriter::ScriptWriter(QTextDocument& document)
    : m_document(document), m_builder(std::make_unique<Builder>(document)), m_pending(std::make_unique<Batch>()),
      m_batch(*m_pending)
{
    m_batch.commands.reserve(BatchSize);
}

// A reader that gave up part-way leaves the builder to end with what it was sent.
ScriptWriter::~ScriptWriter() = default;

void ScriptWriter::send(Command&& command)
{
    m_batch.commands.push_back(std::move(command));
    if (m_batch.commands.size() >= BatchSize)
        flush();
}

void ScriptWriter::flush()
{
    if (m_batch.commands.empty())
        return;
    m_builder->push(std::move(m_batch));
    m_batch = Batch();
    m_batch.commands.reserve(BatchSize);
}

void ScriptWriter::declareFont(const QString& name, QFont::StyleHint kind)
{
    if (!name.isEmpty() && kind != QFont::AnyStyle)
        send({Command::Kind::DeclareFont, name, {}, {}, kind});
}

void ScriptWriter::text(QStringView text, const RunLook& look)
{
    if (text.isEmpty())
        return;
    Command c{Command::Kind::Text, {}, look, {}};
    c.from = m_batch.text.size();
    c.length = text.size();
    m_batch.text.append(text);
    send(std::move(c));
}

void ScriptWriter::lineBreak(const RunLook& look) { text(QStringView(u"\u2028"), look); }

void ScriptWriter::endParagraph(const ParaLook& para, const RunLook& mark)
{
    if (inTable()) {
        send({Command::Kind::LineInCell, {}, {}, {}});
        return;
    }
    send({Command::Kind::EndParagraph, {}, mark, para});
    ++m_paragraphs;
}

void ScriptWriter::endCell() { send({Command::Kind::EndCell, {}, {}, {}}); }

void ScriptWriter::endRow(const RunLook& mark)
{
    if (m_tableDepth > 1) {
        // A table in a cell: its rows are lines of that cell.
        send({Command::Kind::LineInCell, {}, {}, {}});
        return;
    }
    send({Command::Kind::EndParagraph, {}, mark, ParaLook()});
    ++m_paragraphs;
}

void ScriptWriter::heading(int level)
{
    if (inTable() || m_landmarks.size() >= MaxLandmarks)
        return;
    if (!m_landmarks.empty() && m_landmarks.back().paragraph == m_paragraphs &&
        m_landmarks.back().kind == Landmark::Kind::Heading)
        return;
    m_landmarks.push_back({Landmark::Kind::Heading, m_paragraphs, QString(), level});
}

void ScriptWriter::bookmark(const QString& name)
{
    if (name.isEmpty() || m_landmarks.size() >= MaxLandmarks)
        return;
    m_landmarks.push_back({Landmark::Kind::Bookmark, m_paragraphs, name.left(256)});
}

void ScriptWriter::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    flush();
    m_builder->finish();
    const int blocks = m_document.blockCount();
    for (Landmark& mark : m_landmarks) {
        mark.paragraph = std::min(mark.paragraph, blocks - 1);
        if (mark.kind == Landmark::Kind::Heading)
            mark.name = m_document.findBlockByNumber(mark.paragraph).text().trimmed().left(256);
    }
}

} // namespace office
