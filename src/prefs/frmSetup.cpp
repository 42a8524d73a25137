#include "prefs/frmSetup.h"

#include "platform/Activation.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "platform/Frame.h"
#include "platform/Screen.h"
#include "platform/Slider.h"
#include "prompt/Display.h"
#include "state/AppState.h"
#include "state/Preferences.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"
#include "widgets/Palette.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using Module1::AppState;

// The dialog's widgets while it is loaded. Positions are the design pixels; nothing moves at run
// time, and resizing the window leaves every control where it stands.
class SetupForm : public QWidget {
public:
    explicit SetupForm(frmSetup& owner)
        // A dialog to the desktop, owned by no window of the program: window managers stack it
        // with the main window, which is a dialog too, and show it above the window it was
        // opened from instead of beneath the main window.
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
          m_owner(owner)
    {
        setObjectName(QStringLiteral("frmSetup"));
        setWindowTitle(QStringLiteral("Lectavo 2.0 Setup"));
        setWindowIcon(artwork::icon());
        resize(384, 224);

        // Frame1 holds the reader cue controls; their design places count from the window, so
        // each is moved by the frame's own offset (8, 8).
        Frame1.setParent(this);
        Frame1.setTitle(QStringLiteral("Reader Cue"));
        Frame1.setGeometry(8, 8, 81, 209);
        const QPoint inFrame1(-8, -8);
        chkPosition.setParent(&Frame1);
        chkPosition.setText(QStringLiteral("Enable"));
        chkPosition.setGeometry(QRect(QPoint(16, 24) + inFrame1, QSize(57, 17)));
        SliderReaderCue.setParent(&Frame1);
        SliderReaderCue.setGeometry(QRect(QPoint(27, 40) + inFrame1, QSize(42, 153)));
        SliderReaderCue.setRange(prefs::cueHeightMinimum, prefs::cueHeightMaximum);
        SliderReaderCue.setTickInterval(1);
        SliderReaderCue.setAccessibleName(QStringLiteral("Reader cue height"));
        Label1.setParent(&Frame1);
        Label1.setText(QStringLiteral("Adjust Height"));
        Label1.setGeometry(QRect(QPoint(16, 192) + inFrame1, QSize(65, 17)));
        Label1.setAlignment(Qt::AlignHCenter | Qt::AlignTop);

        Frame2.setParent(this);
        Frame2.setTitle(QStringLiteral("Prompt Background Color"));
        Frame2.setGeometry(112, 8, 265, 177);
        Frame2.setFont(platform::dialogFont(QStringLiteral("Microsoft Sans Serif")));
        swatches = new palette::SwatchGrid(&Frame2, QPoint(8, 24));

        cmdSave.setParent(this);
        cmdSave.setText(QStringLiteral("Save && Close"));
        cmdSave.setGeometry(208, 192, 81, 25);
        cmdClose.setParent(this);
        cmdClose.setText(QStringLiteral("Close"));
        cmdClose.setGeometry(296, 192, 81, 25);
        // Neither button is the default or the cancel button: Enter and Escape close nothing.
        cmdSave.setAutoDefault(false);
        cmdClose.setAutoDefault(false);

        setTabOrder(&cmdSave, &cmdClose);
        setTabOrder(&cmdClose, &chkPosition);
        setTabOrder(&chkPosition, &SliderReaderCue);
        // The focus order starts at Save & Close: the dialog opens with the focus there, so a
        // Space pressed at once does not switch the reader cue.
        cmdSave.setFocus();
    }

    platform::Frame Frame1;
    QCheckBox chkPosition;
    platform::Slider SliderReaderCue;
    QLabel Label1;
    platform::Frame Frame2;
    palette::SwatchGrid* swatches = nullptr; // owned by Frame2
    QPushButton cmdSave;
    QPushButton cmdClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box unloads the dialog as the buttons do, but keeps any colour preview.
        event->accept();
        m_owner.Unload();
    }

private:
    frmSetup& m_owner;
};

frmSetup& frmSetup::instance()
{
    static frmSetup* setup = new frmSetup; // lives for the whole run
    return *setup;
}

void frmSetup::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<SetupForm>(*this);
    wireEvents();
    Form_Load();
}

void frmSetup::Unload()
{
    if (!m_form)
        return;
    Form_Unload();
    const bool wasShown = m_form->isVisible();
    widgets::unloadForm(m_form, *this);
    // The prompt or the main window goes on with the keyboard, whatever the desktop does.
    if (wasShown)
        platform::returnKeyboard();
}

void frmSetup::Show()
{
    Load();
    if (!m_form->isVisible())
        platform::centreOnScreen(*m_form);
    platform::bringToFront(*m_form);
}

