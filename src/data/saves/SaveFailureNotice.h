#pragma once

#include <string_view>

namespace Oru {

/// Tells the player when the game cannot save. A failed write of the player's
/// data (preferences, records, photos), on any thread, reaches the main thread
/// through the run loop and goes out on the game-wide bus as `kEvent`, its
/// payload the text-table key of the message for that kind of trouble. Each
/// kind is told once a run, to the first listener there is: a full disk fails
/// every save after it, and the player needs to hear it once, not at every
/// frame. The failure is still reported as a fault by the writer.
namespace SaveFailureNotice {

inline constexpr std::string_view kEvent = "SaveFailedEvent";
inline constexpr std::string_view kReadOnlyText = "save_failed_read_only";
inline constexpr std::string_view kFullText = "save_failed_full";
inline constexpr std::string_view kOtherText = "save_failed";

/// Starts listening to the data files' failures.
void Watch();
/// The message's text key for a failure's errno.
std::string_view TextKeyFor(int errorNumber);
/// Main thread: publishes the message for that failure unless its kind was
/// told; a publication nobody hears does not count as told.
void Tell(int errorNumber);
/// Forgets which kinds were told, as at the start of a run.
void Forget();

}  // namespace SaveFailureNotice
}  // namespace Oru
