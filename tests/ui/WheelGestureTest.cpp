#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/WheelGesture.h"

namespace pagora {
namespace {

// Events as a script, 10 ms apart: a phase (N none, B begin, U update, E end,
// M momentum), then "a" and an angle or "p" and pixels as x,y, then "*n" for
// n such events and "+ms" for a longer wait before them. "B" and "E" alone
// move nothing. Swipes are written + (pushing the content toward the left,
// which Qt's deltas give as negative) and - (toward the right).
struct Case {
    const char* Name;
    const char* Events;
    int Notches;
    const char* Swipes;
    bool TouchPadNotches = false;
};

WheelInput Parse(const std::string& token, uint64_t& time, int& repeat) {
    WheelInput input;
    const char phase = token[0];
    input.Phase = phase == 'B'   ? Qt::ScrollBegin
                  : phase == 'U' ? Qt::ScrollUpdate
                  : phase == 'E' ? Qt::ScrollEnd
                  : phase == 'M' ? Qt::ScrollMomentum
                                 : Qt::NoScrollPhase;
    std::istringstream rest(token.substr(1));
    char unit = 0, comma = 0;
    int x = 0, y = 0;
    if (rest.peek() == 'a' || rest.peek() == 'p') {
        rest >> unit >> x >> comma >> y;
        (unit == 'p' ? input.Pixels : input.Angle) = QPoint(x, y);
        // Qt reports an angle beside a touchpad's pixels.
        if (unit == 'p')
            input.Angle = QPoint(x, y) * 3;
    }
    repeat = 1;
    for (char mark; rest >> mark;) {
        int value = 0;
        rest >> value;
        if (mark == '*')
            repeat = value;
        else if (mark == '+')
            time += uint64_t(value);
    }
    return input;
}

TEST(WheelGesture, NotchesAndOneSwipePerGesture) {
    const Case cases[] = {
        {"a wheel notch towards the user", "Na0,-120", -1, ""},
        {"a fine wheel adds up to notches", "Na0,30*9", 2, ""},
        {"a tilting wheel swipes once however long", "Na-120,0*6", 0, "+"},
        {"a tilt too short", "Na120,0", 0, ""},
        {"tilts a quiet gap apart are two gestures", "Na120,0*2 Na120,0+301 Na120,0*2", 0, "--"},
        {"exactly the gap is still one gesture", "Na120,0 Na120,0+290", 0, "-"},
        {"a touchpad's vertical scroll turns nothing", "B Up0,-20*20 E", 0, ""},
        {"unless its notches are wanted", "B Up0,-20*20 E", -10, "", true},
        {"a vertical scroll drifting sideways", "B Up12,-20*20 E", 0, ""},
        {"a swipe toward the left", "B Up-20,2*12 E", 0, "+"},
        {"and toward the right", "B Up20,-1*12 E", 0, "-"},
        {"two gestures, two swipes", "B Up-20,0*12 E B Up20,0*12 E", 0, "+-"},
        {"just short of the threshold", "B Up79,0 E", 0, ""},
        {"just at it", "B Up-80,0 E", 0, "+"},
        {"sideways exactly twice the vertical", "B Up80,40 E", 0, ""},
        {"just more than twice", "B Up81,40 E", 0, "-"},
        {"the glide after the fingers leave never swipes", "B Up40,0 M Mp60,0*5 E", 0, ""},
        {"an update without its begin starts a gesture", "Up40,0*2 E", 0, "-"},
        {"a begin ends a gesture that lost its end", "B Up40,0*2 B Up-40,0*2 E", 0, "-+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WheelGesture gesture(c.TouchPadNotches);
        int notches = 0;
        std::string swipes;
        uint64_t time = 1000;
        std::istringstream events(c.Events);
        for (std::string token; events >> token;) {
            int repeat = 1;
            WheelInput input = Parse(token, time, repeat);
            for (int i = 0; i < repeat; ++i) {
                time += 10;
                input.Time = time;
                const WheelMoves moves = gesture.Feed(input);
                notches += moves.Notches;
                if (moves.Swipe != 0)
                    swipes += moves.Swipe > 0 ? '+' : '-';
            }
        }
        EXPECT_EQ(notches, c.Notches);
        EXPECT_EQ(swipes, c.Swipes);
    }
}

}  // namespace
}  // namespace pagora
