#include "puzzle/GradeResult.h"

std::string GradeResult::describe() const
{
    switch (verdict) {
    case Verdict::Solved:
        return formatRating(rating) + " " + technique;
    case Verdict::Unsolvable:
        return "unsolvable";
    case Verdict::Multiple:
        return "multiple";
    case Verdict::Beyond:
        return "beyond";
    }
    return "unsolvable";
}

std::string GradeResult::formatRating(int tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
