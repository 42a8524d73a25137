#pragma once

#include "format/SizeTextField.h"
#include "platform/Frame.h"
#include "widgets/Palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The widgets of the Edit Selected Text dialog, at their design pixels. The dialog holds no state
// of its own beyond its controls: the sample label carries the format that OK applies.
class FontForm : public QDialog {
public:
    FontForm();

    QLabel Label1;
    QComboBox lstFontName;
    QLabel Label2;
    QComboBox lstFontSize;
    SizeTextField* sizeText = nullptr; // lstFontSize's text field, owned by it
    QCheckBox chkBold;
    QCheckBox chkItalic;
    QCheckBox chkUnderline;
    QCheckBox chkStrike;
    platform::Frame Frame1;
    QLabel lblSample;
    platform::Frame Frame2;
    palette::SwatchGrid* swatches = nullptr; // owned by Frame2
    QPushButton cmdOK;
    QPushButton cmdCancel;

private:
    void placeLists();
    void placeStyleBoxes();
    void placeSampleAndColours();
    void placeButtons();
};
