#include "facies/borderlookup.h"

namespace {

// A query's float coordinate is a whole number within [-2^31, 2^31]; border points whose
// key falls outside can never be near one.
constexpr double kKeyLimit = 2147483648.0;

// floor(v + 0.5) in double. A border value within half a unit of a whole number q gets
// key q: v + 0.5 lies in (q, q + 1), and its rounding cannot reach q + 1 for float v.
bool KeyOf(float v, std::int64_t &key)
{
    const double k = std::floor(static_cast<double>(v) + 0.5);
    if (!(k >= -kKeyLimit && k <= kKeyLimit))  // also drops NaN and infinities
        return false;
    key = static_cast<std::int64_t>(k);
    return true;
}

std::size_t Hash(std::int64_t x, std::int64_t y)
{
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

} // namespace

CBorderLookup::CBorderLookup(const Outline &border)
{
    std::vector<CKey> keys(border.size());
    std::vector<bool> usable(border.size());
    std::size_t nUsable = 0;
    for (std::size_t i = 0; i < border.size(); ++i) {
        usable[i] = KeyOf(border[i].x, keys[i].x) && KeyOf(border[i].y, keys[i].y);
        nUsable += usable[i];
    }
    if (nUsable == 0)
        return;

    std::size_t nSlots = 16;
    while (nSlots < 2 * nUsable)
        nSlots *= 2;
    m_slots.assign(nSlots, CSlot{{0, 0}, 0, 0});

    // Count the points per key, give each key its stretch of m_points (nBegin first holds
    // the stretch's end), then fill the stretches from the back.
    for (std::size_t i = 0; i < border.size(); ++i) {
        if (usable[i]) {
            CSlot &slot = m_slots[SlotOf(keys[i])];
            slot.key = keys[i];
            ++slot.nCount;
        }
    }
    std::size_t nEnd = 0;
    for (CSlot &slot : m_slots) {
        nEnd += slot.nCount;
        slot.nBegin = nEnd;
    }
    m_points.resize(nUsable);
    for (std::size_t i = 0; i < border.size(); ++i) {
        if (usable[i])
            m_points[--m_slots[SlotOf(keys[i])].nBegin] = border[i];
    }
}

std::size_t CBorderLookup::SlotOf(const CKey &key) const
{
    const std::size_t nMask = m_slots.size() - 1;
    std::size_t i = Hash(key.x, key.y) & nMask;
    while (m_slots[i].nCount != 0 && !(m_slots[i].key.x == key.x && m_slots[i].key.y == key.y))
        i = (i + 1) & nMask;
    return i;
}

bool CBorderLookup::Contains(const cv::Point &p) const
{
    if (m_slots.empty())
        return false;
    // The float conversion is the one the border test makes; the result is a whole number.
    const CKey key{static_cast<std::int64_t>(static_cast<float>(p.x)),
                   static_cast<std::int64_t>(static_cast<float>(p.y))};
    const CSlot &slot = m_slots[SlotOf(key)];
    for (std::size_t i = slot.nBegin; i < slot.nBegin + slot.nCount; ++i) {
        if (IsNearBorderPoint(p, m_points[i]))
            return true;
    }
    return false;
}
