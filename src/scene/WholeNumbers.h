#pragma once

// 128-bit whole numbers for exact geometry: GCC's and clang's own, named
// once so that -Wpedantic accepts them.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
