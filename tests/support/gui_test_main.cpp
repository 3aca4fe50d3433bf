#include <gtest/gtest.h>

#include <QApplication>

// Tests that draw, measure fonts or make widgets need an application object first.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
