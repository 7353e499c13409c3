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

const char* const contextProperty = "vistamondHelpContext";

QUrl topicUrl(int number)
{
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
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

void HelpTopicBrowser::setDocument(HelpDocument document)
{
    document_ = std::move(document);
}

int HelpTopicBrowser::currentTopic() const
{
    const QUrl url = source();
    if (url.scheme() != QLatin1String(HelpDocument::linkScheme))
        return -1;
    bool ok = false;
    const int number = url.path().toInt(&ok);
    return ok ? number : -1;
}

void HelpTopicBrowser::showTopic(int number)
{
    const QUrl url = topicUrl(number);
    // The document may have been read again since the topic was shown, so
    // the same address is loaded afresh rather than left as it was.
    if (source() == url)
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
}

QVariant HelpTopicBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() != QLatin1String(HelpDocument::linkScheme))
        return {};
    if (type != QTextDocument::HtmlResource)
        return {};
    bool ok = false;
    const int number = name.path().toInt(&ok);
    const HelpTopic* topic = ok ? document_.topic(number) : nullptr;
    if (!topic) {
        return QStringLiteral("<p>This topic is not in the help file.</p>");
    }
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(topic->title.toHtmlEscaped(), topic->body);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpViewer::viewerTitle());
    browser_ = new HelpTopicBrowser(this);
    contentsButton_ = new QPushButton(tr("&Contents"), this);
    backButton_ = new QPushButton(tr("&Back"), this);
    forwardButton_ = new QPushButton(tr("&Forward"), this);
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(contentsButton_, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);
    resize(560, 480);
}

void HelpWindow::setDocument(HelpDocument document)
{
    if (!document.title().isEmpty())
        setWindowTitle(document.title());
    browser_->setDocument(std::move(document));
}

void HelpWindow::showTopic(int number)
{
    browser_->showTopic(number);
}

void HelpWindow::showContents()
{
    if (const HelpTopic* contents = browser_->helpDocument().contents())
        browser_->showTopic(contents->number);
}

HelpViewer::HelpViewer(HelpFile file, QObject* parent) : QObject(parent), file_(std::move(file)) {}

HelpViewer::~HelpViewer()
{
    delete window_;
}

const QString& HelpViewer::viewerTitle()
{
    static const QString title = QStringLiteral("Vistamond Help");
    return title;
}

std::optional<HelpDocument> HelpViewer::readDocument(QWidget* owner) const
{
    const auto bytes =
        file_.machine
            ? platform::readFile(*file_.machine, file_.path)
            : platform::Result<QByteArray>::failure(platform::FileError::FileNotFound, file_.path);
    if (!bytes) {
        viewerMessage(owner, tr("Cannot open the help file %1.\n\nThe file does not exist or "
                                "cannot be read.")
                                 .arg(file_.path));
        return std::nullopt;
    }
    std::optional<HelpDocument> document = HelpDocument::parse(bytes.value());
    if (!document || !document->contents()) {
        viewerMessage(owner,
                      tr("The file %1 is not a help file, or it is damaged.").arg(file_.path));
        return std::nullopt;
    }
    return document;
}

void HelpViewer::reportMissingTopic(QWidget* owner, int number) const
{
    viewerMessage(owner,
                  tr("The help file %1 has no topic number %2.").arg(file_.path).arg(number));
}

bool HelpViewer::show(QWidget* owner, HelpCommand command, int number)
{
    std::optional<HelpDocument> document = readDocument(owner);
    if (!document)
        return false;
    const HelpTopic* topic =
        command == HelpCommand::Contents ? document->contents() : document->topic(number);
    if (!topic) {
        reportMissingTopic(owner, number);
        return false;
    }
    const int shown = topic->number;
    if (!window_) {
        window_ = new HelpWindow;
        // The viewer's window stands on its own, as the help engine's would:
        // it is placed beside the window that asked, but does not close with
        // it and is not part of its modality.
        if (owner) {
            const QRect ownerFrame = owner->window()->frameGeometry();
            window_->move(ownerFrame.topRight() + QPoint(16, 0));
            if (QScreen* screen = owner->screen()) {
                const QRect available = screen->availableGeometry();
                if (!available.contains(window_->frameGeometry()))
                    window_->move(available.center() - window_->rect().center());
            }
        }
    }
    window_->setDocument(std::move(*document));
    window_->showTopic(shown);
    keepUsableOver(QApplication::activeModalWidget());
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

void HelpViewer::keepUsableOver(QWidget* modal)
{
    // A window that belongs to the modal one is not blocked by it, so the
    // help window is made the modal window's transient child while one is
    // open, and stands alone again when the next request comes from a window
    // that is not modal. Only the window-system link changes: the widget keeps
    // no parent, so it neither closes with the dialog nor becomes modal.
    window_->winId();
    QWindow* handle = window_->windowHandle();
    if (!handle)
        return;
    QWindow* modalHandle = modal ? modal->window()->windowHandle() : nullptr;
    if (handle->transientParent() != modalHandle)
        handle->setTransientParent(modalHandle);
}

void HelpViewer::assignContext(QWidget* control, int number)
{
    if (!control)
        return;
    control->setProperty(contextProperty, number);
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

int HelpViewer::contextOf(const QWidget* control)
{
    const QVariant value = control ? control->property(contextProperty) : QVariant();
    return value.isValid() ? value.toInt() : 0;
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::QueryWhatsThis && event->type() != QEvent::WhatsThis)
        return QObject::eventFilter(watched, event);
    auto* control = qobject_cast<QWidget*>(watched);
    const int number = contextOf(control);
    if (!control || number == 0)
        return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::QueryWhatsThis)
        return true;

    const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
    std::optional<HelpDocument> document = readDocument(control);
    if (!document)
        return true;
    const HelpTopic* topic = document->topic(number);
    if (!topic) {
        reportMissingTopic(control, number);
        return true;
    }
    QWhatsThis::showText(at, topic->body, control);
    return true;
}

} // namespace vistamond::ui
