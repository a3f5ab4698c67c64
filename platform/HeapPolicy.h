#pragma once
// The process's heap policy, set once at the start of every program and test executable that
// renders, before anything is allocated in bulk.

// Keeps up to 64 MiB free at the top of glibc's heap and grows it 16 MiB at a time. This is a
// policy for the whole process, and setting the trim threshold also fixes glibc's mmap threshold
// at its default of 128 KiB (it no longer grows with the blocks freed). The software rasteriser
// allocates and frees megabytes for each draw whose buffers changed; with glibc's defaults the
// freed top goes back to the system every time and comes back through page faults, about
// 450,000 of them in the first 20 s at 1280 x 720. Allocators that replace glibc's (the
// sanitizers') ignore the settings.
void setHeapPolicy();
