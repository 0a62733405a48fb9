#pragma once

#include <functional>

class QApplication;

// Start-up timing shared by the floor window and the game's probe, so both are measured alike.
//
// Time zero is the moment the launcher took right before exec, passed in SKARNOX_BENCH_T0_NS
// (CLOCK_MONOTONIC, nanoseconds); without it, the process's start time from /proc/self/stat (10 ms grain).
// The first painted frame is the end of the first paint delivered to any window: a queued call made
// from that paint event runs once the paint and the flush to the window system are done.

// Microseconds from time zero to now.
long long MicrosSinceStart();

// Peak resident set size of this process so far (VmHWM), in KiB; -1 when unreadable.
long long PeakRssKib();

// Calls `painted` once, after the first frame of any window has been painted and flushed.
void OnFirstPaintedFrame(QApplication& app, std::function<void()> painted);

// Prints one line "first_frame_us=<n> vmhwm_kib=<n>" for the harness and flushes it.
void PrintStartupFigures(const char* stage);
