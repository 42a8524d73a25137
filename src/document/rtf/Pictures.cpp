/*
 * Carries pictures from RTF groups into image formats of a text document and back. On reading,
 * readPicture gathers a group's size words and bytes, and PictureFormats::format turns them into
 * an image resource or a drawn frame, storing the file bytes or the whole group as a property of
 * the format. On writing, pictureGroup rebuilds the RTF from those properties, or from the image
 * resource when neither helps. One PictureFormats must serve the whole document, since its pixel
 * budget, picture numbers and frame cache run on from call to call.
 */
#include "Pictures.h"

#include "Lengths.h"
#include "PictureProperties.h"
#include "Tokenizer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace rtf {
namespace {

// Pictures are shown no larger than any other length the reader takes.
constexpr double MaxPixels = MaxLengthInches * PixelsPerInch;
// An empty frame is drawn at most this large and stretched to its size.
constexpr int MaxFrameSide = 256;
// Frames of other sizes are drawn once each, up to this many; more share one stretched frame.
constexpr int MaxFrames = 32;

// The cast matters: where char is signed, a byte such as 0xFF is negative and would pass the
// comparison.
bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void appendHex(QByteArray& out, QByteArrayView data)
{
    static constexpr char digits[] = "0123456789abcdef";
    // Two digits a byte and a line break before each run of 64 bytes: 100 bytes need 200 digits
    // and two breaks, 204 characters.
    out.reserve(out.size() + data.size() * 2 + data.size() / 64 * 2 + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The break at i = 0 also parts the data from the last control word; without it, leading
        // decimal digits would be read as that word's parameter.
        if (i % 64 == 0)
            out.append("\r\n");
        const auto b = static_cast<unsigned char>(data[i]);
        out.append(digits[b >> 4]);
        out.append(digits[b & 15]);
    }
}

// Goes by the signature at the start of the bytes. Empty data gives Unknown, which sends
// pictureGroup to the image resource.
Picture::Kind kindOfFile(QByteArrayView data)
{
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return Picture::Kind::Png;
    if (data.startsWith("\xFF\xD8\xFF"))
        return Picture::Kind::Jpeg;
    return Picture::Kind::Unknown;
}

// The size to show, in the document's pixels (96 per inch), before scaling.
QSizeF naturalSize(const Picture& p, QSize decoded)
{
    // Width and height are settled separately, so one may come from its goal and the other from
    // the pixels. A goal of 1440 twips is 96 pixels; a metafile width of 2540 is one inch, also
    // 96.
    QSizeF size;
    size.setWidth(p.goalWidth > 0 ? p.goalWidth / TwipsPerPixel : 0);
    size.setHeight(p.goalHeight > 0 ? p.goalHeight / TwipsPerPixel : 0);
    // Without a goal: the image's own pixels, or what \picw and \pich say in their unit.
    const double unit = p.kind == Picture::Kind::Metafile ? PixelsPerInch / 2540.0 : 1.0;
    if (!(size.width() > 0))
        size.setWidth(decoded.width() > 0 ? decoded.width() : std::max(p.width, 0) * unit);
    if (!(size.height() > 0))
        size.setHeight(decoded.height() > 0 ? decoded.height() : std::max(p.height, 0) * unit);
    return size;
}

// A natural length of 300 at scale 50 gives 150. A scale of zero or less is ignored, and the
// result stays within 1 to 2112 pixels, so callers never get an empty side.
double shownLength(double natural, int scale)
{
    if (!(natural > 0))
        natural = 32; // a picture that says nothing of its size still shows as a small frame
    if (scale > 0)
        natural = natural * scale / 100.0;
    return std::clamp(natural, 1.0, MaxPixels);
}

// One word of a picture group that says what kind of picture it is or how large.
void readPictureWord(Picture& p, std::string_view w, int parameter)
{
    if (w == "pngblip")
        p.kind = Picture::Kind::Png;
    else if (w == "jpegblip")
        p.kind = Picture::Kind::Jpeg;
    else if (w == "wmetafile" || w == "emfblip" || w == "pmmetafile" || w == "macpict")
        p.kind = Picture::Kind::Metafile;
    else if (w == "dibitmap" || w == "wbitmap")
        p.kind = Picture::Kind::Bitmap;
    else if (w == "picw")
        p.width = parameter;
    else if (w == "pich")
        p.height = parameter;
    else if (w == "picwgoal")
        p.goalWidth = parameter;
    else if (w == "pichgoal")
        p.goalHeight = parameter;
    else if (w == "picscalex")
        p.scaleX = parameter;
    else if (w == "picscaley")
        p.scaleY = parameter;
}

} // namespace

