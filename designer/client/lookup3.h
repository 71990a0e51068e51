// Bob Jenkins' lookup3 hash, the little-endian variant that returns two 32-bit
// results; the packed gump art file names its entries by it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane {

// hashlittle2: on entry *pc and *pb are the seeds, on return the two results (*pc is the
// better mixed one). Reads the key byte by byte, so it works on any alignment.
void hashLittle2(const void* key, std::size_t length, std::uint32_t* pc, std::uint32_t* pb);

// The 64-bit hash a packed client file keeps per entry: hashlittle2 with both seeds 0,
// the second result in the high half.
std::uint64_t packedNameHash(const char* name, std::size_t length);

} // namespace morvane
