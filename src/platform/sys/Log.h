#pragma once
// The layer's own diagnostics (missing assets, context fall-backs, renderer
// warnings). They go to standard error, never through the engine's trace
// function, so captured engine traces hold engine lines only.

#include <string>

namespace platform {

enum LogLevel : int { LogNone = 0, LogError = 1, LogWarning = 2, LogInfo = 3, LogDebug = 4, LogVerbose = 5 };

// Writes the text when level is at or below the current log level.
void log(int level, const std::string& text);

namespace sys {
// 0 none .. 5 verbose; the default is warnings.
void setLogLevel(int level);
int logLevel();
// Replaces where log lines go (tests capture them); empty restores stderr.
void setLogSink(void (*sink)(int level, const std::string& text));
}  // namespace sys

}  // namespace platform
