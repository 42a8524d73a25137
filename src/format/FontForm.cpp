#include "format/FontForm.h"

#include "widgets/Artwork.h"

#include <algorithm>

FontForm::FontForm()
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(QStringLiteral("Edit Selected Text"));
    setWindowIcon(artwork::icon());
    setFixedSize(588, 268);

    placeLists();
    placeStyleBoxes();
    placeSampleAndColours();
    placeButtons();

    setTabOrder(&lstFontName, &lstFontSize);
    setTabOrder(&lstFontSize, &chkBold);
    setTabOrder(&chkBold, &chkItalic);
    setTabOrder(&chkItalic, &chkUnderline);
    setTabOrder(&chkUnderline, &chkStrike);
    setTabOrder(&chkStrike, &cmdOK);
    setTabOrder(&cmdOK, &cmdCancel);
}

void FontForm::placeLists()
{
    Label1.setParent(this);
    Label1.setText(QStringLiteral("Font Name"));
    Label1.setGeometry(8, 8, 129, 25);
    Label1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lstFontName.setParent(this);
    lstFontName.setGeometry(8, 24, 209, 21);
    lstFontName.setEditable(false);
    lstFontName.setAccessibleName(QStringLiteral("Font name"));
    // Long family names would otherwise stretch the drop-down beyond the screen.
    lstFontName.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lstFontName.setMaxVisibleItems(20);

    Label2.setParent(this);
    Label2.setText(QStringLiteral("Font Size"));
    Label2.setGeometry(224, 8, 81, 25);
    Label2.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lstFontSize.setParent(this);
    lstFontSize.setGeometry(224, 24, 81, 21);
    lstFontSize.setEditable(true);
    sizeText = new SizeTextField(&lstFontSize);
    lstFontSize.setLineEdit(sizeText);
    // Typing never adds an entry, nor completes one: only choosing one from the list sets the
    // size, and "2" stays "2" rather than turning into "20".
    lstFontSize.setInsertPolicy(QComboBox::NoInsert);
    lstFontSize.setCompleter(nullptr);
    lstFontSize.setAccessibleName(QStringLiteral("Font size"));
    lstFontSize.setMaxVisibleItems(17);
}

void FontForm::placeStyleBoxes()
{
    struct Box {
        QCheckBox* box;
        const char* caption;
        QRect place;
    };
    const Box boxes[] = {
        {&chkBold, "Bold", {312, 24, 41, 17}},
        {&chkItalic, "Italic", {360, 24, 49, 17}},
        {&chkUnderline, "Underline", {408, 20, 65, 25}},
        {&chkStrike, "Strike Through", {480, 24, 97, 17}},
    };
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const Box& b = boxes[i];
        b.box->setParent(this);
        b.box->setText(QString::fromLatin1(b.caption));
        // A caption wider in this font than in the design's may use the gap before the next
        // box, so that it is not cut off; it never reaches that box.
        const int limit = (i + 1 < std::size(boxes) ? boxes[i + 1].place.left() : width()) - 3;
        QRect place = b.place;
        place.setWidth(std::clamp(b.box->sizeHint().width(), place.width(), std::max(place.width(), limit - place.left())));
        b.box->setGeometry(place);
    }
}

void FontForm::placeSampleAndColours()
{
    Frame1.setParent(this);
    Frame1.setTitle(QStringLiteral("Sample"));
    Frame1.setGeometry(8, 48, 297, 177);
    lblSample.setParent(&Frame1);
    lblSample.setText(QStringLiteral("AaBbYyZz"));
    lblSample.setGeometry(8, 16, 281, 153);
    lblSample.setAlignment(Qt::AlignCenter);
    // A sunken panel draws in the frame's own shades, whatever colour the sample text has.
    lblSample.setFrameShape(QFrame::Panel);
    lblSample.setFrameShadow(QFrame::Sunken);
    lblSample.setAutoFillBackground(true);
    lblSample.setAccessibleName(QStringLiteral("Sample"));

    Frame2.setParent(this);
    Frame2.setTitle(QStringLiteral("Font Color:"));
    Frame2.setGeometry(312, 48, 265, 177);
    swatches = new palette::SwatchGrid(&Frame2, QPoint(8, 24));
}

void FontForm::placeButtons()
{
    cmdOK.setParent(this);
    cmdOK.setText(QStringLiteral("OK"));
    cmdOK.setGeometry(440, 232, 65, 25);
    cmdCancel.setParent(this);
    cmdCancel.setText(QStringLiteral("Cancel"));
    cmdCancel.setGeometry(512, 232, 65, 25);
    // Neither is the default: Enter in the size box must not apply a half-typed size.
    cmdOK.setAutoDefault(false);
    cmdCancel.setAutoDefault(false);
}
