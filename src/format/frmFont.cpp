#include "format/frmFont.h"
#include "platform/Fonts.h"

#include "format/FontForm.h"
#include "platform/Activation.h"
#include "platform/Color.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "prompt/PromptView.h"
#include "state/AppState.h"
#include "widgets/FormLifetime.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>
#include <algorithm>

using Module1::AppState;

namespace {

// The sizes offered, in points, in the order the list shows them.
const char* const fontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                                 "22", "24", "26", "28", "36", "48", "64", "72"};

std::function<void()>& shownHook()
{
    static std::function<void()> hook;
    return hook;
}

QColor sampleColour(const QLabel& sample) { return sample.palette().color(QPalette::WindowText); }

void setSampleColour(QLabel& sample, const QColor& colour)
{
    QPalette p = sample.palette();
    p.setColor(QPalette::WindowText, colour);
    sample.setPalette(p);
}

// The sample's font with one attribute changed.
template <typename Change> void changeSampleFont(QLabel& sample, Change change)
{
    QFont font = sample.font();
    change(font);
    sample.setFont(font);
}

} // namespace

frmFont& frmFont::instance()
{
    static frmFont* font = new frmFont; // lives for the whole run
    return *font;
}

void frmFont::setPrompt(prompt::PromptView& prompt) { m_prompt = &prompt; }

platform::RichTextBox& frmFont::script() { return m_prompt->script(); }

void frmFont::setShownHookForTesting(std::function<void()> hook) { shownHook() = std::move(hook); }

void frmFont::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<FontForm>();
    wireEvents();
    Form_Load();
}

void frmFont::ShowModal()
{
    // One dialog at a time: a second request while it is open has nothing to add.
    if ((m_form && m_form->isVisible()) || !m_prompt)
        return;
    Load();
    FontForm& f = *m_form;
    // Kept above the full-screen prompt without the prompt owning it.
    if (m_prompt->isLoaded()) {
        f.winId();
        m_prompt->form().winId();
        f.windowHandle()->setTransientParent(m_prompt->form().windowHandle());
    }
    platform::centreOnScreen(f);
    if (shownHook())
        QTimer::singleShot(0, &f, [] {
            if (shownHook())
                shownHook()();
        });
    // The window the dialog was opened over takes the keyboard back, so that the operator goes on
    // there without a click.
    platform::execDialog(f);
    widgets::unloadForm(m_form, *this);
}

QDialog& frmFont::form() { return Load(), *m_form; }
QLabel& frmFont::Label1() { return Load(), m_form->Label1; }
QComboBox& frmFont::lstFontName() { return Load(), m_form->lstFontName; }
QLabel& frmFont::Label2() { return Load(), m_form->Label2; }
QComboBox& frmFont::lstFontSize() { return Load(), m_form->lstFontSize; }
QCheckBox& frmFont::chkBold() { return Load(), m_form->chkBold; }
QCheckBox& frmFont::chkItalic() { return Load(), m_form->chkItalic; }
QCheckBox& frmFont::chkUnderline() { return Load(), m_form->chkUnderline; }
QCheckBox& frmFont::chkStrike() { return Load(), m_form->chkStrike; }
platform::Frame& frmFont::Frame1() { return Load(), m_form->Frame1; }
QLabel& frmFont::lblSample() { return Load(), m_form->lblSample; }
platform::Frame& frmFont::Frame2() { return Load(), m_form->Frame2; }
platform::Label& frmFont::lblColor(int Index) { return Load(), m_form->swatches->lblColor(Index); }
platform::Shape& frmFont::Shape1(int Index) { return Load(), m_form->swatches->Shape1(Index); }
QPushButton& frmFont::cmdOK() { return Load(), m_form->cmdOK; }
QPushButton& frmFont::cmdCancel() { return Load(), m_form->cmdCancel; }

