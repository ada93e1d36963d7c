#pragma once
// Counts heap allocations made through operator new, for tests and benchmarks that show a path
// allocates nothing: read the count before and after and compare. Linked only into the executables
// that ask for it, since it replaces the global operators.

/// Allocations through any plain form of operator new since the program started.
long AllocationCount();
