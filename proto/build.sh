#!/usr/bin/env bash
# PROTOTYPE build against a build of today's libraries (default ../build-bench-base).
set -euo pipefail
cd "$(dirname "$0")"
B=${1:-../build-bench-base}
QT="-isystem /usr/include/x86_64-linux-gnu/qt6 -isystem /usr/include/x86_64-linux-gnu/qt6/QtCore"
FLAGS="-std=c++20 -O2 -g -fPIC -Wall -Wextra -I../src $QT -DROSTER_FIXTURES=\"$(pwd)/../tests/roster/fixtures\""
LIBS="$B/src/roster/libskarnox_roster.a $B/src/engine/libskarnox_engine.a $B/src/runtime/libskarnox_runtime.a -lQt6Core"
g++ $FLAGS -c listednames.cpp -o /tmp/i17-proto-listednames0.o
g++ $FLAGS -c bigarray.cpp -o /tmp/i17-proto-bigarray.o
ld -r /tmp/i17-proto-listednames0.o /tmp/i17-proto-bigarray.o -o /tmp/i17-proto-listednames.o
g++ $FLAGS proto_test.cpp /tmp/i17-proto-listednames.o $LIBS -lgtest -lgtest_main -pthread -o /tmp/i17-proto-test
g++ $FLAGS -I../bench proto_bench.cpp ../bench/bigroster.cpp /tmp/i17-proto-listednames.o $LIBS -o /tmp/i17-proto-bench 
