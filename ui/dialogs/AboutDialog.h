// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <memory>

class QPushButton;
class QFrame;

namespace vistamond::platform {
class ProgramStarter;
}

namespace vistamond::ui {

class FormLayout;

// A label that acts as a link: blue, underlined, with the hand pointer; a
// left click on it reports itself. Like the labels it stands for, it takes
// no focus, so Enter always reaches the box's OK button.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The About box: the program's title, version and notice, the author's two
// mail addresses and two web pages as links, and OK, which Enter and Escape
// both press.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(platform::ProgramStarter& starter, QWidget* parent = nullptr);
    ~AboutDialog() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* mailCaption() const { return m_mailCaption; }
    QLabel* homepageCaption() const { return m_homepageCaption; }
    // The links: the first mail address, the first web page, the second
    // mail address, the second web page.
    const std::array<LinkLabel*, 4>& links() const { return m_links; }
    QPushButton* okButton() const { return m_okButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onLinkClicked(int index);

private:
    void initialize();

    QLabel* m_iconLabel;
    QLabel* m_titleLabel;
    QLabel* m_versionLabel;
    QLabel* m_noticeLabel;
    QLabel* m_mailCaption;
    QLabel* m_homepageCaption;
    std::array<LinkLabel*, 4> m_links;
    QFrame* m_separator;
    QLabel* m_commentsLabel;
    QPushButton* m_okButton;

    platform::ProgramStarter& m_starter;
    std::unique_ptr<FormLayout> m_layout;
};

} // namespace vistamond::ui
