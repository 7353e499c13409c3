// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/MachineChooserDialog.h"

#include "core/Translated.h"

#include "core/Prompter.h"
#include "core/Settings.h"
#include "platform/AttachedMachines.h"
#include "platform/MachineChoices.h"
#include "ui/common/BusyPointer.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vistamond::ui {

namespace {

// Lets the user pick the machine to work on, and attach or detach machines along the way. fill()
// builds the list from platform::machineChoices() and stores what the other methods need in each
// row under the roles below, so they read the row and keep no second list. Attaching and detaching
// change the platform's record and then call fill() again. updateButtons() follows the current
// row, and accept() leaves the choice in m_chosen, empty when the shown machine is kept.
constexpr int nameRole = Qt::UserRole;
constexpr int folderRole = Qt::UserRole + 1;
constexpr int detailRole = Qt::UserRole + 2;
constexpr int sourceRole = Qt::UserRole + 3;
constexpr int attachedRole = Qt::UserRole + 4;

// The dialog's caption, also that of its messages.
QString title()
{
    return QCoreApplication::translate("MachineChooserDialog", "Choose machine");
}

} // namespace

// Only marked for translation here, since a static is built before a translator can be installed.
// attachImage translates it when the file dialog opens. The ";;" separates the two filters.
const QString MachineChooserDialog::imageFilter = QString::fromUtf8(
    QT_TRANSLATE_NOOP("MachineChooserDialog", "Disk images (*.img *.ima *.raw *.hdd *.hdi *.hdx "
                                              "*.vhd *.vhdx *.vdi *.vmdk *.qcow2);;All files (*)"));

HostPickers desktopHostPickers()
{
    // The dialog reaches the desktop's own dialogs through these three functions. An empty path
    // from the first two means the user cancelled. The name picker returns nothing on cancel,
    // because an empty name is a valid answer there.
    HostPickers pickers;
    pickers.folder = [](QWidget* owner) {
        return QFileDialog::getExistingDirectory(
            owner,
            QCoreApplication::translate("MachineChooserDialog",
                                        "Where is the Windows drive mounted?"),
            QString(), QFileDialog::ShowDirsOnly);
    };
    pickers.image = [](QWidget* owner, const QString& filter) {
        return QFileDialog::getOpenFileName(
            owner, QCoreApplication::translate("MachineChooserDialog", "Choose a disk image"),
            QString(), filter);
    };
    pickers.name = [](QWidget* owner, const QString& suggested) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(
            owner, QCoreApplication::translate("MachineChooserDialog", "Attach"),
            QCoreApplication::translate("MachineChooserDialog", "Name of the machine:"),
            QLineEdit::Normal, suggested, &ok);
        if (!ok) {
            return std::nullopt;
        }
        // A name of blanks only becomes empty, which attach() passes on just as it does an
        // unchanged suggestion.
        return name.trimmed();
    };
    return pickers;
}