QWidget& frmSetup::form() { return Load(), *m_form; }
platform::Frame& frmSetup::Frame1() { return Load(), m_form->Frame1; }
QCheckBox& frmSetup::chkPosition() { return Load(), m_form->chkPosition; }
platform::Slider& frmSetup::SliderReaderCue() { return Load(), m_form->SliderReaderCue; }
QLabel& frmSetup::Label1() { return Load(), m_form->Label1; }
platform::Frame& frmSetup::Frame2() { return Load(), m_form->Frame2; }
platform::Label& frmSetup::lblColor(int Index) { return Load(), m_form->swatches->lblColor(Index); }
platform::Shape& frmSetup::Shape1(int Index) { return Load(), m_form->swatches->Shape1(Index); }
QPushButton& frmSetup::cmdSave() { return Load(), m_form->cmdSave; }
QPushButton& frmSetup::cmdClose() { return Load(), m_form->cmdClose; }

void frmSetup::wireEvents()
{
    SetupForm& f = *m_form;
    connect(&f.chkPosition, &QCheckBox::toggled, this, &frmSetup::chkPosition_Click);
    connect(&f.SliderReaderCue, &platform::Slider::Change, this, &frmSetup::SliderReaderCue_Change);
    connect(&f.SliderReaderCue, &platform::Slider::Scroll, this, &frmSetup::SliderReaderCue_Scroll);
    connect(f.swatches, &palette::SwatchGrid::Click, this, &frmSetup::lblColor_Click);
    connect(&f.cmdSave, &QPushButton::clicked, this, &frmSetup::cmdSave_Click);
    connect(&f.cmdClose, &QPushButton::clicked, this, &frmSetup::cmdClose_Click);
}

void frmSetup::Form_Load()
{
    Load();
    SetupForm& f = *m_form;
    // Setting the box and the slider raises their handlers when the value changes, which apply
    // the reader cue as AppState already has it.
    f.chkPosition.setChecked(AppState.ReaderCueOn);
    // Text that is no number matches no swatch: every swatch colour is positive.
    const std::int32_t current = platform::colorValueFromText(AppState.PromptBackColor, -1);
    for (int i = 0; i < palette::swatchCount; ++i)
        f.swatches->Shape1(i).setVisible(palette::colours[static_cast<std::size_t>(i)] == current);
    // A height beyond the slider's range shows at the nearer end, and the cue goes where the
    // slider says even when setting the slider raised nothing (it already stood at that end).
    f.SliderReaderCue.setValue(std::clamp<int>(AppState.CueHeight, prefs::cueHeightMinimum, prefs::cueHeightMaximum));
    if (AppState.CueHeight != f.SliderReaderCue.value())
        SliderReaderCue_Change();
}

void frmSetup::Form_Unload() { PendingBackColor = AppState.PromptBackColor; }

void frmSetup::chkPosition_Click()
{
    AppState.ReaderCueOn = chkPosition().isChecked();
    Module1::ApplyDisplaySettings(false);
}

void frmSetup::SliderReaderCue_Change()
{
    AppState.CueHeight = static_cast<std::int16_t>(SliderReaderCue().value());
    Module1::ApplyDisplaySettings(false);
}

void frmSetup::SliderReaderCue_Scroll() { SliderReaderCue_Change(); }

void frmSetup::lblColor_Click(int Index)
{
    if (Index < 0 || Index >= palette::swatchCount)
        return;
    Load();
    SetupForm& f = *m_form;
    f.swatches->hideAllOutlines();
    f.swatches->Shape1(Index).setVisible(true);
    const std::int32_t colour = palette::colours[static_cast<std::size_t>(Index)];
    PendingBackColor = QString::number(colour);
    // A preview only: PromptBackColor stays as it is until Save & Close.
    Module1::ShowBackColor(colour);
}

void frmSetup::cmdSave_Click()
{
    prefs::writeReaderCueOn(AppState.ReaderCueOn);
    const int height = SliderReaderCue().value();
    prefs::writeCueHeight(height);
    // Empty only at the first opening of a run without a swatch click: the stored colour stays.
    if (!PendingBackColor.isEmpty()) {
        AppState.PromptBackColor = PendingBackColor;
        prefs::writeBackColor(PendingBackColor);
    }
    AppState.CueHeight = static_cast<std::int16_t>(height);
    Module1::ApplyDisplaySettings(true);
    Unload();
}

void frmSetup::cmdClose_Click()
{
    // Only the colour preview is undone; the cue changes are already in AppState and stay.
    const std::int32_t colour = platform::colorValueFromText(AppState.PromptBackColor, prefs::defaultBackColor);
    Module1::ShowBackColor(colour);
    Unload();
}

frmSetup::~frmSetup() = default;
