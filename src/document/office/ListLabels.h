#pragma once

#include <QString>

namespace office {

// How a list level counts, in the words both formats use for it.
enum class NumberStyle { Decimal, DecimalZero, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Bullet, None };

// `n` as the list shows it: 1, 01, a, A, i, I (letters go on aa, ab ... as office suites count).
QString formatListNumber(int n, NumberStyle style);

// A bullet as it should show: the private-use characters of the Symbol and Wingdings fonts that
// word processors store for their bullets become the Unicode bullets they look like.
QString visibleBullet(QString bullet);

} // namespace office
