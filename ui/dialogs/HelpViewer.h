// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/HelpDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QPushButton;

namespace vistamond::platform {
class Machine;
}

namespace vistamond::ui {

// The program's help file: its path as the program names it (the program
// folder followed by "vistamond.hlp") and the machine it is read from.
struct HelpFile {
    QString path;
    const platform::Machine* machine = nullptr;
};

// The two requests the windows make of the help viewer.
enum class HelpCommand { Context = 1, Contents = 3 };

// The pane that shows one topic; topic links ("topic:NUMBER") are looked up
// in the document, so the browser's own back and forward work across topics.
class HelpTopicBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpTopicBrowser(QWidget* parent = nullptr);
    void setDocument(HelpDocument document);
    const HelpDocument& helpDocument() const { return m_document; }

    // The number of the topic shown, or -1 before the first one.
    int currentTopic() const;
    void showTopic(int number);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    HelpDocument m_document;
};

// The help viewer's window: the topic pane under a row of buttons.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void setDocument(HelpDocument document);
    void showTopic(int number);
    void showContents();
    int currentTopic() const { return m_browser->currentTopic(); }
    HelpTopicBrowser* browser() const { return m_browser; }

private:
    HelpTopicBrowser* m_browser;
    QPushButton* m_contentsButton;
    QPushButton* m_backButton;
    QPushButton* m_forwardButton;
};

// The help viewer, standing in for the platform's help engine: it opens the
// help file afresh at every request, shows the contents or a topic by its
// context number in its own window (one window, reused), answers "What's
// This?" on the controls given a context number, and reports a help file
// that is missing or damaged, or a topic it lacks, in a message box of its
// own. The windows that ask do not wait for it.
class HelpViewer : public QObject {
    Q_OBJECT
public:
    explicit HelpViewer(HelpFile file, QObject* parent = nullptr);
    ~HelpViewer() override;

    const HelpFile& file() const { return m_file; }

    // The help engine's call: the contents (number ignored) or the topic with
    // the context number. True when a topic is shown.
    bool show(QWidget* owner, HelpCommand command, int number = 0);
    bool showContents(QWidget* owner) { return show(owner, HelpCommand::Contents); }
    bool showTopic(QWidget* owner, int number) { return show(owner, HelpCommand::Context, number); }

    // Gives a control its "What's This?" topic: in What's This mode (the
    // title bar's question mark, or Shift+F1) the topic with that number
    // appears in a pop-up beside the control.
    void assignContext(QWidget* control, int number);
    static int contextOf(const QWidget* control);

    // The viewer's window, or null while none has been opened.
    HelpWindow* window() const { return m_window; }

    static const QString& viewerTitle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The document read from the help file, or nothing after the failure was
    // reported over owner.
    std::optional<HelpDocument> readDocument(QWidget* owner) const;
    void reportMissingTopic(QWidget* owner, int number) const;
    // Keeps the help window taking input while modal (when not null) is the
    // modal window, as the separate help program did.
    void keepUsableOver(QWidget* modal);

    HelpFile m_file;
    QPointer<HelpWindow> m_window;
};

// For the dialogs: the control's "What's This?" topic number in the help
// file that viewer shows.
inline void setHelpContext(QWidget* control, int number, HelpViewer& viewer)
{
    viewer.assignContext(control, number);
}

} // namespace vistamond::ui
