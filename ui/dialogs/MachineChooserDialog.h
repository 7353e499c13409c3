// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vistamond::core {
class Prompter;
}

namespace vistamond::ui {

// Where the chooser asks for the host paths it attaches and the name it
// gives them; the tests answer without file dialogs.
struct HostPickers {
    // The folder where a Windows drive is mounted; empty after a cancel.
    std::function<QString(QWidget* owner)> folder;
    // A disk image file; empty after a cancel.
    std::function<QString(QWidget* owner, const QString& filter)> image;
    // The name of the machine to make, offered with a suggestion; nullopt
    // after a cancel.
    std::function<std::optional<QString>(QWidget* owner, const QString& suggested)> name;
};

// The file dialogs and the name box of the desktop.
HostPickers desktopHostPickers();

// "Choose machine": the demo machine and the attached machines, each with
// what it is attached to, the one the main window shows marked; Attach
// drive... and Attach image... add a machine (which is then selected),
// Detach forgets the selected one after a question that says the disk is
// not touched. OK chooses the selected machine. The machine shown is always
// listed, however it was chosen, so OK without a change keeps it.
class MachineChooserDialog : public QDialog {
    Q_OBJECT
public:
    // The file dialog's filter for disk images.
    static const QString imageFilter;

    MachineChooserDialog(const QString& shownMachineFolder, core::Prompter& prompter,
                         QWidget* owner = nullptr);

    void setHostPickers(HostPickers pickers) { m_pickers = std::move(pickers); }

    QListWidget* machineList() const { return m_list; }
    QPushButton* attachDriveButton() const { return m_attachDrive; }
    QPushButton* attachImageButton() const { return m_attachImage; }
    QPushButton* detachButton() const { return m_detach; }
    QPushButton* okButton() const { return m_ok; }

    // The machine chosen with OK, when it is another than the one shown:
    // an attached machine's name, or empty for the demo machine.
    std::optional<QString> chosenMachine() const { return m_chosen; }

    // The names the list holds, in order ("" for the demo machine; the
    // folder for a machine folder given for this run, listed last when it is
    // neither the demo machine nor an attached one).
    QStringList listedNames() const;
    // Selects a machine of the list by its name; false when it is not there.
    bool selectMachine(const QString& name);

    // The commands of the buttons.
    void attachDrive();
    void attachImage();
    void detachSelected();

private:
    void fill(const std::optional<QString>& select);
    void attach(const QString& path);
    void updateButtons();
    void accept() override;

    QString m_shownFolder;
    core::Prompter& m_prompter;
    HostPickers m_pickers;
    QListWidget* m_list;
    QLabel* m_detail;
    QPushButton* m_attachDrive;
    QPushButton* m_attachImage;
    QPushButton* m_detach;
    QPushButton* m_ok;
    std::optional<QString> m_chosen;
};

} // namespace vistamond::ui
