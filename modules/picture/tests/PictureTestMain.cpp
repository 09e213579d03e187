#include <gtest/gtest.h>

#include <QCoreApplication>

// Qt finds its image-format plugins (GIF here, JPEG for the tests' own checks) beside the running
// program only once an application object exists, as it always does in the program itself. A
// Windows build has no other place to look.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
