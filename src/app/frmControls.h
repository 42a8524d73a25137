#pragma once

#include "prompt/Bindings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The "Controls" dialog: the one table of controls, every input and the action it invokes. The
// operator adds an input by pressing it, moves a binding to another input, removes one, or goes
// back to the default keys. Every change is stored at once. Modal.
class frmControls : public QDialog {
    Q_OBJECT
public:
    explicit frmControls(QWidget* parent = nullptr);

    // Opens the dialog modally over the active window.
    static void showModal();

    QTableWidget& lstBindings() { return *m_list; }
    QComboBox& cboAction() { return *m_action; }
    QLineEdit& txtParameters() { return *m_parameters; }
    QLabel& lblStatus() { return *m_status; }
    QComboBox& cboMidiDevice() { return *m_midiDevice; }

    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdRemove_Click();
    void cmdDefaults_Click();
    void cboMidiDevice_Activated(int index);

private:
    void refresh();
    void showSelected();
    void listMidiDevices();
    std::optional<prompt::BindingTarget> chosenTarget(const prompt::ControlInput& input);
    std::vector<prompt::Bindings::Row> m_rows;

    QTableWidget* m_list;
    QComboBox* m_action;
    QLineEdit* m_parameters;
    QLabel* m_status;
    QComboBox* m_midiDevice;
};
