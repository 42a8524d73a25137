/*
 * Lets the operator see and edit which input triggers which action, and choose the MIDI device to
 * listen to. The bindings live in the shared prompt::Bindings object; the dialog keeps a copy in
 * m_rows whose index equals the table row, so a selected row leads back to its binding. Edits go
 * to Bindings, whose changed signal runs refresh, which replaces copy and table together. The
 * action and parameter fields feed Add alone, while Change carries the selected binding's own
 * target to another input. The device choice goes to MidiControl instead.
 */
#include "app/frmControls.h"

#include "app/InputCapture.h"
#include "app/MidiControl.h"
#include "midi/MidiInput.h"
#include "widgets/Artwork.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Cuts the target's text at the first space and keeps what follows the action name. In "name
// delta=5" the space is at index 4, so mid(5) gives "delta=5"; a text without a space has no
// parameters and gives an empty string.
QString parametersText(const prompt::BindingTarget& target)
{
    const QString text = prompt::targetText(target);
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : text.mid(space + 1);
}

} // namespace

frmControls::frmControls(QWidget* parent)
    : QDialog(parent), m_list(new QTableWidget(this)), m_action(new QComboBox(this)), m_parameters(new QLineEdit(this)),
      m_status(new QLabel(this)), m_midiDevice(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmControls"));
    setWindowTitle(QStringLiteral("Controls"));
    setWindowIcon(artwork::icon());
    m_list->setObjectName(QStringLiteral("lstBindings"));
    m_list->setColumnCount(3);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Input"), QStringLiteral("Action"), QStringLiteral("Note")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(460, 320);
    m_action->setObjectName(QStringLiteral("cboAction"));
    for (const prompt::ActionInfo& action : prompt::actionTable())
        m_action->addItem(QString::fromLatin1(action.name));
    m_parameters->setObjectName(QStringLiteral("txtParameters"));
    m_parameters->setPlaceholderText(QStringLiteral("delta=5, value=20, on=true, pedal"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    auto* add = new QPushButton(QStringLiteral("&Add…"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    auto* change = new QPushButton(QStringLiteral("C&hange…"), this);
    change->setObjectName(QStringLiteral("cmdChange"));
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
    defaults->setObjectName(QStringLiteral("cmdDefaults"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // QDialog makes its push buttons auto-default, so Enter in the parameters field would press
    // one of them; turning this off keeps typing from starting a command.
    for (QPushButton* button : {add, change, remove, defaults, close})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0, 1, 5);
    auto* actionLabel = new QLabel(QStringLiteral("A&ction:"), this);
    actionLabel->setBuddy(m_action);
    grid->addWidget(actionLabel, 1, 0);
    grid->addWidget(m_action, 1, 1);
    auto* parametersLabel = new QLabel(QStringLiteral("&Parameters:"), this);
    parametersLabel->setBuddy(m_parameters);
    grid->addWidget(parametersLabel, 1, 2);
    grid->addWidget(m_parameters, 1, 3, 1, 2);
    m_midiDevice->setObjectName(QStringLiteral("cboMidiDevice"));
    auto* midiLabel = new QLabel(QStringLiteral("&MIDI device:"), this);
    midiLabel->setBuddy(m_midiDevice);
    grid->addWidget(midiLabel, 2, 0);
    grid->addWidget(m_midiDevice, 2, 1, 1, 4);
    grid->addWidget(m_status, 3, 0, 1, 5);
    grid->addWidget(add, 4, 0);
    grid->addWidget(change, 4, 1);
    grid->addWidget(remove, 4, 2);
    grid->addWidget(defaults, 4, 3);
    grid->addWidget(close, 4, 4);

    connect(add, &QPushButton::clicked, this, &frmControls::cmdAdd_Click);
    connect(change, &QPushButton::clicked, this, &frmControls::cmdChange_Click);
    connect(remove, &QPushButton::clicked, this, &frmControls::cmdRemove_Click);
    connect(defaults, &QPushButton::clicked, this, &frmControls::cmdDefaults_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &frmControls::showSelected);
    connect(&prompt::Bindings::instance(), &prompt::Bindings::changed, this, &frmControls::refresh);
    // activated reports a choice by the user and not a call of setCurrentIndex, so filling the
    // list in listMidiDevices does not set the device again.
    connect(m_midiDevice, &QComboBox::activated, this, &frmControls::cboMidiDevice_Activated);
    refresh();
    listMidiDevices();
    m_list->setFocus();
}

// exec blocks until the dialog closes, so it can live on the stack; selection and typed parameters
// are gone at the next opening.
void frmControls::showModal()
{
    frmControls dialog(QApplication::activeWindow());
    dialog.exec();
}

void frmControls::refresh()
{
    // Taken before the row count changes, as shrinking the table can move or clear the current
    // row. With index 4 current in five rows and one row gone, 4 < 4 fails below and nothing is
    // reselected.
    const int selected = m_list->currentRow();
    m_rows = prompt::Bindings::instance().rows();
    // The rows must exist before setItem, which does not store an item outside the table.
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const prompt::Bindings::Row& row = m_rows[std::size_t(i)];
        QString note;
        // changed wins over clicker, so a row with both is noted as "changed".
        if (row.changed)
            note = QStringLiteral("changed");
        else if (row.clicker)
            note = QStringLiteral("with Clicker Keys");
        m_list->setItem(i, 0, new QTableWidgetItem(prompt::inputName(row.binding.input)));
        m_list->setItem(i, 1, new QTableWidgetItem(prompt::targetText(row.binding.target)));
        m_list->setItem(i, 2, new QTableWidgetItem(note));
    }
    // Only the first two: sizing the last one to its contents too would undo its stretch to the
    // table's edge once the dialog is shown.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    if (selected >= 0 && selected < m_list->rowCount())
        m_list->selectRow(selected);
}

// Copies the selected binding into the action and parameter fields, where it can be adjusted for
// the next Add. A row that binds nothing leaves the fields as they were.
void frmControls::showSelected()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const prompt::BindingTarget& target = m_rows[std::size_t(row)].binding.target;
    if (target.bindsNothing())
        return;
    m_action->setCurrentText(target.action);
    m_parameters->setText(parametersText(target));
}

// Joins the two fields into the text form the parser takes; trimming drops the space left by empty
// parameters, so "name " becomes "name". On failure the status line says so, and the caller has
// just to stop.
std::optional<prompt::BindingTarget> frmControls::chosenTarget(const prompt::ControlInput& input)
{
    const QString text = (m_action->currentText() + QLatin1Char(' ') + m_parameters->text()).trimmed();
    const std::optional<prompt::BindingTarget> target = prompt::parseTargetText(text, input);
    if (!target)
        m_status->setText(QStringLiteral("\"%1\" is no action this input can take.").arg(text));
    return target;
}

// The input is captured first because chosenTarget judges the action against it. A capture without
// a result or a refused target ends the command with the bindings untouched.
void frmControls::cmdAdd_Click()
{
    const std::optional<prompt::ControlInput> input = InputCapture::capture(this);
    if (!input)
        return;
    const std::optional<prompt::BindingTarget> target = chosenTarget(*input);
    if (!target)
        return;
    prompt::Bindings::instance().bind(*input, *target);
    m_status->setText(QStringLiteral("%1 now does %2.").arg(prompt::inputName(*input), prompt::targetText(*target)));
}

void frmControls::cmdChange_Click()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        m_status->setText(QStringLiteral("Choose the binding to change first."));
        return;
    }
    // Copied, not referenced: bind can trigger refresh, which replaces m_rows, and old is still
    // needed afterwards for unbind and the message.
    const prompt::Binding old = m_rows[std::size_t(row)].binding;
    if (old.target.bindsNothing()) {
        m_status->setText(QStringLiteral("%1 does nothing to move; use Add to bind an input.").arg(prompt::inputName(old.input)));
        return;
    }
    const std::optional<prompt::ControlInput> input = InputCapture::capture(this);
    // The same input again must stop here: going on would bind it and then unbind it as the old
    // one, losing the binding.
    if (!input || *input == old.input)
        return;
    // Checked against the new input: a pedal only suits a control change.
    const std::optional<prompt::BindingTarget> target = prompt::parseTargetText(prompt::targetText(old.target), *input);
    if (!target) {
        m_status->setText(QStringLiteral("%1 cannot do %2.").arg(prompt::inputName(*input), prompt::targetText(old.target)));
        return;
    }
    prompt::Bindings& bindings = prompt::Bindings::instance();
    bindings.bind(*input, *target);
    bindings.unbind(old.input);
    m_status->setText(QStringLiteral("%1 now does %2; %3 does nothing.")
                          .arg(prompt::inputName(*input), prompt::targetText(*target), prompt::inputName(old.input)));
}

void frmControls::cmdRemove_Click()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        m_status->setText(QStringLiteral("Choose the binding to remove first."));
        return;
    }
    // A copy for the same reason as in cmdChange_Click, since the message is built after unbind.
    const prompt::ControlInput input = m_rows[std::size_t(row)].binding.input;
    prompt::Bindings::instance().unbind(input);
    m_status->setText(QStringLiteral("%1 does nothing.").arg(prompt::inputName(input)));
}

