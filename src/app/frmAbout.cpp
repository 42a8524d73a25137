#include "app/frmAbout.h"

#include "platform/Activation.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/TaskBar.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

QFont linkFont()
{
    QFont font = platform::dialogFont(QStringLiteral("MS Sans Serif"));
    font.setUnderline(true);
    return font;
}

// An address longer than its design box would be cut off; the label grows instead, about its
// centre when centred and leftwards when right-aligned, never past the window's edges.
QRect linkGeometry(const QRect& design, const QString& text, const QFont& font, Qt::Alignment alignment, int windowWidth)
{
    const int needed = QFontMetrics(font).horizontalAdvance(text) + 4;
    if (needed <= design.width())
        return design;
    QRect r = design;
    if (alignment & Qt::AlignRight) {
        r.setLeft(std::max(0, design.right() + 1 - needed));
    } else {
        const int width = std::min(needed, windowWidth);
        r.setWidth(width);
        r.moveCenter(QPoint(design.center().x(), design.center().y()));
        if (r.left() < 0)
            r.moveLeft(0);
        if (r.right() >= windowWidth)
            r.moveRight(windowWidth - 1);
    }
    return r;
}

} // namespace

// The window's widgets while it is loaded, at their design pixels.
class AboutForm : public QWidget {
public:
    AboutForm()
        : QWidget(nullptr,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    {
        // A tool window stays out of the task bar; the fixed size makes the border a dialog's.
        setObjectName(QStringLiteral("frmAbout"));
        setWindowTitle(QStringLiteral("About Lectavo 2.0"));
        setWindowIcon(artwork::icon());
        setFixedSize(550, 298);

        Picture1.setParent(this);
        Picture1.setGeometry(0, 0, 550, 219);
        Picture1.setPixmap(artwork::banner());
        Picture1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Picture1.setAccessibleName(QStringLiteral("Lectavo 2.0"));

        lblAbout.setParent(this);
        lblAbout.setGeometry(0, 224, 545, 17);
        lblAbout.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lblAbout.setText(frmAbout::notice());

        const QFont link = linkFont();
        setUpLink(lblURL, frmAbout::supportUrl(), QRect(200, 240, 145, 17), Qt::AlignHCenter, link);
        lblURL.setAccessibleDescription(QStringLiteral("Opens the support web site"));

        lblSupport.setParent(this);
        lblSupport.setGeometry(376, 256, 161, 17);
        lblSupport.setAlignment(Qt::AlignRight | Qt::AlignTop);
        lblSupport.setText(QStringLiteral("Questions & Technical Support"));

        cmdClose.setParent(this);
        cmdClose.setText(QStringLiteral("Close"));
        cmdClose.setGeometry(232, 264, 81, 25);
        // Neither default nor cancel: Enter and Escape leave the window open.
        cmdClose.setAutoDefault(false);

        setUpLink(lblEmail, frmAbout::supportEmail(), QRect(392, 272, 145, 17), Qt::AlignRight, link);
        lblEmail.setAccessibleDescription(QStringLiteral("Writes to technical support"));
    }

    QLabel Picture1;
    QLabel lblAbout;
    platform::Label lblURL;
    QLabel lblSupport;
    QPushButton cmdClose;
    platform::Label lblEmail;
    // Set once the window has been the active one: only then does losing that place close it.
    bool wasActive = false;

protected:
    void closeEvent(QCloseEvent*) override { frmAbout::instance().Unload(); }

private:
    void setUpLink(platform::Label& label, const QString& address, const QRect& design, Qt::Alignment alignment,
                   const QFont& font)
    {
        label.setParent(this);
        label.setText(address);
        label.setTextFormat(Qt::PlainText);
        label.setFont(font);
        label.setAlignment(alignment | Qt::AlignTop);
        QPalette p = label.palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label.setPalette(p);
        label.setCursor(Qt::PointingHandCursor);
        label.setAccessibleName(address);
        label.setGeometry(linkGeometry(design, address, font, alignment, width()));
    }
};

frmAbout& frmAbout::instance()
{
    static frmAbout* about = new frmAbout; // lives for the whole run
    return *about;
}

QString frmAbout::supportUrl() { return QString::fromUtf8(LECTAVO_SUPPORT_URL); }
QString frmAbout::supportEmail() { return QString::fromUtf8(LECTAVO_SUPPORT_EMAIL); }
QString frmAbout::notice() { return QString::fromUtf8(LECTAVO_NOTICE); }

void frmAbout::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<AboutForm>();
    wireEvents();
}

void frmAbout::Unload()
{
    if (!m_form)
        return;
    disconnect(qApp, &QGuiApplication::focusWindowChanged, this, &frmAbout::focusWindowChanged);
    const bool wasShown = m_form->isVisible();
    widgets::unloadForm(m_form, *this);
    // The main window goes on with the keyboard, whatever the desktop does.
    if (wasShown)
        platform::returnKeyboard();
}

void frmAbout::Show()
{
    Load();
    if (!m_form->isVisible()) {
        platform::centreOnScreen(*m_form);
        platform::keepOutOfTaskBar(*m_form);
    }
    platform::bringToFront(*m_form);
}

QWidget& frmAbout::form() { return Load(), *m_form; }
QLabel& frmAbout::Picture1() { return Load(), m_form->Picture1; }
QLabel& frmAbout::lblAbout() { return Load(), m_form->lblAbout; }
platform::Label& frmAbout::lblURL() { return Load(), m_form->lblURL; }
QLabel& frmAbout::lblSupport() { return Load(), m_form->lblSupport; }
QPushButton& frmAbout::cmdClose() { return Load(), m_form->cmdClose; }
platform::Label& frmAbout::lblEmail() { return Load(), m_form->lblEmail; }

void frmAbout::wireEvents()
{
    AboutForm& f = *m_form;
    connect(&f.cmdClose, &QPushButton::clicked, this, &frmAbout::cmdClose_Click);
    connect(&f.lblURL, &platform::Label::Click, this, &frmAbout::lblURL_Click);
    connect(&f.lblEmail, &platform::Label::Click, this, &frmAbout::lblEmail_Click);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmAbout::focusWindowChanged);
}

void frmAbout::focusWindowChanged(QWindow* window)
{
    if (!m_form)
        return;
    if (window && window == m_form->windowHandle()) {
        m_form->wasActive = true;
        return;
    }
    // No focus window means another program has the focus (a browser opened from a link, say):
    // the window stays. Another window of this program takes its place: it goes.
    if (window && m_form->wasActive)
        Form_Deactivate();
}

void frmAbout::Form_Deactivate() { Unload(); }
void frmAbout::cmdClose_Click() { Unload(); }

// The shell's answer is not looked at: with no browser or mail program nothing happens, and the
// window stays open either way.
void frmAbout::lblURL_Click() { platform::shellOpen(supportUrl()); }
void frmAbout::lblEmail_Click() { platform::shellOpen(QStringLiteral("mailto:") + supportEmail()); }

frmAbout::~frmAbout() = default;
