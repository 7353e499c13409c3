// SPDX-License-Identifier: GPL-3.0-or-later
// The test programs' entry: builds the Qt application object the tests need.
// Programs that draw run on the offscreen platform, so no display is needed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#if VISTAMOND_TEST_APP >= 1
#include <QGuiApplication>
#endif
#if VISTAMOND_TEST_APP == 2
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#if VISTAMOND_TEST_APP >= 1
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#if VISTAMOND_TEST_APP == 2
    QApplication app(argc, argv);
#elif VISTAMOND_TEST_APP == 1
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
