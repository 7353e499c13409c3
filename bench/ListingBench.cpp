// SPDX-License-Identifier: GPL-3.0-or-later
// Times the set listing (LogoLibrary::reload) of a logo folder of many sets
// against a bare listing of the same folder, in the same run, and prints the
// ratio. Usage: vistamond_listing_bench [SETS] [ROUNDS]
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/StartUp.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/SetListing.h"
#include "platform/Attributes.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vistamond;

namespace {

// Fills a scratch machine's logo folder with empty set folders and times three ways of listing it:
// Qt's bare listing, the machine's listing with attributes, and the library's full reload. The
// prompter here stands in for a user, so the library can be built and reloaded with nobody at the
// keyboard. The machine, program, prompter and trash are made before the library that is given
// them, and the folders before the first reload. The counts from the last round are checked before
// any time is printed.
class SilentPrompter : public core::Prompter {
public:
    // Answers No at once, whatever the default button is, so a question can neither block a timed
    // reload nor be agreed to.
    core::Answer ask(const QString&, const QString&, core::DefaultButton) override
    {
        return core::Answer::No;
    }
    void tell(const QString&, const QString&, core::MessageIcon) override {}
};

// Takes its own copy, so sorting leaves the caller's samples in round order. It needs at least one
// sample; 15 samples give the eighth smallest, and an even count gives the upper of the two middle
// ones, so 4 samples give the third smallest.
double medianMilliseconds(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int sets = args.size() > 1 ? args[1].toInt() : 10000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 15;

    QTemporaryDir scratch;
    auto opened = platform::Machine::open(scratch.path() + QStringLiteral("/machine"));
    if (!opened) {
        std::fprintf(stderr, "cannot make a machine: %s\n", qPrintable(opened.message()));
        return 1;
    }
    platform::Machine machine = std::move(opened).value();
    core::Program program(machine);
    core::establishFolders(program);
    // Assigned after establishFolders, so this path holds whatever that call stored. The trailing
    // backslash matters, because the pattern for the machine listing is made by appending *.*
    // directly.
    program.settings.logoPath = QStringLiteral("C:\\Logos\\");
    const QString hostLogo = machine.hostPath(QStringLiteral("C:\\Logos")).value();
    QDir().mkpath(hostLogo);
    QDir logoFolder(hostLogo);
    for (int i = 0; i < sets; ++i) {
        // One set in ten is a single-logo set, as in a real library.
        const QString name = QStringLiteral("Set %1%2")
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(i % 10 == 0 ? ".SLS" : "");
        logoFolder.mkdir(name);
    }
    program.defaultSetName() = QStringLiteral("Set %1").arg(sets / 2, 5, 10, QLatin1Char('0'));

    SilentPrompter prompter;
    platform::Trash trash(scratch.path() + QStringLiteral("/Trash"));
    library::LogoLibrary library(program, prompter, trash);
    const library::SetListModel& list = library.model();
    const QString defaultName = program.defaultSetName();

    std::vector<qint64> bare;
    std::vector<qint64> platformListing;
    std::vector<qint64> listing;
    qsizetype bareCount = 0;
    qsizetype platformCount = 0;
    QElapsedTimer timer;
    // The three are interleaved round by round, so that the file system's
    // caches treat them alike.
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        // Unsorted keeps Qt's sorting out of the baseline, and leaving out the dot entries lets
        // the count be compared directly with the number of sets.
        bareCount =
            QDir(hostLogo).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).size();
        bare.push_back(timer.nsecsElapsed());

        timer.start();
        // A failed listing becomes an empty one here, which shows as 0 entries in the printed
        // line.
        platformCount = platform::list(machine, program.settings.logoPath + QStringLiteral("*.*"),
                                       platform::Attribute::Directory)
                            .valueOr({})
                            .size();
        platformListing.push_back(timer.nsecsElapsed());

        // Put back before the timer starts, so each reload begins from the same default name even
        // if the one before changed it.
        program.defaultSetName() = defaultName;
        timer.start();
        library.reload();
        listing.push_back(timer.nsecsElapsed());
    }
    // Both counts must equal the number of folders made, since times for listings of different
    // lengths could not be compared.
    if (list.count() != sets || bareCount != sets) {
        std::fprintf(stderr, "listed %d sets and %lld folders, expected %d\n", list.count(),
                     static_cast<long long>(bareCount), sets);
        return 1;
    }
    const double bareMs = medianMilliseconds(bare);
    const double platformMs = medianMilliseconds(platformListing);
    const double listingMs = medianMilliseconds(listing);
    std::printf("sets: %d, rounds: %d (median of each)\n", sets, rounds);
    std::printf("bare listing (QDir, names only):        %8.2f ms\n", bareMs);
    std::printf("machine listing (attributes, %lld entries): %8.2f ms\n",
                static_cast<long long>(platformCount), platformMs);
    std::printf("library reload (list model, default set): %8.2f ms\n", listingMs);
    // A reload of 30 ms against a bare listing of 10 ms prints 3.00: the reload costs three times
    // the plain directory read.
    std::printf("ratio library reload / bare listing:  %8.2f\n", listingMs / bareMs);
    std::printf("ratio library reload / machine listing: %8.2f\n", listingMs / platformMs);
    return 0;
}
