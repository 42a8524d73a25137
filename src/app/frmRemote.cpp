/*
 * Shows and controls the remote: its switches, address, QR code and pairing code. The window keeps
 * hardly any state of its own. Changes are passed to RemoteControl, and refresh rewrites the form
 * from the stored settings and RemoteControl's state at loading, at showing and at the
 * statusChanged signal. The exception is the Show Code button, whose checked state decides whether
 * the pairing code can be read. Unloading drops the form but does not switch the remote off.
 */
#include "app/frmRemote.h"

#include "app/RemoteControl.h"
#include "platform/Shell.h"
#include "remote/QrCode.h"
#include "remote/RemoteSettings.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

class RemoteForm : public QDialog {
public:
    RemoteForm()
    {
        setObjectName(QStringLiteral("frmRemote"));
        setWindowTitle(QStringLiteral("Remote Control"));
        // A small dialog of fixed size: nothing to minimise or maximise, only to close.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setWindowIcon(artwork::icon());
        chkEnabled.setText(QStringLiteral("&Remote control on"));
        chkNetwork.setText(QStringLiteral("Reachable from phones and computers on this &network"));
        lblAddress.setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblAddress.setAccessibleName(QStringLiteral("Address"));
        picCode.setAlignment(Qt::AlignCenter);
        picCode.setMinimumSize(240, 240);
        picCode.setAccessibleName(QStringLiteral("QR code of the address with the pairing code"));
        lblStatus.setWordWrap(true);
        lblToken.setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblToken.setAccessibleName(QStringLiteral("Pairing code"));
        cmdShowCode.setText(QStringLiteral("&Show Code"));
        // The checked state is the sole record that the code is to be shown; a newly built form
        // starts unchecked, so the code is hidden again.
        cmdShowCode.setCheckable(true);
        cmdNewCode.setText(QStringLiteral("New &Code"));
        cmdClose.setText(QStringLiteral("Close"));
        auto* grid = new QGridLayout(this);
        grid->addWidget(&chkEnabled, 0, 0, 1, 3);
        grid->addWidget(&chkNetwork, 1, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Open on the phone, or scan:"), this), 2, 0, 1, 3);
        grid->addWidget(&lblAddress, 3, 0, 1, 3);
        grid->addWidget(&picCode, 4, 0, 1, 3);
        grid->addWidget(&lblStatus, 5, 0, 1, 3);
        grid->addWidget(&lblToken, 6, 0, 1, 3);
        grid->addWidget(&cmdShowCode, 7, 0);
        grid->addWidget(&cmdNewCode, 7, 1);
        grid->addWidget(&cmdClose, 7, 2);
        // Holds the dialog at its layout's size hint, so it follows the content and the user
        // cannot resize it.
        grid->setSizeConstraint(QLayout::SetFixedSize);
    }

    // The members name the dialog as parent but are destroyed before its QDialog part, so Qt does
    // not delete them a second time. The grid and the caption label made with new are left for the
    // dialog to delete.
    QCheckBox chkEnabled{this};
    QCheckBox chkNetwork{this};
    QLabel lblAddress{this};
    QLabel picCode{this};
    QLabel lblStatus{this};
    QLabel lblToken{this};
    QPushButton cmdShowCode{this};
    QPushButton cmdNewCode{this};
    QPushButton cmdClose{this};
};

frmRemote& frmRemote::instance()
{
    static frmRemote* remote = new frmRemote; // lives for the whole run
    return *remote;
}

// m_form must be set before wireEvents and refresh, which both dereference it.
void frmRemote::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<RemoteForm>();
    wireEvents();
    refresh();
}

