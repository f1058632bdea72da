// The program allocates through jemalloc, which reads these settings when it starts.
//
// A year of trade is a few million small allocations. On the machines the program runs on, every
// first touch of a fresh 4 KiB page costs a fault of several microseconds, so reading such a shop
// spent more time on faults than on reading; 2 MiB pages (thp:always, for the allocator's own
// bookkeeping too) make opening it two to three times faster. Unlike the C library's allocator
// told to use such pages (which then has to share one heap between all threads to keep them), jemalloc
// gives each thread its own arena in those pages: a worker reading a backup or writing the file
// never makes the window's thread wait for the allocator. Its background thread gives freed
// memory back to the system off the threads that freed it.
extern "C" {
// NOLINTNEXTLINE: the name and type are jemalloc's.
const char* malloc_conf = "thp:always,metadata_thp:always,background_thread:true";
}
