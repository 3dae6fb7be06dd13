#pragma once
// The test course as a race: the player's boat on the start line between six bots. Used by
// `wakeflip --test-course` and by the autoplay tests while the generated track is not needed.

namespace content {

// Registers the scene under content::TestCourse::kSceneName.
void RegisterTestCourseRace();

// World z where a race on the test course ends: short of the course's end wall.
float TestCourseFinishZ();

}  // namespace content
