// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The set list m_setListView as a model, with the three labels above it (m_countLabel,
// m_defaultSetLabel, m_kindLabel). The main window shows it in its list and report
// views; the command line and the tests use it without a view.

#include "core/Settings.h"
#include "library/LogoLayout.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

namespace vistamond::library {

struct SetItem {
    QString text;
    QString iconKey; // singleLogoIcon or multiLogoIcon
};

// A label colour as red, green, blue (this layer has no QColor).
struct TextColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const TextColour&, const TextColour&) = default;
};

inline constexpr TextColour darkBlue{0, 0, 192};
inline constexpr TextColour blue{0, 0, 255};
inline constexpr TextColour green{0, 128, 0};

inline const QString defaultSetToolTip =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Library", "Default logo set"));
inline const QString currentSettingToolTip =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Library", "Showing current logo setting"));

struct Label {
    QString caption;
    TextColour colour;
    QString toolTip;
    bool visible = true;
    friend bool operator==(const Label&, const Label&) = default;
};

// Rows are 0-based here; the operations that the user sees as positions
// (selectAfterRemoval, the random change) count from 1 as the list shows them.
// The selection is not the model's: LogoLibrary keeps one selection model
// over it, which the views share.
class SetListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The item's small-icon key, for views that draw the list's image list.
    static constexpr int IconKeyRole = Qt::UserRole + 1;

    explicit SetListModel(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_items.size()); }
    const SetItem& item(int row) const { return m_items.at(row); }
    QString text(int row) const { return m_items.at(row).text; }
    const QList<SetItem>& items() const { return m_items; }

    // The first row whose text equals the name exactly.
    std::optional<int> findText(const QString& text) const;

    // Replaces every item at once, so a view repaints once after a rebuild.
    void setItems(QList<SetItem> items);
    void clear();
    int append(const SetItem& item);
    void setItem(int row, const SetItem& item);
    void remove(int row);

    const Label& countLabel() const { return m_countLabel; }
    const Label& defaultSetLabel() const { return m_defaultSetLabel; }
    const Label& kindLabel() const { return m_kindLabel; }
    void setCountLabel(const Label& label);
    void setDefaultSetLabel(const Label& label);
    void setKindLabel(const Label& label);
    void setDefaultSetCaption(const QString& caption);
    void setKindCaption(const QString& caption);

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An in-place edit never changes the text itself: it is reported through
    // labelEditRequested, and the rename decides.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void labelsChanged();
    void labelEditRequested(int row, const QString& newText);

private:
    QList<SetItem> m_items;
    Label m_countLabel{QString(), darkBlue, QString(), true};
    Label m_defaultSetLabel{core::unknownDefaultSet, blue, defaultSetToolTip, true};
    Label m_kindLabel{QString::fromUtf8(QT_TRANSLATE_NOOP("Library", "Multi logo")), green,
                      QString(), true};
};

} // namespace vistamond::library
