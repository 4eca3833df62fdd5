// The first lines of the windowed game's log: which build runs, where its folders are and what it
// runs on (renderer, audio, library versions), so a log sent in with a report says it all.
#pragma once

#include <string>

namespace front {

class GlWindow;

// Version, start time, folders and library versions; written as soon as the log is open.
void LogStartHeader(const std::string& logPath);
// The video driver, GL renderer and window; written once the window is open.
void LogDisplayHeader(const GlWindow& window);
// The audio library and output device, or that the game runs silent.
void LogAudioHeader();

}  // namespace front
