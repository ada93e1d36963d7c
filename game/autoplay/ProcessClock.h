#pragma once
// The clocks and the memory figure the bot's report reads off the process it runs in.
namespace game {

/// Seconds on a steady wall clock (an arbitrary origin).
double WallSeconds();
/// Processor seconds of the calling thread, the one the engine steps on: what a frame cost whatever else
/// the machine runs meanwhile.
double ThreadSeconds();
/// The process's peak resident set, in MiB; 0 where the system does not tell.
double PeakResidentMb();

}  // namespace game
