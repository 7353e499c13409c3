// SPDX-License-Identifier: GPL-3.0-or-later
// Times the main window on generated libraries against `vistamond list` of
// the same library, in the same run, and prints the ratios. See
// bench/README.md.
//
// Usage: vistamond_window_bench [--rounds N] [--vistamond PATH] [SETS...]
//   For each SETS (default 1000 10000 50000) a machine is made in a
//   temporary folder with that many set folders in its logo folder; then,
//   round by round, this program is started again as the window child
//   (offscreen) and `vistamond --machine DIR list` is run, each timed from
//   its start: the child until its main window has been shown and painted,
//   `list` until it ends. The child also reports its peak memory, a scroll
//   through the whole list and a run of selections (each repainted), and the
//   closing of the window (the end sequence).
//
//   Beside them the bare listing (bench/BareListing.cpp: readdir and one
//   stat an entry) of the same logo folder, and `vistamond install` of a set.
//
//   vistamond_window_bench --window DIR is the child itself.
#include "app/ProgramStart.h"
#include "core/Program.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "ui/main/MainWindow.h"
#include "ui/main/StartProgram.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <unistd.h>

using namespace vistamond;

namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child: the start with windows as the program makes it, the splash
// screen's minimum time left out.
int runWindow(int argc, char** argv, const QString& machineFolder)
{
    QApplication application(argc, argv);
    QTextStream err(stderr);
    app::ProgramStart start(machineFolder, err);
    if (!start.ok()) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(start.error()));
        return 1;
    }
    platform::ProcessStarter starter;
    const platform::Trash trash;
    ui::StartOptions options;
    options.wait = [](qint64) {};
    std::unique_ptr<ui::MainWindow> window =
        ui::startProgram(start.program(), starter, trash, options);
    QApplication::processEvents();
    window->repaint();
    std::printf("shown\n");
    std::fflush(stdout);

    // Scrolling: the list view from its first column to its last, twenty
    // steps, each painted at once.
    auto* list = window->findChild<QListView*>(QStringLiteral("MyListListMode"));
    QElapsedTimer timer;
    double scrollMs = -1;
    if (list) {
        QScrollBar* bar = list->horizontalScrollBar();
        timer.start();
        constexpr int steps = 20;
        for (int step = 0; step <= steps; ++step) {
            bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * step / steps);
            list->viewport()->repaint();
        }
        scrollMs = timer.nsecsElapsed() / 1e6 / (steps + 1);
    }
    // Selecting: twenty sets spread over the list, each brought into view
    // and painted (the previews of a set drawn too).
    double selectMs = -1;
    if (list && list->model()->rowCount() > 0) {
        const int count = list->model()->rowCount();
        timer.start();
        constexpr int picks = 20;
        for (int pick = 0; pick < picks; ++pick) {
            list->selectionModel()->setCurrentIndex(
                list->model()->index(int(qint64(count - 1) * pick / (picks - 1)), 0),
                QItemSelectionModel::ClearAndSelect);
            window->repaint();
        }
        selectMs = timer.nsecsElapsed() / 1e6 / picks;
    }
    const long peak = peakKilobytes();

    timer.start();
    window->close();
    const double closeMs = timer.nsecsElapsed() / 1e6;
    std::printf("peak_kb %ld\nscroll_ms %.3f\nselect_ms %.3f\nclose_ms %.3f\n", peak, scrollMs,
                selectMs, closeMs);
    std::fflush(stdout);
    // The rest of the teardown is not measured.
    ::_exit(0);
}

struct ChildRun {
    double shownMs = -1;
    std::map<QString, double> figures;
};

ChildRun runChild(const QString& self, const QString& machine)
{
    ChildRun run;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(self, {QStringLiteral("--window"), machine});
    while (child.waitForReadyRead(60000)) {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (line == QLatin1String("shown")) {
                run.shownMs = timer.nsecsElapsed() / 1e6;
                continue;
            }
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 2)
                run.figures[parts[0]] = parts[1].toDouble();
        }
    }
    child.waitForFinished(60000);
    return run;
}

double runTimed(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(120000);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s %s failed (%d)\n", qPrintable(program),
                     qPrintable(arguments.join(' ')), process.exitCode());
    return ms;
}

double runList(const QString& vistamond, const QString& machine, const QStringList& verb)
{
    return runTimed(vistamond, QStringList{QStringLiteral("--machine"), machine} + verb);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--window")
        return runWindow(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication application(argc, argv);
    QStringList args = application.arguments();
    const QString self = args.takeFirst();
    int rounds = 5;
    QString vistamond = QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QStringLiteral("../app/vistamond"));
    std::vector<int> sizes;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--rounds") && !args.isEmpty())
            rounds = args.takeFirst().toInt();
        else if (arg == QLatin1String("--vistamond") && !args.isEmpty())
            vistamond = args.takeFirst();
        else
            sizes.push_back(arg.toInt());
    }
    if (sizes.empty())
        sizes = {1000, 10000, 50000};
    const QString bareListing = QDir(QCoreApplication::applicationDirPath())
                                    .absoluteFilePath(QStringLiteral("vistamond_bare_listing"));

    std::printf("| sets | window shown | `list` | window / list | goal (1.5 x list + 150 ms) | "
                "peak memory | scroll step | selection | close | `install` | readdir + stat | "
                "list / readdir + stat |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const int sets : sizes) {
        QTemporaryDir scratch;
        const QString machine = scratch.path() + QStringLiteral("/machine");
        // The demo machine, then the sets in its logo folder (the program
        // folder); one set in ten a single-logo set.
        runList(vistamond, machine, {QStringLiteral("list")});
        QDir logoFolder(machine + QStringLiteral("/drive_c/Program Files/Vistamond"));
        for (int i = 0; i < sets; ++i) {
            const QString name = QStringLiteral("Set %1%2")
                                     .arg(i, 5, 10, QLatin1Char('0'))
                                     .arg(i % 10 == 0 ? ".SLS" : "");
            logoFolder.mkdir(name);
        }
        // One untimed run of each: the first window run makes the first-use
        // set "Original Logos", the default set from then on.
        runChild(self, machine);
        runList(vistamond, machine, {QStringLiteral("list")});

        std::vector<double> shown, listed, installed, bare;
        std::map<QString, std::vector<double>> figures;
        for (int round = 0; round < rounds; ++round) {
            const ChildRun run = runChild(self, machine);
            shown.push_back(run.shownMs);
            for (const auto& [name, value] : run.figures)
                figures[name].push_back(value);
            listed.push_back(runList(vistamond, machine, {QStringLiteral("list")}));
            bare.push_back(runTimed(bareListing, {logoFolder.path()}));
            installed.push_back(
                runList(vistamond, machine,
                        {QStringLiteral("install"), QStringLiteral("Original Logos"),
                         QStringLiteral("--yes")}));
        }
        const double shownMs = median(shown);
        const double listMs = median(listed);
        std::printf("| %d | %.0f ms | %.0f ms | %.2f | %.0f ms | %.1f MB | %.2f ms | %.2f ms | "
                    "%.1f ms | %.1f ms | %.0f ms | %.2f |\n",
                    sets, shownMs, listMs, shownMs / listMs, 1.5 * listMs + 150,
                    median(figures[QStringLiteral("peak_kb")]) / 1024.0,
                    median(figures[QStringLiteral("scroll_ms")]),
                    median(figures[QStringLiteral("select_ms")]),
                    median(figures[QStringLiteral("close_ms")]), median(installed), median(bare),
                    listMs / median(bare));
        std::fflush(stdout);
    }
    return 0;
}