MachineChooserDialog::MachineChooserDialog(const QString& shownMachineFolder,
                                           core::Prompter& prompter, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shownFolder(shownMachineFolder), m_prompter(prompter), m_pickers(desktopHostPickers())
{
    setObjectName(QStringLiteral("FrmMachine"));
    setWindowTitle(title());

    auto* intro = new QLabel(
        QCoreApplication::translate("MachineChooserDialog",
                                    "&Machines (the Windows systems Vistamond manages):"),
        this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstMachine"));
    m_list->setMinimumSize(460, 150);
    // The label's Alt key shortcut moves the focus to the list.
    intro->setBuddy(m_list);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("LblAttached"));
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines is kept from the start, so that the layout does not jump when a longer
    // text wraps.
    m_detail->setMinimumHeight(fontMetrics().lineSpacing() * 2);

    m_attachDrive = new QPushButton(
        QCoreApplication::translate("MachineChooserDialog", "Attach &drive..."), this);
    m_attachDrive->setObjectName(QStringLiteral("BtnAttachDrive"));
    m_attachDrive->setToolTip(QCoreApplication::translate(
        "MachineChooserDialog", "The folder where a Windows 95/98 drive is mounted"));
    m_attachImage = new QPushButton(
        QCoreApplication::translate("MachineChooserDialog", "Attach &image..."), this);
    m_attachImage->setObjectName(QStringLiteral("BtnAttachImage"));
    m_attachImage->setToolTip(QCoreApplication::translate(
        "MachineChooserDialog",
        "An emulator's disk image (raw, VHD, VHDX, VDI, VMDK, qcow2, HDI, HDX)"));
    m_detach =
        new QPushButton(QCoreApplication::translate("MachineChooserDialog", "De&tach"), this);
    m_detach->setObjectName(QStringLiteral("BtnDetach"));
    m_detach->setToolTip(QCoreApplication::translate(
        "MachineChooserDialog", "Forget the machine; nothing on its disk is touched"));
    // Push buttons in a dialog are auto-default, so Enter could press one of these when it has the
    // focus. Switching that off leaves Enter to OK.
    for (QPushButton* button : {m_attachDrive, m_attachImage, m_detach}) {
        button->setAutoDefault(false);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnCancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_attachDrive);
    side->addWidget(m_attachImage);
    side->addWidget(m_detach);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(intro);
    whole->addLayout(middle, 1);
    whole->addWidget(m_detail);
    whole->addWidget(buttons);

    connect(m_attachDrive, &QPushButton::clicked, this, &MachineChooserDialog::attachDrive);
    connect(m_attachImage, &QPushButton::clicked, this, &MachineChooserDialog::attachImage);
    connect(m_detach, &QPushButton::clicked, this, &MachineChooserDialog::detachSelected);
    // OK goes through this class's accept(), which records the choice, while Cancel goes straight
    // to reject() and records nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &MachineChooserDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &MachineChooserDialog::updateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &MachineChooserDialog::accept);

    // This comes last because fill() ends in updateButtons(), which uses the detail label and the
    // Detach and OK buttons made above.
    fill(std::nullopt);
}

namespace {

// A text of the dialog, marked for the translation where it is written.
QString chooserText(const char* text)
{
    // The text arrives in a variable, which the translation tools cannot read. Each caller
    // therefore has to wrap its literal in QT_TRANSLATE_NOOP with the same context, or the text
    // stays untranslated.
    return QCoreApplication::translate("MachineChooserDialog", text);
}

// What a machine is attached to, in the user's language.
QString attachmentText(const platform::MachineChoice& choice)
{
    // An empty name marks the demo machine. Its folder may not exist yet, and then the text says
    // that it is made at its first use.
    if (choice.name.isEmpty()) {
        return QFileInfo(choice.folder).isDir()
                   ? choice.folder
                   : chooserText(
                         QT_TRANSLATE_NOOP("MachineChooserDialog", "%1 (made at its first use)"))
                         .arg(choice.folder);
    }
    // A named machine without a source has only its folder to show.
    if (choice.source.isEmpty()) {
        return chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "made by hand: %1"))
            .arg(choice.folder);
    }
    return (choice.image ? chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "disk image %1"))
                         : chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "drive %1")))
        .arg(choice.source);
}

} // namespace

