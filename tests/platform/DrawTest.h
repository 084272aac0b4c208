#pragma once
// A real (hidden) window for the tests that look at what the renderer draws. Skipped where no
// window can be opened (run under xvfb-run) and in the sanitizer build, where the GL driver's
// allocations outlive the test. A fixture's own SetUp calls DrawTest::SetUp first and returns
// when the test was skipped.
#include "platform/PlatformDriver.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace citydrive::test {

class DrawTest : public WorldTest {
protected:
    DrawTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override {
        WorldTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "not in the sanitizer build (the GL driver's allocations outlive the test)";
#endif
        PlatformOptions o;
        o.width = width_;
        o.height = height_;
        std::string error;
        session = PlatformSession::open(o, true, error);
        if (!session) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        session.reset();
        WorldTest::TearDown();
    }
    std::unique_ptr<PlatformSession> session;

private:
    int width_, height_;
};

} // namespace citydrive::test
