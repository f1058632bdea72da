#pragma once

namespace korvanta {

// A year of trade is a few million small allocations, and on the machines the program runs on
// every first touch of a 4 KiB page of heap costs a fault of several microseconds: reading such a
// shop spent more time on faults than on reading. Told so at process start, the C library backs
// its heap with 2 MiB pages (glibc.malloc.hugetlb=1) and keeps one heap for all threads
// (glibc.malloc.arena_max=1), so that what the loading thread and the workers allocate lands in
// those pages too; opening the shop is then two to three times faster.
//
// This starts the program once more with those tunables set. It does nothing when the C library's
// huge pages were chosen already by whoever started the program, in the program it restarted, or
// when the restart fails. The restarted program gets back the environment it was started with, so
// that the programs it starts in turn (a browser) are not affected. Call first thing in main,
// before any thread exists.
void restartWithHugePageHeap(char** argv);

} // namespace korvanta
