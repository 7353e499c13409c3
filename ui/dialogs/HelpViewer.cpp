// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/HelpViewer.h"

#include "platform/FileOps.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWindow>

namespace vistamond::ui {

namespace {

// Shows topics of the help file in a window of their own and as "What's This?" pop-ups. Both ways
// read and parse the file anew through readDocument, which reports a failure itself, so the
// callers just stop. For the window, the document goes down to the browser, which fetches each
// page by a "topic:NUMBER" address through loadResource. For pop-ups, a control carries its topic
// number as a property and the viewer filters its events.
const char* const contextProperty = "vistamondHelpContext";

QUrl topicUrl(int number)
{
    // Topic 12 becomes "topic:12", with the number as the path. currentTopic and loadResource read
    // it back from there, so the three must agree on this form.
    QUrl url;
    url.setScheme(QString::fromLatin1(HelpDocument::linkScheme));
    url.setPath(QString::number(number));
    return url;
}

void viewerMessage(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, HelpViewer::viewerTitle(), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("HelpViewerMessage"));
    box.exec();
}

} // namespace

HelpTopicBrowser::HelpTopicBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed inside the browser, through loadResource, and are not handed to the
    // desktop. That also puts each followed topic link into the browser's history.
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

void HelpTopicBrowser::setDocument(HelpDocument document)
{
    // This replaces only the data. The page on view stays as it was until showTopic loads it
    // again.
    m_document = std::move(document);
}

int HelpTopicBrowser::currentTopic() const
{
    const QUrl url = source();
    // Before the first page the source is empty and has no scheme, which gives -1.
    if (url.scheme() != QLatin1String(HelpDocument::linkScheme)) {
        return -1;
    }
    bool ok = false;
    const int number = url.path().toInt(&ok);
    return ok ? number : -1;
}

void HelpTopicBrowser::showTopic(int number)
{
    const QUrl url = topicUrl(number);
    // The document may have been read again since the topic was shown, so
    // the same address is loaded afresh rather than left as it was.
    if (source() == url) {
        reload();
    } else {
        setSource(url, QTextDocument::HtmlResource);
    }
}

QVariant HelpTopicBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() != QLatin1String(HelpDocument::linkScheme)) {
        return {};
    }
    if (type != QTextDocument::HtmlResource) {
        return {};
    }
    bool ok = false;
    const int number = name.path().toInt(&ok);
    // A path that is not a number is treated like an unknown topic. Either way the reader gets a
    // short page saying so, not a blank one.
    const HelpTopic* topic = ok ? m_document.topic(number) : nullptr;
    if (!topic) {
        return QStringLiteral("<p>%1</p>").arg(tr("This topic is not in the help file."));
    }
    // The title is plain text and gets escaped, while the body is already HTML and goes in as it
    // is. Both are filled in by one arg call, so a "%2" inside a title is not taken for a place
    // marker.
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(topic->title.toHtmlEscaped(), topic->body);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpViewer::viewerTitle());
    m_browser = new HelpTopicBrowser(this);
    m_contentsButton = new QPushButton(tr("&Contents"), this);
    m_backButton = new QPushButton(tr("&Back"), this);
    m_forwardButton = new QPushButton(tr("&Forward"), this);
    // There is no history yet. The browser's availability signals, connected below, switch these
    // two buttons from here on.
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(m_backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardButton, &QPushButton::setEnabled);
    resize(560, 480);
}

void HelpWindow::setDocument(HelpDocument document)
{
    // The title is read before the document is moved away. A document without a title leaves the
    // caption as it stands.
    if (!document.title().isEmpty()) {
        setWindowTitle(document.title());
    }
    m_browser->setDocument(std::move(document));
}

void HelpWindow::showTopic(int number)
{
    m_browser->showTopic(number);
}

void HelpWindow::showContents()
{
    // Going by number still reaches the first topic, even if a later one repeats its number,
    // because the lookup takes the first match.
    if (const HelpTopic* contents = m_browser->helpDocument().contents()) {
        m_browser->showTopic(contents->number);
    }
}

HelpViewer::HelpViewer(HelpFile file, QObject* parent) : QObject(parent), m_file(std::move(file)) {}

HelpViewer::~HelpViewer()
{
    // The window is created without a parent, so nothing else owns it. The guarded pointer is null
    // if it is already gone, and deleting null does nothing.
    delete m_window;
}

const QString& HelpViewer::viewerTitle()
{
    // Read again each time, so that it follows the installed translation.
    static QString title;
    title = tr("Vistamond Help");
    return title;
}