std::optional<Picture> readPicture(Tokenizer& tokenizer, const QByteArray& bytes, qsizetype open)
{
    Picture p;
    QByteArray words; // the group's own control words, for a group that must be written afresh
    // The first digit of a pair, or -1 between pairs. It outlives a token, so a pair split by a
    // line break still joins: "4" then "1" gives 0x41. An odd digit at the end of the group is
    // dropped.
    int nibble = -1;
    auto addDigit = [&](int v) {
        if (nibble < 0) {
            nibble = v;
        } else {
            p.data.append(static_cast<char>(nibble * 16 + v));
            nibble = -1;
        }
    };
    for (;;) {
        const Token t = tokenizer.next();
        switch (t.kind) {
        case TokenKind::End:
            return std::nullopt;
        case TokenKind::GroupOpen:
            // Read as part of the picture, hex digits in a subgroup would mix with its data.
            tokenizer.skipGroup(); // \*\blipuid and the like: nothing to show
            continue;
        case TokenKind::GroupClose: {
            // The closing brace has just been consumed, so the position is one past it and the
            // slice holds both braces.
            const QByteArrayView group = QByteArrayView(bytes).sliced(open, tokenizer.position() - open);
            if (isAscii(group)) {
                p.group = group.toByteArray();
            } else {
                // Binary data cannot go into the file as it stands: the same picture, in hex.
                p.group = "{\\pict" + words;
                appendHex(p.group, p.data);
                p.group.append('}');
            }
            return p;
        }
        case TokenKind::Text:
            for (const char c : t.text)
                if (const int v = hexValue(c); v >= 0)
                    addDigit(v);
            continue;
        case TokenKind::Word:
            break;
        default:
            continue;
        }
        const std::string_view w = t.text;
        if (w == "bin") {
            if (t.hasParameter && t.parameter > 0) {
                // Binary bytes are copied as they are, by the distance the tokenizer moved rather
                // than the count the word states. \bin stays out of `words`, because a group
                // written afresh carries these bytes as hex.
                const qsizetype from = tokenizer.position();
                tokenizer.skipBytes(t.parameter);
                p.data.append(bytes.constData() + from, tokenizer.position() - from);
            }
            continue;
        }
        // Bounds what a group full of control words can add to the copy. Words past the limit
        // still take effect on the picture below.
        if (words.size() < 4096) {
            words.append('\\');
            words.append(w.data(), static_cast<qsizetype>(w.size()));
            if (t.hasParameter)
                words.append(QByteArray::number(t.parameter));
        }
        readPictureWord(p, w, t.parameter);
    }
}

QTextImageFormat PictureFormats::format(const Picture& picture)
{
    QTextImageFormat f;
    QImage image;
    if (picture.kind == Picture::Kind::Png || picture.kind == Picture::Kind::Jpeg) {
        QBuffer buffer;
        buffer.setData(picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.kind == Picture::Kind::Png ? "png" : "jpeg");
        // The size is asked for before decoding, so a picture over the budget is turned away
        // before its pixels are decoded. The product is 64-bit: 50000 by 50000 would overflow an
        // int.
        const QSize size = reader.size();
        const qint64 pixels = qint64(size.width()) * size.height();
        if (size.isValid() && pixels > 0 && pixels <= m_pixelsLeft && reader.read(&image) && !image.isNull())
            m_pixelsLeft -= qint64(image.width()) * image.height();
        else
            image = QImage();
    }
    // A picture that was not decoded has an empty image size here, so its size falls back to \picw
    // and \pich.
    const QSizeF natural = naturalSize(picture, image.size());
    f.setWidth(shownLength(natural.width(), picture.scaleX));
    f.setHeight(shownLength(natural.height(), picture.scaleY));
    if (!image.isNull()) {
        // A running number keeps names apart, so a later picture does not replace the resource of
        // an earlier one.
        const QString name = QStringLiteral("rtf-picture:%1").arg(++m_pictures);
        m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        f.setName(name);
        f.setProperty(PictureFileData, picture.data);
    } else {
        f.setName(placeholder(QSize(qRound(f.width()), qRound(f.height()))));
        // One of the two properties is set, not both: pictureGroup looks for this one first and
        // returns the group as it stands.
        f.setProperty(UnshownPictureGroup, picture.group);
    }
    return f;
}

