#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

// The window tests of a screen 1600 by 1000 pixels drawn at scale factor 2: the offscreen
// platform is given that screen before the application object is made.
int main(int argc, char** argv) {
    QTemporaryFile screens;
    if (!screens.open()) return 2;
    screens.write(R"({"screens": [{"name": "Scaled", "x": 0, "y": 0, "width": 1600,
                     "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