// Fills the device list once, as the dialog opens. With A and B plugged in and C chosen, the
// entries are (none), C, A, B, and C at index 1 becomes current.
void frmControls::listMidiDevices()
{
    const QString chosen = MidiControl::instance().device();
    QStringList devices = midi::MidiInput::devices();
    // A chosen device that is not plugged in now stays the choice until the operator changes it.
    if (!chosen.isEmpty() && !devices.contains(chosen))
        devices.prepend(chosen);
    m_midiDevice->clear();
    m_midiDevice->addItem(QStringLiteral("(none)"), QString());
    for (const QString& device : devices)
        m_midiDevice->addItem(device, device);
    // findData gives -1 when nothing matches, and max turns that into 0, the "(none)" entry.
    m_midiDevice->setCurrentIndex(std::max(0, m_midiDevice->findData(chosen)));
    if (!MidiControl::instance().problem().isEmpty())
        m_status->setText(MidiControl::instance().problem());
}

// The name comes from the item's data, not its caption, so "(none)" is not taken for a device. A
// problem is reported ahead of the open state.
void frmControls::cboMidiDevice_Activated(int index)
{
    MidiControl& control = MidiControl::instance();
    control.setDevice(m_midiDevice->itemData(index).toString());
    if (!control.problem().isEmpty())
        m_status->setText(control.problem());
    else if (control.isOpen())
        m_status->setText(QStringLiteral("Listening to %1.").arg(control.device()));
    else
        m_status->setText(QStringLiteral("No MIDI device."));
}

void frmControls::cmdDefaults_Click()
{
    prompt::Bindings::instance().restoreDefaults();
    m_status->setText(QStringLiteral("Back to the default keys."));
}
