// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PictureActionRunner.h"

#include "core/FileServices.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "pictures/PictureOperations.h"
#include "platform/Shell.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/FrmView.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace vistamond::ui {

QString missingCustomProgramText(const QString& customProgPath)
{
    return QStringLiteral("Cannot find the file %1 or it is not an executable file. Check it out "
                          "and retry.")
        .arg(customProgPath);
}

QString customProgramCommandLine(const QString& customProgPath, const QString& shortPicturePath)
{
    const bool needsQuotes =
        customProgPath.contains(QLatin1Char(' ')) || customProgPath.contains(QLatin1Char('\t'));
    const QString program =
        needsQuotes ? QLatin1Char('"') + customProgPath + QLatin1Char('"') : customProgPath;
    return program + QLatin1Char(' ') + shortPicturePath;
}

PictureActionRunner::PictureActionRunner(core::Program& program, platform::ProgramStarter& starter,
                                         core::Prompter& prompter, QObject* parent)
    : QObject(parent), program_(program), starter_(starter), prompter_(prompter)
{
    MnuOpenWith = new QMenu;
    MnuOpenWith->setObjectName(QStringLiteral("MnuOpenWith"));
    const QString captions[3] = {QStringLiteral("&View actual size"), QStringLiteral("&Open Paint"),
                                 core::customProgramCaption};
    for (int i = 0; i < 3; ++i) {
        ItmOpenAct[i] = MnuOpenWith->addAction(captions[i]);
        ItmOpenAct[i]->setObjectName(QStringLiteral("ItmOpenAct%1").arg(i));
        // The action runs once the menu is closed, so that a dialog it opens
        // is not shown over a menu that is still tracking the mouse.
        connect(ItmOpenAct[i], &QAction::triggered, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { ItmOpenAct_Click(i); }, Qt::QueuedConnection);
        });
    }
}

PictureActionRunner::~PictureActionRunner()
{
    delete MnuOpenWith;
}

void PictureActionRunner::setCustomProgramCaption(const QString& caption)
{
    ItmOpenAct[2]->setText(caption.isEmpty() ? core::customProgramCaption : caption);
}

void PictureActionRunner::runDefaultAction(QWidget* owner)
{
    AzioneSuImmagine(program_.settings.DefaultAction, owner);
}

void PictureActionRunner::popup(QWidget* window)
{
    const int index = program_.settings.DefaultAction;
    MnuOpenWith->setDefaultAction(index >= 0 && index < 3 ? ItmOpenAct[index] : nullptr);
    popupOwner_ = window;
    MnuOpenWith->popup(QCursor::pos());
}

void PictureActionRunner::ItmOpenAct_Click(int Index)
{
    AzioneSuImmagine(Index, popupOwner_);
}

void PictureActionRunner::AzioneSuImmagine(int Index, QWidget* owner)
{
    core::Program& program = program_;
    const QString& picture = program.currentPicturePath;
    switch (Index) {
    case 0: {
        FrmView view(owner);
        view_ = &view;
        pictures::LoadFullSize(program.machine, picture, view.Preview->box());
        view.fitToPreview();
        view.exec();
        return;
    }
    case 1: {
        const QString commandLine = program.windowsFolder + QStringLiteral("pbrush.exe ") +
                                    core::GetShortPath(program, picture);
        if (!platform::startCommandLine(program.machine, starter_, commandLine))
            prompter_.warn(cannotFindPaintText);
        return;
    }
    case 2: {
        const QString& customProgPath = program.settings.CustomProgPath;
        if (core::FileExists(program, customProgPath, core::plainFilesMask)) {
            const QString commandLine =
                customProgramCommandLine(customProgPath, core::GetShortPath(program, picture));
            (void)platform::startCommandLine(program.machine, starter_, commandLine);
        } else if (!customProgPath.isEmpty()) {
            prompter_.warn(missingCustomProgramText(customProgPath));
        } else if (prompter_.ask(noCustomProgramQuestion, core::programTitle,
                                 core::DefaultButton::Yes) == core::Answer::Yes) {
            if (openPreferences_)
                openPreferences_(owner);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace vistamond::ui
