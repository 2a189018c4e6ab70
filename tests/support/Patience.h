#pragma once

// How long a test waits for a condition at most. Far beyond what a loaded machine needs: the cap
// only turns a hang into a clear failure, it never decides a pass.
constexpr int testPatienceMs = 30000;
