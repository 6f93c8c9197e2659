#pragma once

// The four answers of the merge's replace question, and 0 when the question
// was closed otherwise. The values are the ones the question dialog gives.
enum class ReplaceAnswer : int
{
    Closed = 0,
    Yes = 1,
    YesAll = 2,
    No = 3,
    NoAll = 4,
};
