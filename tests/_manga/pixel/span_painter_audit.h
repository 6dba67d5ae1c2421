// Checks that a span-painter lookup maps every paint operation id to the
// painter its pair names: ids sharing a painter get one pointer, ids with
// painters of their own get distinct ones, and every other id (negative and
// past 70 included) gets the pair's default.
#pragma once

#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace vask {

typedef std::vector<std::vector<int32_t>> TPainterGroups;

// Appends one group per id first .. last (each with a painter of its own).
inline void AddSingleGroups(TPainterGroups& groups, int32_t first, int32_t last)
{
    for (int32_t op = first; op <= last; ++op)
        groups.push_back({op});
}

template <class TCtx, class TLookup>
void ExpectPainterGroups(TLookup lookup, const TPainterGroups& groups)
{
    TCtx ctx;
    auto at = [&](int32_t op) {
        ctx.m_op = op;
        return lookup(ctx);
    };
    typedef decltype(at(0)) TFunc;
    const TFunc fallback = at(-1);
    ASSERT_NE(fallback, nullptr);
    std::set<TFunc> seen{fallback};
    std::set<int32_t> listed;
    for (const std::vector<int32_t>& group : groups) {
        const TFunc painter = at(group.front());
        EXPECT_TRUE(seen.insert(painter).second) << "op " << group.front() << " has no painter of its own";
        for (int32_t op : group) {
            EXPECT_EQ(at(op), painter) << "op " << op << " should share the painter of op " << group.front();
            listed.insert(op);
        }
    }
    for (int32_t op = -1; op <= 71; ++op) {
        if (listed.count(op) == 0) {
            EXPECT_EQ(at(op), fallback) << "op " << op << " should take the default painter";
        }
    }
}

} // namespace vask
