// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the set list operations need from the window that shows the list.
// The main window implements it; the tests implement it with a recorder and
// the command line with nothing at all.

namespace vistamond::library {

enum class Pointer { Busy, Normal };

class ListWindow {
public:
    virtual ~ListWindow() = default;

    // Draws the previews of the selected set (showPreviews of the main
    // window).
    virtual void showPreviews() = 0;

    // Empties the three preview boxes and their tags.
    virtual void emptyPreviews() = 0;

    // The busy (hourglass) pointer for the length of an operation.
    virtual void setPointer(Pointer pointer) { (void)pointer; }

    // Gives the set list the keyboard focus.
    virtual void focusSetList() {}
};

// The window of the command line: there is nothing to draw.
class NoListWindow : public ListWindow {
public:
    void showPreviews() override {}
    void emptyPreviews() override {}
};

// Shows the busy pointer until the end of the scope, on every way out.
class BusyPointer {
public:
    explicit BusyPointer(ListWindow& window) : m_window(window)
    {
        m_window.setPointer(Pointer::Busy);
    }
    ~BusyPointer() { m_window.setPointer(Pointer::Normal); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    ListWindow& m_window;
};

} // namespace vistamond::library
