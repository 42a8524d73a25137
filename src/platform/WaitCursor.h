#pragma once

namespace platform {

// Shows the wait cursor over the whole program for as long as it lives, however its scope is left
// (a failure on the way included). Guards nest: each one takes back only its own cursor.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown = false;
};

} // namespace platform
