#include "app/application.h"
#include "screens/look.h"

#include <gtest/gtest.h>

// The screens need an application object for every test, created once, on the offscreen platform
// (also when the runner only lists the tests).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    GameApplication app(argc, argv);
    SetUpLook();
    return RUN_ALL_TESTS();
}
