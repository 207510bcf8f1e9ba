#pragma once
// The goal of a benchmark's figure and how it is printed: "<= 1.5x" (a
// ratio) or "<= 50 ms" (the figure itself), then a note if any, and
// "MISSED" at the very end of the line when the figure is over its limit,
// so that a miss is seen at a glance.
//
//   const BenchGoal goal{1.5, "x"};
//   std::printf("save / plain write %7.2fx  %s\n", ratio, goal.text(ratio).c_str());

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

struct BenchGoal {
    // The figure is to stay at or under it; a goal without a limit (NaN)
    // prints its note alone and never misses.
    double limit = std::nan("");
    // "x" for a ratio; else the unit of the figure ("ms", "us", "MB").
    const char *unit = "x";
    const char *note = "";

    bool isRatio() const { return std::strcmp(unit, "x") == 0; }
    bool missedBy(double figure) const { return !std::isnan(limit) && !(figure <= limit); }

    std::string text(double figure) const
    {
        std::string line;
        if (!std::isnan(limit)) {
            char bound[64];
            std::snprintf(bound, sizeof bound, isRatio() ? "<= %gx" : "<= %g %s", limit, unit);
            line = bound;
        }
        if (*note) {
            if (!line.empty())
                line += "; ";
            line += note;
        }
        if (missedBy(figure))
            line += "  MISSED";
        return line;
    }
};