void frmRemote::Show()
{
    Load();
    refresh();
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

void frmRemote::Unload() { widgets::unloadForm(m_form, *this); }

QWidget& frmRemote::form() { return Load(), *m_form; }
QCheckBox& frmRemote::chkEnabled() { return Load(), m_form->chkEnabled; }
QCheckBox& frmRemote::chkNetwork() { return Load(), m_form->chkNetwork; }
QLabel& frmRemote::lblAddress() { return Load(), m_form->lblAddress; }
QLabel& frmRemote::picCode() { return Load(), m_form->picCode; }
QLabel& frmRemote::lblStatus() { return Load(), m_form->lblStatus; }
QLabel& frmRemote::lblToken() { return Load(), m_form->lblToken; }
QPushButton& frmRemote::cmdShowCode() { return Load(), m_form->cmdShowCode; }
QPushButton& frmRemote::cmdNewCode() { return Load(), m_form->cmdNewCode; }
QPushButton& frmRemote::cmdClose() { return Load(), m_form->cmdClose; }

void frmRemote::wireEvents()
{
    RemoteForm& f = *m_form;
    // clicked, not toggled: refresh calls setChecked, which can emit toggled and would send the
    // setting back to RemoteControl as if the operator had changed it.
    connect(&f.chkEnabled, &QCheckBox::clicked, this, &frmRemote::chkEnabled_Click);
    connect(&f.chkNetwork, &QCheckBox::clicked, this, &frmRemote::chkNetwork_Click);
    connect(&f.cmdShowCode, &QPushButton::clicked, this, &frmRemote::cmdShowCode_Click);
    connect(&f.cmdNewCode, &QPushButton::clicked, this, &frmRemote::cmdNewCode_Click);
    connect(&f.cmdClose, &QPushButton::clicked, this, &frmRemote::cmdClose_Click);
    // The sender is not part of the form, so the signal can come with no form loaded, and refresh
    // would then dereference null.
    connect(&RemoteControl::instance(), &RemoteControl::statusChanged, this, [this] {
        if (m_form)
            refresh();
    });
}

// Qt flips the box before clicked arrives, so isChecked is the state now wanted. m_form is used
// without Load, so call this only with the form loaded.
void frmRemote::chkEnabled_Click() { RemoteControl::instance().setEnabled(m_form->chkEnabled.isChecked()); }
void frmRemote::chkNetwork_Click() { RemoteControl::instance().setNetwork(m_form->chkNetwork.isChecked()); }
// The button has already toggled by now; refresh reads its state and shows or clears the code.
void frmRemote::cmdShowCode_Click() { refresh(); }
void frmRemote::cmdNewCode_Click()
{
    // One click would cut off every phone and show controller at once, perhaps mid-show: asked.
    const int paired = RemoteControl::instance().pairedClients();
    const QString now = paired == 1 ? QStringLiteral("1 device") : QStringLiteral("%1 devices").arg(paired);
    if (!platform::askYesNo(QStringLiteral("A new code disconnects every phone and remote paired with the current one "
                                           "(%1 now). Each must pair again with the new code.\n\nMake a new code?")
                                .arg(now),
                            QStringLiteral("New Code")))
        return;
    RemoteControl::instance().newCode();
}
// Only the window goes; switching the remote off is left to chkEnabled.
void frmRemote::cmdClose_Click() { Unload(); }

// Needs m_form set. settings.enabled is what the operator asked for and listening() what is really
// so: enabled without listening shows problem(), and neither shows the off message.
void frmRemote::refresh()
{
    RemoteForm& f = *m_form;
    RemoteControl& control = RemoteControl::instance();
    const remote::RemoteSettings settings = remote::readRemoteSettings();
    f.chkEnabled.setChecked(settings.enabled);
    f.chkNetwork.setChecked(settings.network);
    const bool on = control.listening();
    f.cmdNewCode.setEnabled(on);
    f.cmdShowCode.setEnabled(on);
    if (!on) {
        f.lblAddress.clear();
        f.picCode.clear();
        f.lblToken.clear();
        f.lblStatus.setText(settings.enabled ? control.problem() : QStringLiteral("The remote control is off."));
        return;
    }
    const QUrl address = control.pageAddress();
    // The address on screen leaves the pairing code out; the QR code carries it to the phone.
    f.lblAddress.setText(address.toString(QUrl::RemoveFragment));
    f.picCode.setPixmap(QPixmap::fromImage(remote::qrCode(address.toString(QUrl::FullyEncoded), 4)));
    const int paired = control.pairedClients();
    // arg fills the lowest numbered marker first, so the three calls go in order. Port 8080 with
    // the network off and 2 paired gives "Listening on port 8080, this computer only. 2 devices
    // paired."
    f.lblStatus.setText(QStringLiteral("Listening on port %1%2. %3 paired.")
                            .arg(address.port())
                            .arg(settings.network ? QStringLiteral(" on every address") : QStringLiteral(", this computer only"))
                            .arg(paired == 1 ? QStringLiteral("1 device") : QStringLiteral("%1 devices").arg(paired)));
    f.lblToken.setText(f.cmdShowCode.isChecked() ? QStringLiteral("Pairing code: ") + address.fragment() : QString());
}

frmRemote::~frmRemote() = default;
