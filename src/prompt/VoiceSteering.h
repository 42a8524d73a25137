#pragma once

#include <optional>

// How the prompt moves while it follows a voice: toward the scroll position that puts the word
// being spoken at the reading height, at a rate that changes smoothly, in whole pixels. It holds
// still once there, so when the voice stops the text slows to a stop on the last line spoken.
namespace prompt {

class VoiceSteering {
public:
    // Where the view should be; nothing: hold still where it is.
    void setTarget(std::optional<int> scrollY) { m_target = scrollY; }
    std::optional<int> target() const { return m_target; }
    // Forget the speed (after the operator moved the text or following was switched on).
    void rest()
    {
        m_velocity = 0;
        m_remainder = 0;
    }

    // Advances by seconds from the view at currentY; returns the whole pixels to move now (the
    // caller moves one pixel at a time), never past the target.
    int step(int currentY, double seconds);
    double velocity() const { return m_velocity; }

    // The rate follows the distance with this time constant (seconds): a line of 60 pixels is
    // mostly covered in a fifth of a second, a long skip takes longer but never jumps.
    static constexpr double timeConstant = 0.12;
    // How fast the rate itself may change, pixels per second per second.
    static constexpr double acceleration = 8000;
    static constexpr double fastest = 4000;
    static constexpr double slowest = 150;

private:
    std::optional<int> m_target;
    double m_velocity = 0;
    double m_remainder = 0;
};

} // namespace prompt
