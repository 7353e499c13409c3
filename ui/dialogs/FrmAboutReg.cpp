// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/FrmAboutReg.h"

#include "core/Prompter.h"
#include "ui/common/FormLayout.h"
#include "ui/common/Icons.h"
#include "ui/dialogs/About.h"
#include "ui/dialogs/Author.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace vistamond::ui {

// Sets up an About box with fixed positions, in which four labels serve as links to mail addresses
// and web pages. Construction runs in a set order: create and name the widgets, load the texts in
// Form_Load, place and apply the layout, then fit the icon. When a LinkLabel reports a click,
// LblInternet_Click looks up that label's text and passes it to the desktop, as a mail address for
// even numbers and as a web page for odd ones. The layout object stays in use after construction,
// since paintEvent asks it where to draw the black line.
LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(colours);
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(linkCursor());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the label cancels the click, and releases of other buttons send no
    // signal.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

FrmAboutReg::FrmAboutReg(platform::ProgramStarter& starter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      starter_(starter), layout_(new FormLayout(this))
{
    setObjectName(QStringLiteral("FrmAboutReg"));
    setWindowTitle(QStringLiteral("About Vistamond"));
    setModal(true);

    Image1 = new QLabel(this);
    LblTitProgram = new QLabel(this);
    LblVersion = new QLabel(this);
    LblNotice = new QLabel(this);
    Label4 = new QLabel(QStringLiteral("Send suggestions and comments to:"), this);
    Label5 = new QLabel(QStringLiteral("Look for logos and updates at my homepage:"), this);
    for (int i = 0; i < 4; ++i) {
        LblInternet[i] = new LinkLabel(this);
        LblInternet[i]->setObjectName(QStringLiteral("LblInternet%1").arg(i));
        // Each lambda holds its own copy of i, which is the number LblInternet_Click uses to tell
        // mail links from web links.
        connect(LblInternet[i], &LinkLabel::clicked, this, [this, i] { LblInternet_Click(i); });
    }
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    LblComments = new QLabel(this);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setDefault(true);
    BtnOK->setAutoDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    Image1->setObjectName(QStringLiteral("Image1"));
    LblTitProgram->setObjectName(QStringLiteral("LblTitProgram"));
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblNotice->setObjectName(QStringLiteral("LblNotice"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Line1->setObjectName(QStringLiteral("Line1"));
    LblComments->setObjectName(QStringLiteral("LblComments"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(21.75);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    LblTitProgram->setFont(titleFont);

    // Labels show their text from the top of their box, so a box taller than
    // its text leaves its room below.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Form_Load has to come before the placing below: LblInternet[0] and LblInternet[2] are given
    // width 0 with Sizing::ToText, so their texts must already be there.
    Form_Load();

    layout_->place(Image1, 100, 130, 600, 495, FormLayout::Sizing::Free);
    layout_->place(LblTitProgram, 720, 100, 3855, 495);
    layout_->place(LblVersion, 720, 720, 3855, 255);
    layout_->place(LblNotice, 720, 960, 3855, 255);
    layout_->place(Label4, 720, 1320, 2895, 255);
    // The rows follow the page and not the index: the mail links 0 and 2 stand under Label4, the
    // web links 1 and 3 under Label5.
    layout_->place(LblInternet[0], 720, 1560, 0, 195, FormLayout::Sizing::ToText);
    layout_->place(LblInternet[2], 720, 1800, 0, 195, FormLayout::Sizing::ToText);
    layout_->place(Label5, 720, 2160, 3255, 255);
    layout_->place(LblInternet[1], 720, 2400, 3855, 255);
    layout_->place(LblInternet[3], 720, 2640, 3855, 255);
    // Starting 15 units above 3500 with a height of 30 puts the middle of the line at 3500, and
    // 4560 - 720 makes it 3840 wide.
    layout_->place(Line1, 720, 3500 - 15, 4560 - 720, 30, FormLayout::Sizing::Free);
    layout_->place(LblComments, 720, 3660, 2655, 495);
    layout_->place(BtnOK, 3480, 3720, 1095, 375);
    layout_->apply(4665, 4305);

    // The label's size is taken only after apply(), and each side is limited to 32, so the icon
    // never asks for more room than its label has.
    const QSize iconSize = Image1->size().boundedTo(QSize(32, 32));
    Image1->setPixmap(programIcon().pixmap(iconSize));
}

FrmAboutReg::~FrmAboutReg()
{
    // The box owns layout_ through a plain pointer and paintEvent reads it, so it is released
    // here, at the end of the box's life, and not after the constructor is done with it.
    delete layout_;
}

void FrmAboutReg::Form_Load()
{
    LblVersion->setText(author::versionText);
    LblNotice->setText(author::noticeText);
    LblComments->setText(author::legalText);
    LblTitProgram->setText(core::programTitle);
    for (LinkLabel* link : LblInternet)
        link->setCursor(linkCursor());
    // What is shown is also what gets opened, so extra words in one of these labels would end up
    // in the address.
    LblInternet[0]->setText(author::firstMailAddress);
    LblInternet[2]->setText(author::secondMailAddress);
    LblInternet[1]->setText(author::firstWebPage);
    LblInternet[3]->setText(author::secondWebPage);
}

void FrmAboutReg::LblInternet_Click(int Index)
{
    // LblInternet has four entries and this method is public, so a number outside 0 to 3 is turned
    // away before it is used as an index.
    if (Index < 0 || Index > 3)
        return;
    const QString text = LblInternet[Index]->text();
    // The odd numbers hold web pages and are opened unchanged. The even ones are wrapped by
    // mailAddress, which adds the subject "Vistamond".
    if (Index == 1 || Index == 3)
        OpenDocument(starter_, text);
    else
        OpenDocument(starter_, mailAddress(text, QStringLiteral("Vistamond")));
}

void FrmAboutReg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The line is not a widget but is painted on the box itself, in the gap between LblNotice,
    // which ends at 1215, and Label4, which begins at 1320.
    const QRect rule = layout_->rect(720, 1260, 4560 - 720, 10);
    // A height of 10 units may round down to 0 pixels, and the lower limit of 1 keeps the line
    // from vanishing.
    painter.fillRect(QRect(rule.left(), rule.top(), rule.width(), std::max(1, rule.height())),
                     Qt::black);
}

} // namespace vistamond::ui