void MachineChooserDialog::fill(const std::optional<QString>& select)
{
    // This destroys the old items, so an item pointer taken before a call to fill() must not be
    // used after it.
    m_list->clear();
    int shownRow = -1;
    int selectRow = -1;
    // Adds one row and notes its number if it is the shown machine or the one asked for. The two
    // are kept apart because the machine to select need not be the one on show.
    auto add = [&](const QString& text, const QString& name, const QString& folder,
                   const QString& attachedTo, const QString& detail, const QString& source,
                   bool attached) {
        const bool shown = platform::isSameMachineFolder(folder, m_shownFolder);
        // Created with the list as its parent, the item is appended at once. That is why count() -
        // 1 is its row further down.
        auto* item = new QListWidgetItem(
            shown ? text + chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "  [shown now]"))
                  : text,
            m_list);
        item->setData(nameRole, name);
        item->setData(folderRole, folder);
        item->setData(detailRole, detail);
        item->setData(sourceRole, source);
        item->setData(attachedRole, attached);
        item->setToolTip(attachedTo);
        if (shown) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            shownRow = m_list->count() - 1;
        }
        // Without a name to select, nothing matches here and the shown machine is picked at the
        // end.
        if (select && *select == name) {
            selectRow = m_list->count() - 1;
        }
    };
    for (const platform::MachineChoice& choice : platform::machineChoices()) {
        const QString attachedTo = attachmentText(choice);
        // The demo machine gets an empty name and is marked as not attached, which keeps Detach
        // disabled for it.
        if (choice.name.isEmpty()) {
            add(chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "(demo machine)")), QString(),
                choice.folder, attachedTo,
                chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog",
                                              "The demo machine Vistamond made for itself: %1"))
                    .arg(attachedTo),
                QString(), false);
        } else {
            add(choice.name + QStringLiteral(" \u2014 ") + attachedTo, choice.name, choice.folder,
                attachedTo,
                chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "Attached to: %1"))
                    .arg(attachedTo),
                choice.source, true);
        }
    }
    // A machine folder given for this run (--machine DIR, VISTAMOND_MACHINE)
    // that is neither the demo machine nor an attached one is listed too, so
    // that OK without a change keeps it, and the window can come back to it.
    if (shownRow < 0 && !m_shownFolder.isEmpty()) {
        // The path is made absolute and cleaned, so that the row shows a full folder even when a
        // relative one was given.
        const QString folder = QDir::cleanPath(QFileInfo(m_shownFolder).absoluteFilePath());
        // Both values go into one arg call, so a folder name containing "%2" is not filled in a
        // second time.
        add(chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog", "%1 — folder %2"))
                .arg(QFileInfo(folder).fileName(), folder),
            folder, folder, folder,
            chooserText(QT_TRANSLATE_NOOP("MachineChooserDialog",
                                          "The machine folder given for this run: %1"))
                .arg(folder),
            QString(), false);
    }
    // The requested machine comes first, then the shown one, then the top row. With the requested
    // one in row 2 and the shown one in row 0, row 2 is selected; if the requested name is not
    // listed, row 0 is.
    m_list->setCurrentRow(selectRow >= 0 ? selectRow : std::max(shownRow, 0));
    // The list signals only a change of row, so this direct call makes sure the label and buttons
    // fit the rebuilt list, even an empty one.
    updateButtons();
}

QStringList MachineChooserDialog::listedNames() const
{
    // One entry per row, in list order. Rows that are not attached machines give an empty string,
    // so the index still equals the row.
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row) {
        names << m_list->item(row)->data(nameRole).toString();
    }
    return names;
}

