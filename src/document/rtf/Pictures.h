#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTextImageFormat>
#include <optional>

class QTextDocument;

namespace rtf {

class Tokenizer;

// What a \pict group holds.
struct Picture {
    enum class Kind { Unknown, Png, Jpeg, Metafile, Bitmap };
    Kind kind = Kind::Unknown;
    int width = 0, height = 0;         // \picw \pich: pixels for bitmaps, hundredths of a millimetre for metafiles
    int goalWidth = 0, goalHeight = 0; // \picwgoal \pichgoal: the size to show, in twips
    int scaleX = 100, scaleY = 100;    // \picscalex \picscaley: percent
    QByteArray data;                   // the picture's bytes, from its hex digits and \bin data
    QByteArray group;                  // the group as the file has it, braces included, in ASCII
};

// Reads the rest of a \pict group: its opening brace is at `open`, its \pict word was the last
// token. Consumes the closing brace. Nothing when the file ends first. Memory is in proportion to
// the group's bytes.
std::optional<Picture> readPicture(Tokenizer& tokenizer, const QByteArray& bytes, qsizetype open);

// Makes the image formats that show pictures in one document, adding the images they show to the
// document's resources. PNG and JPEG pictures are shown as long as the pixels decoded for the
// document stay within a budget; any other picture (and one past the budget or that does not
// decode) is shown as an empty frame of its size and kept as its RTF group.
class PictureFormats {
public:
    explicit PictureFormats(QTextDocument& document) : m_document(document) {}
    QTextImageFormat format(const Picture& picture);

    // Pixels decoded for one document at most: 256 MB of images.
    static constexpr qint64 PixelBudget = 64 * 1024 * 1024;

private:
    QString placeholder(QSize size);

    QTextDocument& m_document;
    qint64 m_pixelsLeft = PixelBudget;
    int m_pictures = 0;
    QHash<quint64, QString> m_placeholders;
};

// The RTF group that writes back the picture an image format shows: the kept group of a picture
// that is not shown, else the picture's PNG or JPEG file (or its image as PNG) as \pict. Empty when
// the format shows nothing the document holds.
QByteArray pictureGroup(const QTextImageFormat& format, const QTextDocument& document);

} // namespace rtf
