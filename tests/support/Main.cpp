#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/base/Fault.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Folio::RegisterAllTypes();
    // A fault that a test does not expect fails it, where it happens.
    Engine::Fault::AddSink([](const std::string& line) {
        if (!TestSupport::ExpectingFaults()) {
            ADD_FAILURE() << "unexpected fault: " << line;
        }
    });
    return RUN_ALL_TESTS();
}