bool MachineChooserDialog::selectMachine(const QString& name)
{
    for (int row = 0; row < m_list->count(); ++row) {
        // The first match wins, so an empty name selects the first row without a name. If nothing
        // matches, the selection is left alone.
        if (m_list->item(row)->data(nameRole).toString() == name) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void MachineChooserDialog::updateButtons()
{
    const QListWidgetItem* item = m_list->currentItem();
    // With no current row this is false, so Detach and OK are both disabled and the detail text is
    // cleared.
    const bool attached = item && item->data(attachedRole).toBool();
    if (!item) {
        m_detail->clear();
    } else {
        m_detail->setText(item->data(detailRole).toString());
    }
    // The demo machine is not attached, so there is nothing to detach.
    m_detach->setEnabled(attached);
    m_ok->setEnabled(item != nullptr);
}

void MachineChooserDialog::attachDrive()
{
    // Without a picker the button does nothing.
    if (!m_pickers.folder) {
        return;
    }
    const QString path = m_pickers.folder(this);
    if (!path.isEmpty()) {
        attach(path);
    }
}

void MachineChooserDialog::attachImage()
{
    if (!m_pickers.image) {
        return;
    }
    // The filter is put into the user's language at this point, since the constant holds the
    // source text.
    const QString path =
        m_pickers.image(this, core::translated("MachineChooserDialog", imageFilter));
    if (!path.isEmpty()) {
        attach(path);
    }
}

void MachineChooserDialog::attach(const QString& path)
{
    const QFileInfo info(path);
    // A folder suggests its own name and a file its name without the last suffix: "/mnt/win98"
    // gives "win98", and "/vm/win98.old.vhd" gives "win98.old".
    const QString suggested = info.isDir() ? info.fileName() : info.completeBaseName();
    QString name;
    if (m_pickers.name) {
        const std::optional<QString> given = m_pickers.name(this, suggested);
        // Cancelling the name question cancels the whole attachment, and nothing has been changed
        // up to here.
        if (!given) {
            return;
        }
        // The name the attachment would make itself is left to it.
        if (*given != suggested) {
            name = *given;
        }
    }
    // The lambda limits the life of the busy pointer to the attachment itself, so it has ended
    // before a warning is shown.
    platform::Result<QString> attached = [&] {
        BusyPointer busy;
        return platform::attachMachine(path, platform::AttachOptions::named(name),
                                       core::settingsKeyPath);
    }();
    if (!attached) {
        // While this scope lives, the prompter's messages belong to the chooser and not to the
        // window behind it.
        core::Prompter::ParentWindowScope overChooser(m_prompter, this);
        m_prompter.warn(
            QCoreApplication::translate("MachineChooserDialog", "%1 could not be attached:\n%2")
                .arg(path, attached.message()),
            title());
        return;
    }
    // The result holds the name under which the machine was attached, which may not be the one
    // typed. Passing it on selects the new row.
    fill(attached.value());
}

void MachineChooserDialog::detachSelected()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        return;
    }
    // Copied out of the row because the name is still needed for the messages and for the platform
    // call.
    const QString name = item->data(nameRole).toString();
    // The button is disabled for such rows, but the method checks again for itself before it acts
    // on the name.
    if (!item->data(attachedRole).toBool()) {
        return;
    }
    core::Prompter::ParentWindowScope overChooser(m_prompter, this);
    // The machine on show has to stay on record while the program works with it, so this is
    // refused before any question is asked.
    if (platform::isSameMachineFolder(item->data(folderRole).toString(), m_shownFolder)) {
        m_prompter.warn(
            QCoreApplication::translate("MachineChooserDialog",
                                        "\"%1\" is the machine shown now. Choose another machine "
                                        "first, then detach this one.")
                .arg(name),
            title());
        return;
    }
    const QString source = item->data(sourceRole).toString();
    // A machine without a recorded source has no path to name, so the question speaks of "its
    // disk" instead.
    const QString disk =
        source.isEmpty() ? QCoreApplication::translate("MachineChooserDialog", "its disk") : source;
    const QString question =
        QCoreApplication::translate(
            "MachineChooserDialog",
            "Detach the machine \"%1\"?\n\nVistamond forgets it. Nothing on %2 is "
            "touched: its logos and every other file stay as they are, and it can be "
            "attached again at any time.")
            .arg(name, disk);
    // No is the default, and any answer but Yes leaves the machine attached.
    if (m_prompter.ask(question, title(), core::DefaultButton::No) != core::Answer::Yes) {
        return;
    }
    const platform::Result<QString> forgotten = platform::forgetMachine(name);
    if (!forgotten) {
        m_prompter.warn(
            QCoreApplication::translate("MachineChooserDialog", "\"%1\" could not be detached:\n%2")
                .arg(name, forgotten.message()),
            title());
    }
    // The list is rebuilt after a failure too, so it shows what is on record now. The selection
    // returns to the shown machine.
    fill(std::nullopt);
}

void MachineChooserDialog::accept()
{
    const QListWidgetItem* item = m_list->currentItem();
    // A double-click also leads here, so the method does not rely on OK being disabled when no row
    // is current.
    if (!item) {
        return;
    }
    // A choice left by an earlier call must not survive. No value means "keep the shown machine",
    // while an empty string is a real choice, the demo machine, so callers have to test for a
    // value and not for an empty name.
    m_chosen.reset();
    if (!platform::isSameMachineFolder(item->data(folderRole).toString(), m_shownFolder)) {
        m_chosen = item->data(nameRole).toString();
    }
    QDialog::accept();
}

} // namespace vistamond::ui
