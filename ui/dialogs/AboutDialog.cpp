// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/AboutDialog.h"

#include "core/Prompter.h"
#include "core/Translated.h"
#include "ui/common/Colours.h"
#include "ui/common/FormLayout.h"
#include "ui/common/Icons.h"
#include "ui/dialogs/Author.h"
#include "ui/dialogs/ExternalLinks.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace vistamond::ui {

// Builds the About box and makes its link labels work. The constructor creates the child widgets,
// lets initialize fill in their texts, and then hands the positions to the layout. A left click on
// a link emits clicked with its index bound, and onLinkClicked turns that label's text into the
// target given to openDocument. The program starter is held by reference, so it must outlive the
// dialog.
LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    setReadableTextColour(this, QColor(0, 0, 255));
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(linkCursor());
}

// The click counts on release, not on press, so a user who drags off the label before letting go
// cancels it.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

AboutDialog::AboutDialog(platform::ProgramStarter& starter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_starter(starter), m_layout(std::make_unique<FormLayout>(this))
{
    setObjectName(QStringLiteral("FrmAboutReg"));
    setWindowTitle(tr("About Vistamond"));
    setModal(true);

    m_iconLabel = new QLabel(this);
    m_titleLabel = new QLabel(this);
    m_versionLabel = new QLabel(this);
    m_noticeLabel = new QLabel(this);
    m_mailCaption = new QLabel(tr("Send suggestions and comments to:"), this);
    m_homepageCaption = new QLabel(tr("Look for logos and updates at my homepage:"), this);
    // The lambda captures i by value, so each link reports its own index to onLinkClicked.
    for (int i = 0; i < 4; ++i) {
        m_links[i] = new LinkLabel(this);
        m_links[i]->setObjectName(QStringLiteral("LblInternet%1").arg(i));
        connect(m_links[i], &LinkLabel::clicked, this, [this, i] { onLinkClicked(i); });
    }
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_commentsLabel = new QLabel(this);
    m_okButton = new QPushButton(tr("&OK"), this);
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    m_iconLabel->setObjectName(QStringLiteral("Image1"));
    m_titleLabel->setObjectName(QStringLiteral("LblTitProgram"));
    m_versionLabel->setObjectName(QStringLiteral("LblVersion"));
    m_noticeLabel->setObjectName(QStringLiteral("LblNotice"));
    m_mailCaption->setObjectName(QStringLiteral("Label4"));
    m_homepageCaption->setObjectName(QStringLiteral("Label5"));
    m_separator->setObjectName(QStringLiteral("Line1"));
    m_commentsLabel->setObjectName(QStringLiteral("LblComments"));
    m_okButton->setObjectName(QStringLiteral("BtnOK"));

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(21.75);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    m_titleLabel->setFont(titleFont);

    // Labels show their text from the top of their box, so a box taller than
    // its text leaves its room below.
    for (QLabel* label : findChildren<QLabel*>()) {
        // LinkLabel derives from QLabel, so the search finds the links too; it must run after
        // every label has been created.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // The texts go in before the layout runs, since two of the links are placed with width 0 and
    // sized ToText.
    initialize();

    m_layout->place(m_iconLabel, 100, 130, 600, 495, FormLayout::Sizing::Free);
    m_layout->place(m_titleLabel, 720, 100, 3855, 495);
    m_layout->place(m_versionLabel, 720, 720, 3855, 255);
    m_layout->place(m_noticeLabel, 720, 960, 3855, 255);
    m_layout->place(m_mailCaption, 720, 1320, 2895, 255);
    m_layout->place(m_links[0], 720, 1560, 0, 195, FormLayout::Sizing::ToText);
    m_layout->place(m_links[2], 720, 1800, 0, 195, FormLayout::Sizing::ToText);
    m_layout->place(m_homepageCaption, 720, 2160, 3255, 255);
    m_layout->place(m_links[1], 720, 2400, 3855, 255);
    m_layout->place(m_links[3], 720, 2640, 3855, 255);
    // The box starts 15 twips above 3500 and is 30 high, so the line is centred on 3500; it runs
    // from 720 to 4560.
    m_layout->place(m_separator, 720, 3500 - 15, 4560 - 720, 30, FormLayout::Sizing::Free);
    m_layout->place(m_commentsLabel, 720, 3660, 2655, 495);
    m_layout->place(m_okButton, 3480, 3720, 1095, 375);
    m_layout->apply(4665, 4305);

    // The label's size is read only after apply has laid it out; each side is then capped at 32
    // pixels.
    const QSize iconSize = m_iconLabel->size().boundedTo(QSize(32, 32));
    m_iconLabel->setPixmap(programIcon().pixmap(iconSize, devicePixelRatioF()));
}

// Defined here, where FormLayout is a complete type, because the unique_ptr needs that to delete
// it.
AboutDialog::~AboutDialog() = default;

void AboutDialog::initialize()
{
    m_versionLabel->setText(author::versionText);
    m_noticeLabel->setText(author::noticeText);
    // The context must stay "AboutDialog", the one under which Author.h marks this text for
    // translation.
    m_commentsLabel->setText(core::translated("AboutDialog", author::legalText));
    m_titleLabel->setText(core::programTitle);
    for (LinkLabel* link : m_links) {
        link->setCursor(linkCursor());
    }
    // Even indices hold mail addresses and odd ones web pages. onLinkClicked relies on this order,
    // and it uses the shown text itself as the address.
    m_links[0]->setText(author::firstMailAddress);
    m_links[2]->setText(author::secondMailAddress);
    m_links[1]->setText(author::firstWebPage);
    m_links[3]->setText(author::secondWebPage);
}

void AboutDialog::onLinkClicked(int index)
{
    // m_links has four entries, so any other index would read outside the array.
    if (index < 0 || index > 3) {
        return;
    }
    const QString text = m_links[index]->text();
    if (index == 1 || index == 3) {
        openDocument(m_starter, text);
    } else {
        openDocument(m_starter, mailAddress(text, QStringLiteral("Vistamond")));
    }
}

void AboutDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // This rule is painted rather than made of a widget, in the gap between the notice (ending at
    // 1215) and the mail caption (starting at 1320). A height that comes out as 0 pixels is raised
    // to 1, so the line stays visible.
    const QRect rule = m_layout->rect(720, 1260, 4560 - 720, 10);
    painter.fillRect(QRect(rule.left(), rule.top(), rule.width(), std::max(1, rule.height())),
                     Qt::black);
}

} // namespace vistamond::ui
