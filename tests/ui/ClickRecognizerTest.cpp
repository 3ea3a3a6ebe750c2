#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/ClickRecognizer.h"

namespace pagora {
namespace {

// Events as a script: P press, R release inside, O release outside, each
// followed by the button (L left, R right, M middle). The clicks are counted.
struct Case {
    const char* Events;
    int Clicks;
};

TEST(ClickRecognizer, CountsPressesReleasedInsideWithTheLeftButton) {
    const Case cases[] = {
        {"PL RL", 1},                            // the plain click
        {"PL OL", 0},                            // released outside: no click
        {"RL", 0},                               // a release without its press
        {"PR RR", 0},                            // other buttons click nothing
        {"PM RM", 0},       {"PL PR RR RL", 1},  // another button in between leaves the press
        {"PL OL RL", 0},                         // the press ends at its release, wherever that is
        {"PL RL RL", 1},                         // one press, one click
        {"PL RL PL RL", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Events);
        ClickRecognizer click;
        int clicks = 0;
        std::istringstream events(c.Events);
        for (std::string event; events >> event;) {
            const Qt::MouseButton button = event[1] == 'L'   ? Qt::LeftButton
                                           : event[1] == 'R' ? Qt::RightButton
                                                             : Qt::MiddleButton;
            if (event[0] == 'P')
                EXPECT_EQ(click.Press(button), button == Qt::LeftButton);
            else
                clicks += click.Release(button, event[0] == 'R');
        }
        EXPECT_EQ(clicks, c.Clicks);
        EXPECT_FALSE(click.Pressed()) << "each script ends with the buttons up";
    }
}

}  // namespace
}  // namespace pagora
