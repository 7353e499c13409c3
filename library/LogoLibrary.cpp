// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LogoLibrary.h"

namespace vistamond::library {

// Ties one selection to the set list and turns its changes into preview signals. A user's
// selection reaches onSelectionChanged with m_selecting at 0 and emits previewsChanged; select()
// raises the counter first, so its caller has to emit the signal. The selection model is built on
// m_model, which must therefore stay declared before it.
LogoLibrary::LogoLibrary(core::Program& program, core::Prompter& prompter,
                         const platform::Trash& trash, QObject* parent)
    : QObject(parent), m_program(program), m_prompter(&prompter), m_trash(trash),
      m_selection(&m_model)
{
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this,
            &LogoLibrary::onSelectionChanged);
}

std::optional<int> LogoLibrary::selectedRow() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first().row();
}

std::optional<QString> LogoLibrary::selectedName() const
{
    if (const auto row = selectedRow()) {
        return m_model.text(*row);
    }
    return std::nullopt;
}

std::optional<int> LogoLibrary::currentRow() const
{
    const QModelIndex current = m_selection.currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return current.row();
}

void LogoLibrary::select(int row)
{
    if (row < 0 || row >= m_model.count()) {
        return;
    }
    // The slot runs inside setCurrentIndex, so the counter must be up during that call; a count,
    // unlike a flag, also survives nesting.
    ++m_selecting;
    m_selection.setCurrentIndex(m_model.index(row), QItemSelectionModel::ClearAndSelect);
    --m_selecting;
}

void LogoLibrary::onSelectionChanged()
{
    // A set the user selected is shown at once. A selection that went (a
    // click on empty space) leaves the previews as they are.
    if (m_selecting == 0 && selectedRow()) {
        Q_EMIT previewsChanged();
    }
}

void LogoLibrary::beginBusy()
{
    // Scopes are not counted: when one is nested in another, the end of the inner one already
    // reports false.
    Q_EMIT busyChanged(true);
}

void LogoLibrary::endBusy()
{
    Q_EMIT busyChanged(false);
}

} // namespace vistamond::library
