// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser's file view as a list model: the folders and the picture
// files of one folder of the machine, folders first, each group sorted
// without regard to case, with ".." leading wherever the folder has a parent.
// A picture is a file whose name ends in .SYS, .BMP, .GIF or .JPG; other
// files are left out. Renaming an entry through setData renames it on disk.

#include "platform/FileError.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

namespace vistamond::core {
struct Program;
}

namespace vistamond::compose {

enum class EntryKind { Folder, Logo, Picture };

// How the caption of the folder shown is written: whole, or shortened to
// fit its label.
enum class CaptionForm { Whole, Shortened };

// What opening an entry (a double-click) did.
enum class Opened { Folder, File };

// Whether a file's name is one of the pictures the view lists (.SYS, .BMP,
// .GIF, .JPG, in any case).
bool isPictureName(const QString& path);

class PictureFolderModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The role under which each entry gives the key of its image in the
    // program's image list: "closed" for a folder, "sys" for a logo file,
    // "im" for any other picture.
    static constexpr int IconKeyRole = Qt::UserRole + 1;

    // Draws the image of an image-list key; the window gives the program's
    // own, so that this model needs no widget.
    using IconProvider = std::function<QIcon(const QString& key)>;

    explicit PictureFolderModel(core::Program& program, QObject* parent = nullptr);

    void setIconProvider(IconProvider provider);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Renames the entry on disk. A name that is empty, names another folder
    // or cannot be given is refused with renameFailed; a rename done is
    // reported with renamed. Both signals come before the caller's editor
    // has closed, so a receiver that rereads the folder should be queued.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The folder shown, as the drive path the entries are relative to; it
    // normally ends with "\".
    const QString& currentFolder() const { return m_currentFolder; }
    void setCurrentFolder(const QString& folder) { m_currentFolder = folder; }

    // Lists the folder at path in place of the entries shown; the current
    // folder stays as it is. When the folder cannot be listed, the view is
    // left empty and the failure returned.
    platform::Status fill(const QString& path);
    // Lists the current folder again; a failure leaves the view empty.
    void refresh();

    QString name(int row) const;
    EntryKind kind(int row) const;
    // Whether the row is "..", which stands for the folder above.
    bool isParentEntry(int row) const;
    // The entry's drive path: the current folder followed by its name.
    QString entryPath(int row) const;
    // Whether the entry is, on disk now, a folder or a plain file.
    bool isFolderOnDisk(int row) const;
    bool isPlainFileOnDisk(int row) const;
    // The row whose name is exactly text, or -1.
    int rowOf(const QString& text) const;

    // A double-click: ".." goes up, a folder goes in; a file is left for
    // the caller to open.
    Opened open(int row);
    // Backspace: goes up one folder; false at a drive root, where it does
    // nothing.
    bool goUp();
    // The caption of the current folder: without its trailing "\", and
    // shortened to the label's 30 characters when asked.
    QString folderCaption(CaptionForm form) const;

Q_SIGNALS:
    void renamed(const QString& newName);
    void renameFailed();

private:
    struct Entry {
        QString name;
        EntryKind kind;
    };

    void enter(const QString& folder);

    core::Program& m_program;
    IconProvider m_icons;
    QString m_currentFolder;
    QList<Entry> m_entries;
};

} // namespace vistamond::compose
