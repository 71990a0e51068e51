#include "client/lookup3.h"

namespace morvane {

namespace {

inline std::uint32_t rot(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// clang-format off
inline void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    a -= c; a ^= rot(c, 4);  c += b;
    b -= a; b ^= rot(a, 6);  a += c;
    c -= b; c ^= rot(b, 8);  b += a;
    a -= c; a ^= rot(c, 16); c += b;
    b -= a; b ^= rot(a, 19); a += c;
    c -= b; c ^= rot(b, 4);  b += a;
}

inline void finalMix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    c ^= b; c -= rot(b, 14);
    a ^= c; a -= rot(c, 11);
    b ^= a; b -= rot(a, 25);
    c ^= b; c -= rot(b, 16);
    a ^= c; a -= rot(c, 4);
    b ^= a; b -= rot(a, 14);
    c ^= b; c -= rot(b, 24);
}

// clang-format on

inline std::uint32_t word(const unsigned char* k, std::size_t n)
{
    // Up to four bytes, little-endian; missing bytes count as zero.
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n && i < 4; ++i)
        v |= std::uint32_t(k[i]) << (8 * i);
    return v;
}

} // namespace

void hashLittle2(const void* key, std::size_t length, std::uint32_t* pc, std::uint32_t* pb)
{
    const auto* k = static_cast<const unsigned char*>(key);
    std::uint32_t a = 0xdeadbeefu + std::uint32_t(length) + *pc;
    std::uint32_t b = a;
    std::uint32_t c = a + *pb;

    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    if (length == 0) {
        // An empty tail skips the final mix: the results are the state as it stands.
        *pc = c;
        *pb = b;
        return;
    }
    // The last one to twelve bytes, the missing ones as zeros.
    a += word(k, length);
    if (length > 4)
        b += word(k + 4, length - 4);
    if (length > 8)
        c += word(k + 8, length - 8);
    finalMix(a, b, c);
    *pc = c;
    *pb = b;
}

std::uint64_t packedNameHash(const char* name, std::size_t length)
{
    std::uint32_t c = 0;
    std::uint32_t b = 0;
    hashLittle2(name, length, &c, &b);
    return (std::uint64_t(b) << 32) | c;
}

} // namespace morvane