std::optional<HelpDocument> HelpViewer::readDocument(QWidget* owner) const
{
    // Without a machine a "not found" failure is made up, so that this case ends in the same
    // message as an unreadable file.
    const auto bytes =
        m_file.machine
            ? platform::readFile(*m_file.machine, m_file.path)
            : platform::Result<QByteArray>::failure(platform::FileError::FileNotFound, m_file.path);
    if (!bytes) {
        viewerMessage(owner, tr("Cannot open the help file %1.\n\nThe file does not exist or "
                                "cannot be read.")
                                 .arg(m_file.path));
        return std::nullopt;
    }
    std::optional<HelpDocument> document = HelpDocument::parse(bytes.value());
    // A document without topics counts as damaged. Callers can therefore rely on contents() not
    // being null in what they get back.
    if (!document || !document->contents()) {
        viewerMessage(owner,
                      tr("The file %1 is not a help file, or it is damaged.").arg(m_file.path));
        return std::nullopt;
    }
    return document;
}

void HelpViewer::reportMissingTopic(QWidget* owner, int number) const
{
    viewerMessage(owner,
                  tr("The help file %1 has no topic number %2.").arg(m_file.path).arg(number));
}

bool HelpViewer::show(QWidget* owner, HelpCommand command, int number)
{
    std::optional<HelpDocument> document = readDocument(owner);
    if (!document) {
        return false;
    }
    const HelpTopic* topic =
        command == HelpCommand::Contents ? document->contents() : document->topic(number);
    // Only a request by number can end here, since readDocument refuses a document without
    // contents. A window already open keeps its page.
    if (!topic) {
        reportMissingTopic(owner, number);
        return false;
    }
    // Copied now because topic points into the document, which is moved into the window further
    // down.
    const int shown = topic->number;
    if (!m_window) {
        m_window = new HelpWindow;
        // The viewer's window stands on its own, as the help engine's would:
        // it is placed beside the window that asked, but does not close with
        // it and is not part of its modality.
        if (owner) {
            const QRect ownerFrame = owner->window()->frameGeometry();
            m_window->move(ownerFrame.topRight() + QPoint(16, 0));
            if (QScreen* screen = owner->screen()) {
                const QRect available = screen->availableGeometry();
                // The place is chosen only when the window is created, so later requests leave it
                // where the user put it. On a screen 1920 wide, with the owner's right edge at
                // 1500, the 560 wide window would run from 1516 to 2075. It does not fit and is
                // centred instead.
                if (!available.contains(m_window->frameGeometry())) {
                    m_window->move(available.center() - m_window->rect().center());
                }
            }
        }
    }
    // The document must be in place before the topic is shown, because showTopic loads the page
    // from it.
    m_window->setDocument(std::move(*document));
    m_window->showTopic(shown);
    keepUsableOver(QApplication::activeModalWidget());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void HelpViewer::keepUsableOver(QWidget* modal)
{
    // A window that belongs to the modal one is not blocked by it, so the
    // help window is made the modal window's transient child while one is
    // open, and stands alone again when the next request comes from a window
    // that is not modal. Only the window-system link changes: the widget keeps
    // no parent, so it neither closes with the dialog nor becomes modal.
    m_window->winId();
    // Asking for winId() made the native window; until that exists, a widget that was never shown
    // may have no handle to link.
    QWindow* handle = m_window->windowHandle();
    if (!handle) {
        return;
    }
    // With no modal window this is null, and setting null undoes an earlier link.
    QWindow* modalHandle = modal ? modal->window()->windowHandle() : nullptr;
    if (handle->transientParent() != modalHandle) {
        handle->setTransientParent(modalHandle);
    }
}

void HelpViewer::assignContext(QWidget* control, int number)
{
    if (!control) {
        return;
    }
    control->setProperty(contextProperty, number);
    // Taking the filter off first keeps it installed once, however often a control is given a
    // number.
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

int HelpViewer::contextOf(const QWidget* control)
{
    const QVariant value = control ? control->property(contextProperty) : QVariant();
    // 0 stands for "no topic", so eventFilter passes on the events of a control whose number is 0.
    return value.isValid() ? value.toInt() : 0;
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::QueryWhatsThis && event->type() != QEvent::WhatsThis) {
        return QObject::eventFilter(watched, event);
    }
    auto* control = qobject_cast<QWidget*>(watched);
    const int number = contextOf(control);
    if (!control || number == 0) {
        return QObject::eventFilter(watched, event);
    }
    // The query asks whether the control has help at all. Accepting it and returning true says yes
    // without reading the file, which happens only when the help itself is requested.
    event->accept();
    if (event->type() == QEvent::QueryWhatsThis) {
        return true;
    }

    const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
    std::optional<HelpDocument> document = readDocument(control);
    // The event counts as handled although nothing is shown: the user has already had a message,
    // and the control should not answer as well.
    if (!document) {
        return true;
    }
    const HelpTopic* topic = document->topic(number);
    if (!topic) {
        reportMissingTopic(control, number);
        return true;
    }
    QWhatsThis::showText(at, topic->body, control);
    return true;
}

} // namespace vistamond::ui