QString PictureFormats::placeholder(QSize size)
{
    // Width in the high half, height in the low. Both are at least 1 after shownLength, so key 0
    // is free for the shared frame.
    const quint64 key = (quint64(size.width()) << 32) | quint64(size.height());
    auto it = m_placeholders.constFind(key);
    if (it != m_placeholders.constEnd())
        return *it;
    // Once 32 sizes have frames, a new size gets the shared square, drawn the first time it is
    // needed and found under key 0 after that.
    if (m_placeholders.size() >= MaxFrames) {
        size = QSize(MaxFrameSide, MaxFrameSide);
        if (auto shared = m_placeholders.constFind(0); shared != m_placeholders.constEnd())
            return *shared;
    }
    const QString name = m_placeholders.size() >= MaxFrames
                             ? QStringLiteral("rtf-frame:shared")
                             : QStringLiteral("rtf-frame:%1x%2").arg(size.width()).arg(size.height());
    // Shrinks but does not enlarge: 1000 by 500 is drawn as 256 by 128, and 100 by 50 stays. A
    // 2000 by 1 frame would scale to height 0, hence the minimum of 1.
    const QSize drawn =
        size.scaled(QSize(MaxFrameSide, MaxFrameSide).boundedTo(size), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage frame(drawn, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // The half-pixel offset centres the one-pixel pen on the outermost pixels, so the whole
    // outline lies inside the image.
    painter.drawRect(QRectF(0.5, 0.5, drawn.width() - 1, drawn.height() - 1));
    painter.end();
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), frame);
    // The cache has not grown since the tests above, so the key chosen here matches the name.
    m_placeholders.insert(m_placeholders.size() >= MaxFrames ? 0 : key, name);
    return name;
}

QByteArray pictureGroup(const QTextImageFormat& format, const QTextDocument& document)
{
    const QByteArray kept = format.property(UnshownPictureGroup).toByteArray();
    if (!kept.isEmpty())
        return kept;
    QByteArray file = format.property(PictureFileData).toByteArray();
    Picture::Kind kind = kindOfFile(file);
    QSize pixels;
    if (kind != Picture::Kind::Unknown) {
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        // Gives an invalid, negative size when the header cannot be read; \picw and \pich are then
        // written as 0.
        pixels = QImageReader(&buffer).size();
    } else {
        // An image the document got elsewhere (pasted, say): its resource, written as PNG.
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image;
        if (resource.userType() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.userType() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.userType() == QMetaType::QByteArray)
            image.loadFromData(resource.toByteArray());
        // A missing resource, or one of another type, ends here too, and the caller gets an empty
        // group.
        if (image.isNull())
            return QByteArray();
        file.clear();
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return QByteArray();
        kind = Picture::Kind::Png;
        pixels = image.size();
    }
    // The format's size wins, so a picture resized in the document is written at its new size; a
    // side left unset takes the file's pixels.
    const double width = format.width() > 0 ? format.width() : pixels.width();
    const double height = format.height() > 0 ? format.height() : pixels.height();
    // 200 pixels become 3000 twips; the largest length, 2112 pixels, becomes 31680.
    auto twips = [](double px) { return QByteArray::number(qRound(std::clamp(px, 1.0, MaxPixels) * TwipsPerPixel)); };
    QByteArray group = kind == Picture::Kind::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    group +=
        "\\picw" + QByteArray::number(std::max(pixels.width(), 0)) + "\\pich" + QByteArray::number(std::max(pixels.height(), 0));
    group += "\\picwgoal" + twips(width) + "\\pichgoal" + twips(height);
    appendHex(group, file);
    group.append('}');
    return group;
}

} // namespace rtf
