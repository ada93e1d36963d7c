#pragma once
// Counts heap allocations of the whole program, for tests and benchmarks that show a path allocates
// nothing: read the count before and after and compare. With the GNU C library every malloc, calloc,
// realloc and aligned allocation is counted (shared libraries such as Bullet included, and operator
// new through them); under the address sanitizer, every block the sanitizer hands out. Linked only into
// the executables that ask for it, since it replaces the allocation functions.

/// Allocations since the program started.
long AllocationCount();