void frmFont::wireEvents()
{
    FontForm& f = *m_form;
    // `activated` is the operator's choice (mouse, keys, wheel); the load step raises the
    // handlers itself when it sets an entry. The size box also "activates" an entry that typed
    // text matches, which chooses nothing.
    connect(&f.lstFontName, &QComboBox::activated, this, &frmFont::lstFontName_Click);
    connect(&f.lstFontSize, &QComboBox::activated, this, [this] {
        if (m_form && !m_form->sizeText->handlingTypedText())
            lstFontSize_Click();
    });
    connect(&f.chkBold, &QCheckBox::toggled, this, &frmFont::chkBold_Click);
    connect(&f.chkItalic, &QCheckBox::toggled, this, &frmFont::chkItalic_Click);
    connect(&f.chkUnderline, &QCheckBox::toggled, this, &frmFont::chkUnderline_Click);
    connect(&f.chkStrike, &QCheckBox::toggled, this, &frmFont::chkStrike_Click);
    connect(f.swatches, &palette::SwatchGrid::Click, this, &frmFont::lblColor_Click);
    connect(&f.cmdOK, &QPushButton::clicked, this, &frmFont::cmdOK_Click);
    connect(&f.cmdCancel, &QPushButton::clicked, this, &frmFont::cmdCancel_Click);
}

void frmFont::Form_Load()
{
    Load();
    // What the load step selects is what the dialog shows, not a change by the operator.
    m_changed = 0;
    const QScopedValueRollback<bool> loading(m_loading, true);
    FontForm& f = *m_form;
    QLabel& sample = f.lblSample;

    // The sample starts from the recorded format wherever that is usable, so that a name, size
    // or colour which no list entry or swatch matches is kept by OK rather than replaced by the
    // dialog's own font. The steps below then select whatever entries do match.
    changeSampleFont(sample, [&](QFont& font) {
        if (!AppState.SelFontName.isEmpty())
            font.setFamily(AppState.SelFontName);
        if (AppState.SelFontSize > 0)
            font.setPointSizeF(AppState.SelFontSize);
    });
    if (AppState.SelColor >= 0)
        setSampleColour(sample, platform::colorFromValue(AppState.SelColor));

    fillLists();
    selectRecordedName();
    selectRecordedSize();
    showRecordedStyle();

    // The sample shows the text as it will look on the prompt.
    QPalette p = sample.palette();
    if (m_prompt)
        p.setColor(QPalette::Window, platform::colorFromValue(script().BackColor()));
    sample.setPalette(p);

    selectRecordedColour();
}

// Fills the lists. Filling leaves no entry chosen.
void frmFont::fillLists()
{
    FontForm& f = *m_form;
    f.lstFontName.clear();
    f.lstFontSize.clear();
    f.lstFontName.addItems(platform::screenFontNames());
    for (const char* size : fontSizes)
        f.lstFontSize.addItem(QString::fromLatin1(size));
    f.lstFontName.setCurrentIndex(-1);
    f.lstFontSize.setCurrentIndex(-1);
}

// Selects the recorded font name, matched exactly.
void frmFont::selectRecordedName()
{
    FontForm& f = *m_form;
    if (!AppState.SelFontName.isEmpty()) {
        const int index = f.lstFontName.findText(AppState.SelFontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            f.lstFontName.setCurrentIndex(index);
            lstFontName_Click();
            changeSampleFont(f.lblSample, [&](QFont& font) { font.setFamily(f.lstFontName.itemText(index)); });
        }
    }
}

// Selects the recorded size; none recorded yet means the smallest.
void frmFont::selectRecordedSize()
{
    FontForm& f = *m_form;
    if (AppState.SelFontSize <= 0) {
        f.lstFontSize.setCurrentIndex(0);
        lstFontSize_Click();
        AppState.SelFontSize = 8;
    } else {
        for (int i = 0; i < f.lstFontSize.count(); ++i) {
            if (f.lstFontSize.itemText(i).toInt() == AppState.SelFontSize) {
                f.lstFontSize.setCurrentIndex(i);
                lstFontSize_Click();
                break;
            }
        }
    }
}

// Sets the style boxes (each raises its handler when this changes it), then gives the sample the
// recorded style.
void frmFont::showRecordedStyle()
{
    FontForm& f = *m_form;
    f.chkBold.setChecked(AppState.SelBold);
    f.chkItalic.setChecked(AppState.SelItalic);
    f.chkUnderline.setChecked(AppState.SelUnderline);
    f.chkStrike.setChecked(AppState.SelStrikeThru);
    changeSampleFont(f.lblSample, [](QFont& font) {
        font.setBold(AppState.SelBold);
        font.setItalic(AppState.SelItalic);
        font.setUnderline(AppState.SelUnderline);
        font.setStrikeOut(AppState.SelStrikeThru);
    });
}

