#pragma once

// What the boat asks the interface to show after a landing or a flip.
enum class FollowMessage : int { Landing = 0, LandingPerfect = 1, FlipCount = 2 };
