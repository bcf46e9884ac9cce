// The private X servers that the window tests start: test programs run side
// by side, and each must get a server of its own.
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>
// Last: Xlib's macros would break the names above.
#include <X11/Xlib.h>

namespace CZ_TEST_FILE {

namespace {

constexpr int SERVERS = 4;
constexpr int FIRST_WIDTH = 640, WIDTH_STEP = 8, HEIGHT = 480;

} // namespace

// Started at the same moment, as parallel test programs start theirs, the
// servers sit on different displays, and each display answers with the
// screen its own server was asked for.
TEST(PrivateXServerTest, ServersStartedTogetherEachHaveADisplayOfTheirOwn)
{
    std::vector<std::unique_ptr<XvfbServer>> servers(SERVERS);
    std::vector<std::thread> starts;
    for (int i = 0; i < SERVERS; ++i)
        starts.emplace_back(
            [&servers, i] { servers[i] = std::make_unique<XvfbServer>(FIRST_WIDTH + WIDTH_STEP * i, HEIGHT); });
    for (std::thread& start : starts)
        start.join();
    if (access(XvfbServer::PROGRAM, X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";

    std::set<std::string> displays;
    for (int i = 0; i < SERVERS; ++i) {
        ASSERT_TRUE(servers[i]->Available()) << "server " << i;
        displays.insert(servers[i]->Display());
        Display* display = XOpenDisplay(servers[i]->Display().c_str());
        ASSERT_NE(display, nullptr) << servers[i]->Display();
        EXPECT_EQ(DisplayWidth(display, DefaultScreen(display)), FIRST_WIDTH + WIDTH_STEP * i) << servers[i]->Display();
        XCloseDisplay(display);
    }
    EXPECT_EQ(displays.size(), std::size_t(SERVERS));
}

// A server asked to end with its last client does so, and says so.
TEST(PrivateXServerTest, AServerCanEndWithItsLastClient)
{
    XvfbServer server(FIRST_WIDTH, HEIGHT, XvfbServer::LastClient::SERVER_ENDS);
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    EXPECT_TRUE(server.IsRunning()) << "no client has come yet";
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XCloseDisplay(display);
    bool ended = false;
    for (int step = 0; step < 500 && !ended; ++step) {
        ended = !server.IsRunning();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended);
}

} // namespace CZ_TEST_FILE