// Outlines the recorded colour. A system colour is no palette colour: white stands in for it.
void frmFont::selectRecordedColour()
{
    FontForm& f = *m_form;
    QLabel& sample = f.lblSample;
    f.swatches->hideAllOutlines();
    if (AppState.SelColor < 0) {
        setSampleColour(sample, platform::colorFromValue(palette::colours[0]));
        f.swatches->Shape1(0).setVisible(true);
        AppState.SelColor = palette::colours[0];
    } else {
        const int index = palette::indexOf(AppState.SelColor);
        if (index >= 0) {
            f.swatches->Shape1(index).setVisible(true);
            setSampleColour(sample, platform::colorFromValue(palette::colours[static_cast<std::size_t>(index)]));
        }
    }
}

void frmFont::lstFontName_Click()
{
    QComboBox& list = lstFontName();
    if (list.currentIndex() < 0)
        return;
    noteChanged(FontName);
    AppState.SelFontName = list.currentText();
    changeSampleFont(lblSample(), [](QFont& font) { font.setFamily(AppState.SelFontName); });
}

void frmFont::lstFontSize_Click()
{
    QComboBox& list = lstFontSize();
    if (list.currentIndex() < 0)
        return;
    noteChanged(FontSize);
    AppState.SelFontSize = static_cast<std::int16_t>(list.itemText(list.currentIndex()).toInt());
    changeSampleFont(lblSample(), [](QFont& font) { font.setPointSizeF(AppState.SelFontSize); });
}

void frmFont::chkBold_Click()
{
    noteChanged(Bold);
    AppState.SelBold = chkBold().isChecked();
    changeSampleFont(lblSample(), [](QFont& font) { font.setBold(AppState.SelBold); });
}

void frmFont::chkItalic_Click()
{
    noteChanged(Italic);
    AppState.SelItalic = chkItalic().isChecked();
    changeSampleFont(lblSample(), [](QFont& font) { font.setItalic(AppState.SelItalic); });
}

void frmFont::chkUnderline_Click()
{
    noteChanged(Underline);
    AppState.SelUnderline = chkUnderline().isChecked();
    changeSampleFont(lblSample(), [](QFont& font) { font.setUnderline(AppState.SelUnderline); });
}

void frmFont::chkStrike_Click()
{
    noteChanged(StrikeThru);
    AppState.SelStrikeThru = chkStrike().isChecked();
    changeSampleFont(lblSample(), [](QFont& font) { font.setStrikeOut(AppState.SelStrikeThru); });
}

void frmFont::lblColor_Click(int Index)
{
    if (Index < 0 || Index >= palette::swatchCount)
        return;
    Load();
    m_form->swatches->hideAllOutlines();
    m_form->swatches->Shape1(Index).setVisible(true);
    noteChanged(Colour);
    const std::int32_t colour = palette::colours[static_cast<std::size_t>(Index)];
    setSampleColour(m_form->lblSample, platform::colorFromValue(colour));
    AppState.SelColor = colour;
    m_form->lblSample.update();
}

void frmFont::noteChanged(Attribute attribute)
{
    if (!m_loading)
        m_changed |= attribute;
}

void frmFont::applyChangedAttributes()
{
    const QLabel& sample = m_form->lblSample;
    const QFont font = sample.font();
    platform::RichTextBox& box = script();
    if (m_changed & FontName)
        box.setSelFontName(font.family());
    if (m_changed & FontSize)
        box.setSelFontSize(font.pointSizeF());
    if (m_changed & Colour)
        box.setSelColor(platform::valueFromColor(sampleColour(sample)));
    if (m_changed & Bold)
        box.setSelBold(font.bold());
    if (m_changed & Italic)
        box.setSelItalic(font.italic());
    if (m_changed & Underline)
        box.setSelUnderline(font.underline());
    if (m_changed & StrikeThru)
        box.setSelStrikeThru(font.strikeOut());
}

namespace {

// Ends the selection with the view put back where it was: the reading place stays on screen
// even after a selection of the whole script, which the caret would otherwise follow to its end.
void endSelectionAt(platform::RichTextBox& box, QPoint view)
{
    box.setSelLength(0);
    box.setScrollPos(view);
}

} // namespace

void frmFont::cmdOK_Click()
{
    Load();
    if (m_prompt) {
        platform::RichTextBox& box = script();
        const QPoint view = box.scrollPos();
        applyChangedAttributes();
        endSelectionAt(box, view);
    }
    m_form->accept();
}

void frmFont::cmdCancel_Click()
{
    if (m_prompt) {
        platform::RichTextBox& box = script();
        endSelectionAt(box, box.scrollPos());
    }
    form().reject();
}

frmFont::~frmFont() = default;
