#pragma once

// The properties that tie a document's images to the pictures of an RTF file. A picture is an
// image format (QTextImageFormat) whose name names an image resource of the document; these
// properties say what the writer writes back for it.

#include <QTextFormat>

namespace rtf {

enum PictureProperty : int {
    // QByteArray: the PNG or JPEG file the picture was read from; written back byte for byte.
    // An image without it is written as PNG from its image resource.
    PictureFileData = QTextFormat::UserProperty + 0x5200,
    // QByteArray: a picture this program cannot show (WMF, EMF, ...): its whole RTF group,
    // "{\pict ...}", as it was read. The document shows an empty frame of the picture's size in its
    // place; the writer writes the group back unchanged.
    UnshownPictureGroup,
};

} // namespace rtf
